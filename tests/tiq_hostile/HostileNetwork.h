// Where the hostile agent runs and where the test sends from.  On Linux the
// test network harness gives three hosts (the client, the agent, the
// stranger that sends from another address) and every row starts an agent of
// its own mode.  Under Wine the whole program runs on the client host of a
// network that hostile_wine_test.sh made, which also started the stranger
// and the agent of the one mode whose rows it runs.
#pragma once
#include <stdint.h>
#include <memory>
#include <string>

// What a row holds while it runs: its agent, and on Linux the client host's
// network for the calling thread.
class CHostileRow {
public:
    virtual ~CHostileRow() {}
};

namespace hostile_network {

// Makes the network of the suite ready; false with the reason to skip in
// *skip (nothing to run on) or the failure in *error.
bool open(std::string *skip, std::string *error);
void close();

// The address the agent answers on.
std::string agent_address();

// The agent of mode, told the client's time-out and retries (its late answers
// follow them), with the calling thread on the client host; null with the
// reason in *error.
std::unique_ptr<CHostileRow> begin_row(const char *mode, uint32_t timeout_ms, uint32_t retries, std::string *error);

}  // namespace hostile_network

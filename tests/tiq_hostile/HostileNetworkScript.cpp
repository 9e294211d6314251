// The hostile agent's network under Wine: hostile_wine_test.sh made it, runs
// this program on the client host, and says in the environment
//   LUR_HOSTILE_AGENT   the address of the agent it started
//   LUR_HOSTILE_MODE    the agent's mode: the program runs that mode's rows
//   LUR_HOSTILE_TIMING  "TIME-OUT,RETRIES": what the agent was told of the
//                       client
#include "HostileNetwork.h"

#include <stdlib.h>

namespace {

std::string env(const char *name)
{
    const char *value = getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

namespace hostile_network {

bool open(std::string *skip, std::string *)
{
    if (env("LUR_HOSTILE_AGENT").empty()) {
        *skip = "no agent: hostile_wine_test.sh runs this program on the network it makes";
        return false;
    }
    return true;
}

void close() {}

std::string agent_address()
{
    return env("LUR_HOSTILE_AGENT");
}

std::unique_ptr<CHostileRow> begin_row(const char *mode, uint32_t timeout_ms, uint32_t retries, std::string *error)
{
    // A row against an agent of another mode would measure the wrong attack.
    if (env("LUR_HOSTILE_MODE") != mode) {
        *error = "the agent serves mode \"" + env("LUR_HOSTILE_MODE") + "\", the row needs \"" + mode + "\"";
        return nullptr;
    }
    std::string timing = std::to_string(timeout_ms) + "," + std::to_string(retries);
    if (env("LUR_HOSTILE_TIMING") != timing) {
        *error = "the agent expects the client's timing " + env("LUR_HOSTILE_TIMING") + ", the row uses " + timing;
        return nullptr;
    }
    return std::unique_ptr<CHostileRow>(new CHostileRow);
}

}  // namespace hostile_network

// The hostile agent's network on Linux: three hosts of the test network
// harness, an agent process started on host 1 for every row.
#include "HostileNetwork.h"

#include <vector>
#include "NetHarness.h"
#include "NetNamespaceScope.h"

namespace {

// open() builds the network once and leaves one stranger process running for the whole suite.
// begin_row() then starts a fresh agent and moves the calling thread to the client host;
// destroying the returned row undoes both. The network and the stranger are kept in file-level
// variables, and agent_address() and begin_row() use s_net unchecked, so open() must have
// succeeded before either is called.
const int kClient = 0;
const int kAgentHost = 1;
const int kStrangerHost = 2;
const int kStrangerPort = 9161;
const int kStartMs = 10000;

CLurNetHarness *s_net = nullptr;
std::unique_ptr<CLurNetHarness::CProcess> s_stranger;

class CHarnessRow : public CHostileRow {
public:
    CHarnessRow(std::unique_ptr<CLurNetHarness::CProcess> agent, const std::string &client)
        : m_agent(std::move(agent)), m_client(client)
    {
    }
    bool entered() const { return m_client.entered(); }

private:
    // The thread leaves the client's network before the agent stops.
    std::unique_ptr<CLurNetHarness::CProcess> m_agent;
    // Members are destroyed in reverse order of declaration, so this one must stay below m_agent.
    CNamespaceScope m_client;
};

}  // namespace

namespace hostile_network {

bool open(std::string *skip, std::string *error)
{
    std::string why;
    if (!CLurNetHarness::available(&why)) {
        *skip = "test network not available: " + why;
        return false;
    }
    s_net = new CLurNetHarness(3);
    // After a failure here or below, s_net stays allocated until close() deletes it.
    if (!s_net->start(error))
        return false;
    s_stranger = s_net->spawn(kStrangerHost,
                              {"python3", LUR_HOSTILE_AGENT, "stranger", "--port", std::to_string(kStrangerPort)},
                              error);
    std::string line;
    // A null process keeps the reason spawn left in *error; one that runs but is not ready within
    // 10000 ms is described by its output.
    if (s_stranger == nullptr || !s_stranger->wait_line("ready", kStartMs, &line)) {
        *error = "the stranger did not start: " + (s_stranger != nullptr ? s_stranger->output() : *error);
        return false;
    }
    return true;
}

void close()
{
    // The stranger goes before the network that spawned it.
    s_stranger.reset();
    delete s_net;
    s_net = nullptr;
}

std::string agent_address()
{
    return s_net->ipv4(kAgentHost);
}

std::unique_ptr<CHostileRow> begin_row(const char *mode, uint32_t timeout_ms, uint32_t retries, std::string *error)
{
    std::unique_ptr<CLurNetHarness::CProcess> agent = s_net->spawn(
        kAgentHost,
        {"python3", LUR_HOSTILE_AGENT, "agent", std::string(LUR_PRINTER_PROFILES) + "/varnel2600.profile", "--mode",
         mode, "--stranger", s_net->ipv4(kStrangerHost) + ":" + std::to_string(kStrangerPort), "--timeout-ms",
         std::to_string(timeout_ms), "--retries", std::to_string(retries)},
        error);
    std::string line;
    if (agent == nullptr || !agent->wait_line("ready", kStartMs, &line)) {
        *error = std::string(mode) + ": the agent did not start: " + (agent != nullptr ? agent->output() : *error);
        return nullptr;
    }
    // The row owns the agent from here on, so the early return below also gives the agent up.
    std::unique_ptr<CHarnessRow> row(new CHarnessRow(std::move(agent), s_net->host_namespace(kClient)));
    if (!row->entered()) {
        *error = "cannot enter the client host's network";
        return nullptr;
    }
    return std::unique_ptr<CHostileRow>(row.release());
}

}  // namespace hostile_network

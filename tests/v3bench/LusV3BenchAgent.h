// The benchmark's helpers outside zeltrak5: Debian's snmpd on loopback, and
// Net-SNMP's client programs run as child processes.
#pragma once
#include <stdint.h>
#include <sys/types.h>
#include <string>
#include <vector>

// One SNMPv3 user of the agent.
struct CLusBenchUser {
    std::string name;
    std::string auth;        // "SHA" or "MD5"
    std::string auth_pass;
    std::string priv;        // "AES" or "DES"
    std::string priv_pass;
};

// snmpd on 127.0.0.1 at a free high port, in the foreground as a child of
// this process, with a configuration and state folder of its own.  The
// destructor stops it and removes the folder.
class CLusBenchAgent {
public:
    CLusBenchAgent() {}
    ~CLusBenchAgent();
    CLusBenchAgent(const CLusBenchAgent &) = delete;
    CLusBenchAgent &operator=(const CLusBenchAgent &) = delete;

    // Returns once the agent answers; false with the reason otherwise.
    bool start(const std::vector<CLusBenchUser> &users, std::string *error);
    void stop();
    uint16_t port() const { return m_port; }

private:
    bool start_on(uint16_t port, std::string *error);

    std::string m_dir;
    std::string m_config;
    pid_t m_pid = -1;
    uint16_t m_port = 0;
};

// Runs argv (argv[0] searched in PATH) with the environment given as
// NAME=VALUE texts added, output to /dev/null, and waits at most timeout_ms
// for it; its exit code, or -1 when it could not run or did not end in time
// (it is then killed).
int lus_bench_run(const std::vector<std::string> &argv, const std::vector<std::string> &env, int timeout_ms);

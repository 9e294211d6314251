// A private test network of hosts for the tests of every issue.
//
// Each host is a network namespace with lo and an eth0 whose other end sits
// on one bridge in a namespace of its own; nothing is connected to the
// machine's own network.  Host i (0-based) has 192.0.2.(10+i)/24 and
// 2001:db8::(10+i)/64, its IPv6 link-local address ready (duplicate address
// detection off) and default routes for IPv4 and IPv6 on eth0, so that
// 255.255.255.255 and ff02::1 can be sent.  Processes (an agent, a test
// client) are started on a host with `ip netns exec` and stopped again; every
// wait is bounded.
//
//     TEST(Discovery, FindsAgent) {
//         LUR_REQUIRE_NET_HARNESS();
//         CLurNetHarness net(2);
//         std::string error;
//         ASSERT_TRUE(net.start(&error)) << error;
//         auto agent = net.spawn(1, {"snmpd", "-f", ...}, &error);
//         std::string out;
//         EXPECT_EQ(0, net.run(0, {client, "255.255.255.255"}, 5000, &out));
//     }
//
// Building a network needs root (CI runs as root); LUR_REQUIRE_NET_HARNESS
// skips the test with the reason where that is not available.  Names carry
// the process id, so tests may run in parallel; namespaces left behind by a
// process that died are removed by the next harness.
#pragma once
#include <sys/types.h>
#include <memory>
#include <string>
#include <vector>

class CLurNetHarness {
public:
    // A process started on a host; stopped (and reaped) when destroyed.
    class CProcess {
    public:
        ~CProcess();
        // Waits at most timeout_ms for an output line that begins with
        // prefix; the line (without newline) goes to *line.
        bool wait_line(const std::string &prefix, int timeout_ms, std::string *line);
        // Waits at most timeout_ms for the process to end: its exit status,
        // or -1 (it is then killed).
        int wait(int timeout_ms);
        // SIGTERM, then SIGKILL after timeout_ms; the exit status or -1.
        int stop(int timeout_ms);
        // Everything the process wrote so far (stdout and stderr).
        const std::string &output();
        pid_t pid() const { return m_pid; }

    private:
        friend class CLurNetHarness;
        CProcess(pid_t pid, int fd) : m_pid(pid), m_fd(fd), m_status(-1), m_done(false) {}
        void read_available(int wait_ms);
        bool reap(int timeout_ms);

        pid_t m_pid;
        int m_fd;
        int m_status;
        bool m_done;
        std::string m_output;
        size_t m_scanned = 0;
    };

    // Whether networks can be built here; the reason when not.
    static bool available(std::string *why);

    explicit CLurNetHarness(int hosts);
    ~CLurNetHarness();

    // Builds the network; false and the failing step in *error.
    bool start(std::string *error);

    int hosts() const { return m_hosts; }
    std::string host_namespace(int host) const;
    std::string bridge_namespace() const;
    std::string ipv4(int host) const;        // "192.0.2.10" for host 0
    std::string ipv6(int host) const;        // "2001:db8::a" for host 0
    std::string link_local(int host) const;  // "fe80::..." without scope
    int eth0_index(int host) const;          // interface index of eth0

    // Runs argv on a host to its end (killed after timeout_ms); the exit
    // status, or -1, and its output.
    int run(int host, const std::vector<std::string> &argv, int timeout_ms, std::string *output);
    // Starts argv on a host; null and the reason on failure.
    std::unique_ptr<CProcess> spawn(int host, const std::vector<std::string> &argv, std::string *error);

    // Runs a command in the machine's own namespace (used for `ip`); the
    // exit status or -1.
    static int command(const std::vector<std::string> &argv, int timeout_ms, std::string *output);
    // The folder of the running test program (where the helper programs are).
    static std::string program_folder();

private:
    CLurNetHarness(const CLurNetHarness &) = delete;
    CLurNetHarness &operator=(const CLurNetHarness &) = delete;

    bool ip(const std::vector<std::string> &args, std::string *error);
    bool in_host(int host, const std::vector<std::string> &argv, std::string *error);
    void tear_down();
    static void remove_stale();

    int m_hosts;
    std::string m_prefix;
    bool m_started;
    std::vector<std::string> m_link_local;
    std::vector<int> m_eth0_index;
    std::vector<CProcess *> m_processes;
};

#define LUR_REQUIRE_NET_HARNESS()                               \
    do {                                                        \
        std::string lur_why_;                                   \
        if (!CLurNetHarness::available(&lur_why_))              \
            GTEST_SKIP() << "test network not available: " << lur_why_; \
    } while (0)

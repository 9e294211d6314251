// The harness builds what it promises: addresses, link-local addresses,
// default routes, reachability between hosts, bounded process handling, and
// no namespace left behind.
#include <gtest/gtest.h>

#include <unistd.h>
#include "NetHarness.h"

namespace {

// Tests the harness against real namespaces, with small python3 and sh programs as the processes
// on the hosts. The first test sends datagrams both ways between two hosts, reads the default
// routes, and checks that the namespaces are gone once the harness is destroyed. The second covers
// starting, waiting for and stopping a process within its time limits. Both skip where namespaces
// cannot be built.
bool namespace_exists(const std::string &name)
{
    std::string out;
    CLurNetHarness::command({"ip", "netns", "list"}, 10000, &out);
    return out.find(name) != std::string::npos;
}

TEST(NetHarness, TwoHostsReachEachOtherOverIPv4AndIPv6)
{
    LUR_REQUIRE_NET_HARNESS();
    std::string host0, bridge;
    {
        // Lives in an inner block so that its destructor has run before the checks at the end; the
        // names are copied out for them.
        CLurNetHarness net(2);
        std::string error;
        ASSERT_TRUE(net.start(&error)) << error;
        host0 = net.host_namespace(0);
        bridge = net.bridge_namespace();
        EXPECT_EQ("192.0.2.10", net.ipv4(0));
        EXPECT_EQ("2001:db8::b", net.ipv6(1));
        EXPECT_EQ(0u, net.link_local(1).find("fe80::"));
        EXPECT_GT(net.eth0_index(0), 0);

        // A datagram from each host to the other, over IPv4, IPv6 and the
        // link-local address (python3 keeps the check free of product code).
        const char *receive =
            "import socket,sys\n"
            "s=socket.socket(socket.AF_INET6 if ':' in sys.argv[1] else socket.AF_INET, socket.SOCK_DGRAM)\n"
            "s.bind((sys.argv[1], 40000)); s.settimeout(5); print('READY', flush=True)\n"
            "print('GOT', s.recvfrom(100)[0].decode(), flush=True)\n";
        const char *send =
            "import socket,sys\n"
            "a=socket.getaddrinfo(sys.argv[1], 40000, type=socket.SOCK_DGRAM)[0]\n"
            "socket.socket(a[0], socket.SOCK_DGRAM).sendto(b'ping', a[4])\n";
        // A link-local address is ambiguous without an interface, so the last case adds "%eth0",
        // which names the sender's own interface.
        struct Case { int from, to; std::string bind, dest; } cases[] = {
            {0, 1, "0.0.0.0", net.ipv4(1)},
            {1, 0, "::", net.ipv6(0)},
            {0, 1, "::", net.link_local(1) + "%eth0"},
        };
        for (const Case &c : cases) {
            // Destroyed at the end of each round, which frees port 40000 on host 1 for the third
            // case after the first has used it.
            auto receiver = net.spawn(c.to, {"python3", "-c", receive, c.bind}, &error);
            ASSERT_TRUE(receiver != nullptr) << error;
            std::string line, out;
            // READY is printed after the bind; a datagram sent earlier would find no socket and be
            // lost.
            ASSERT_TRUE(receiver->wait_line("READY", 5000, &line)) << receiver->output();
            EXPECT_EQ(0, net.run(c.from, {"python3", "-c", send, c.dest}, 5000, &out)) << out;
            EXPECT_TRUE(receiver->wait_line("GOT ping", 5000, &line)) << c.dest << ": " << receiver->output();
        }

        std::string out;
        ASSERT_EQ(0, net.run(0, {"ip", "route", "show", "default"}, 5000, &out));
        EXPECT_NE(std::string::npos, out.find("dev eth0")) << out;
        ASSERT_EQ(0, net.run(0, {"ip", "-6", "route", "show", "default"}, 5000, &out));
        EXPECT_NE(std::string::npos, out.find("dev eth0")) << out;
    }
    EXPECT_FALSE(namespace_exists(host0));
    EXPECT_FALSE(namespace_exists(bridge));
}

TEST(NetHarness, ProcessesAreStartedOnTheirHostAndStoppedInTime)
{
    LUR_REQUIRE_NET_HARNESS();
    CLurNetHarness net(1);
    std::string error;
    ASSERT_TRUE(net.start(&error)) << error;
    auto p = net.spawn(0, {"sh", "-c", "ip -o -4 addr show dev eth0; echo READY; sleep 60"}, &error);
    ASSERT_TRUE(p != nullptr) << error;
    std::string line;
    ASSERT_TRUE(p->wait_line("READY", 5000, &line)) << p->output();
    // The address is printed before READY, so it is already in the output by now.
    EXPECT_NE(std::string::npos, p->output().find("192.0.2.10/24"));
    // The process is still sleeping with its pipe open, so this ends by the 200 ms limit and not
    // by end-of-file.
    EXPECT_FALSE(p->wait_line("NEVER", 200, &line));
    // sh ends on SIGTERM; the stop is bounded either way.
    p->stop(2000);

    std::string out;
    // The sleep outlasts the 300 ms limit, so it is killed and reported as -1.
    EXPECT_EQ(-1, net.run(0, {"sleep", "30"}, 300, &out));
}

}  // namespace

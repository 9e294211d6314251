// Broadcast and multicast between two hosts of a test network: a sender on
// host 0 and a receiver on host 1, each a net_peer process started in its
// host's namespace.  Nothing here leaves the test network.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string>
#include "NetHarness.h"

namespace {

// Runs each test in one order: the receiver is started first, its READY line yields the port, the
// sender is run to its end with that port, and last the receiver's RECV line is read. The fixture
// keeps the network and the receiver process between these steps. The tests judge only the text
// the two processes print, so a peer that fails shows up as a missing or different line.
const int kWaitMs = 5000;

class TwoHosts : public ::testing::Test {
protected:
    void SetUp() override
    {
        LUR_REQUIRE_NET_HARNESS();
        std::string error;
        net.reset(new CLurNetHarness(2));
        ASSERT_TRUE(net->start(&error)) << error;
        peer = CLurNetHarness::program_folder() + "/lur_net_peer";
    }

    // Starts a receiver on host 1; its port.
    int start_receiver(const char *family)
    {
        std::string error, line;
        // The receiver gives up after 3000 ms, less than kWaitMs, so the line it prints when
        // nothing has arrived still comes within the wait in received().
        receiver = net->spawn(1, {peer, "recv", family, "3000"}, &error);
        EXPECT_TRUE(receiver != nullptr) << error;
        if (receiver == nullptr || !receiver->wait_line("READY ", kWaitMs, &line)) {
            ADD_FAILURE() << "receiver not ready: " << (receiver ? receiver->output() : error);
            // Port 0 marks the failure; the tests assert on it and stop before they send.
            return 0;
        }
        // Skips the six characters of "READY ", so "READY 49152" gives 49152.
        return atoi(line.c_str() + 6);
    }

    std::string send(const char *family, const std::string &to, int port, const char *broadcast)
    {
        std::string out;
        net->run(0, {peer, "send", family, to, std::to_string(port), "hello", broadcast}, kWaitMs, &out);
        return out;
    }

    std::string received()
    {
        std::string line;
        receiver->wait_line("RECV", kWaitMs, &line);
        return line;
    }

    // Declared before receiver and so destroyed after it: members go in reverse order, and the
    // process object must not outlive its network.
    std::unique_ptr<CLurNetHarness> net;
    std::unique_ptr<CLurNetHarness::CProcess> receiver;
    std::string peer;
};

TEST_F(TwoHosts, BroadcastIsRefusedWithoutTheFlag)
{
    int port = start_receiver("4");
    ASSERT_NE(0, port);
    std::string out = send("4", "255.255.255.255", port, "0");
    EXPECT_NE(std::string::npos, out.find("SENT -205")) << out;
    EXPECT_EQ("RECV -203", received());
}

TEST_F(TwoHosts, BroadcastIsDeliveredWithTheFlag)
{
    int port = start_receiver("4");
    ASSERT_NE(0, port);
    std::string out = send("4", "255.255.255.255", port, "1");
    EXPECT_NE(std::string::npos, out.find("FLAG 0")) << out;
    EXPECT_NE(std::string::npos, out.find("SENT 0")) << out;
    std::string line = received();
    EXPECT_EQ(0u, line.find("RECV 0 5 " + net->ipv4(0) + " ")) << line;
    EXPECT_NE(std::string::npos, line.find(" hello")) << line;
}

TEST_F(TwoHosts, MulticastToAllNodesArrivesFromTheLinkLocalAddress)
{
    int port = start_receiver("6");
    ASSERT_NE(0, port);
    std::string out = send("6", "ff02::1", port, "0");
    EXPECT_NE(std::string::npos, out.find("SENT 0")) << out;
    std::string line = received();
    // The sender is host 0's link-local address with the receiver's scope id.
    std::string expected = "RECV 0 5 " + net->link_local(0) + "%" + std::to_string(net->eth0_index(1)) + " ";
    // Scope ids are local to a host, which is why the index comes from host 1 although the address
    // is host 0's.
    EXPECT_EQ(0u, line.find(expected)) << line << " (expected " << expected << ")";
}

TEST_F(TwoHosts, UnicastOverTheTestNetwork)
{
    struct { const char *family; std::string to, from; } cases[] = {
        {"4", net->ipv4(1), net->ipv4(0)},
        {"6", net->ipv6(1), net->ipv6(0)},
    };
    for (auto &c : cases) {
        int port = start_receiver(c.family);
        ASSERT_NE(0, port);
        std::string out = send(c.family, c.to, port, "0");
        EXPECT_NE(std::string::npos, out.find("SENT 0")) << out;
        std::string line = received();
        EXPECT_EQ(0u, line.find("RECV 0 5 " + c.from + " ")) << line;
        // Drops this family's process before the next one starts; assignment alone would start the
        // new one first.
        receiver.reset();
    }
}

}  // namespace

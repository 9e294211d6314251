// The request objects against Debian's snmpd on hosts of the test network
// harness, the agent on port 161 as printers have it.  The test thread
// enters the client host's network namespace for the requests, so every
// datagram, the broadcasts included, stays inside the harness's network.
#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <memory>
#include <set>
#include "ILurFindDeviceSnmp.h"
#include "ILurGetData.h"
#include "ILusSnmpPacket.h"
#include "NetHarness.h"
#include "NetNamespaceScope.h"
#include "ScriptedAgent.h"
#include "SessionTestUtil.h"

namespace {

// Removes the agents' folders of this process when it ends; declared before
// the agents, so that they have stopped by then.
class CAgentFolders {
public:
    // The folders carry the process id in their names, so the pattern removes only what
    // start_agent made in this process. The command goes through sh because the trailing * needs a
    // shell to expand it.
    ~CAgentFolders()
    {
        CLurNetHarness::command({"sh", "-c", "rm -rf /tmp/lus_session_" + std::to_string(getpid()) + "_*"}, 10000,
                                nullptr);
    }
};

// Given to snmpd's -I option. The leading minus turns the list into an exclusion: these modules
// are not initialised, and all others are.
const char *const kModulesOff =
    "-hr_system,hrh_storage,hrh_filesys,hr_device,hr_other,hr_proc,hr_network,hr_print,hr_disk,"
    "hr_partition,hrSWInstalledTable,hrSWRunPerfTable,hrSWRunTable";

// Starts snmpd on a host from a configuration of its own; null on failure.
std::unique_ptr<CLurNetHarness::CProcess> start_agent(CLurNetHarness &net, int host, std::string *error)
{
    // Process id and host number together keep the agents of one test, and test processes running
    // side by side, out of each other's folders. The prefix must match the pattern in
    // ~CAgentFolders, or the folder stays behind.
    std::string dir = "/tmp/lus_session_" + std::to_string(getpid()) + "_" + std::to_string(host);
    // Creates the folder itself along with persist below it. This has to come before the ofstream,
    // which does not create directories.
    CLurNetHarness::command({"mkdir", "-p", dir + "/persist"}, 5000, nullptr);
    std::string conf = dir + "/snmpd.conf";
    std::ofstream out(conf);
    // The host number goes into sysObjectID and sysName, so a reply tells which agent sent it:
    // host 2 answers 1.3.6.1.4.1.99999.1.2. The overrides form a table of two columns and three
    // rows under 99999.2.1, one object that accepts a SET (99999.3.0, starting at 5) and one that
    // does not (99999.4.0).
    out << "rocommunity public default\n"
           "rwcommunity private default\n"
           "rocommunity6 public default\n"
           "rwcommunity6 private default\n"
        << "sysObjectID 1.3.6.1.4.1.99999.1." << host << "\n"
        << "sysName lus-agent-" << host << "\n"
        << "override 1.3.6.1.4.1.99999.2.1.1.1 integer 11\n"
           "override 1.3.6.1.4.1.99999.2.1.1.2 integer 12\n"
           "override 1.3.6.1.4.1.99999.2.1.1.3 integer 13\n"
           "override 1.3.6.1.4.1.99999.2.1.2.1 octet_str row1\n"
           "override 1.3.6.1.4.1.99999.2.1.2.2 octet_str row2\n"
           "override 1.3.6.1.4.1.99999.2.1.2.3 octet_str row3\n"
           "override -rw 1.3.6.1.4.1.99999.3.0 integer 5\n"
           "override 1.3.6.1.4.1.99999.4.0 integer 7\n";
    // Flushes the configuration to disk before snmpd is started and reads it.
    out.close();
    // The agent stays in the foreground (-f), so the process object keeps hold of it, and logs to
    // standard output (-Lo), where wait_line looks for the version line. -C with -c keeps the
    // machine's own snmpd configuration out, and the empty MIBS loads no MIB files.
    std::unique_ptr<CLurNetHarness::CProcess> agent =
        net.spawn(host,
                  {"env", "MIBS=", "snmpd", "-f", "-C", "-c", conf, "--persistentDir=" + dir + "/persist", "-Lo",
                   "-p", dir + "/snmpd.pid", "-I", kModulesOff, "udp:161,udp6:161"},
                  error);
    std::string line;
    // The version line in the log is the sign that snmpd is running; ten seconds without it count
    // as failure. The agent's output is copied into the error before the return destroys the
    // process object. When spawn itself gave null, this block is skipped and the null is passed
    // on.
    if (agent != nullptr && !agent->wait_line("NET-SNMP version", 10000, &line)) {
        *error = "snmpd did not start: " + agent->output();
        return nullptr;
    }
    return agent;
}

// Request objects are given back through destroy(), not delete, so the smart pointer needs this
// deleter. It also covers a test that leaves early through an ASSERT.
struct CGetDataDeleter {
    void operator()(ILurGetData *p) const { if (p != nullptr) p->destroy(); }
};
typedef std::unique_ptr<ILurGetData, CGetDataDeleter> CGetDataPtr;

// Every call makes a fresh request object, so no names or values carry over from one request to
// the next. The defaults allow three tries of one second each.
CGetDataPtr request_to(const std::string &address, const char *community, int32_t timeout_ms = 1000,
                       int32_t retries = 2)
{
    CGetDataPtr data(lur_create_get_data());
    data->set_community(community);
    // EXPECT and not ASSERT, because an ASSERT returns without a value and can stand only in a
    // function returning void.
    EXPECT_EQ(kLurOk, data->init(address.c_str(), ILurNetworkAddress::kIPv4, 161, 0, nullptr, timeout_ms, retries, 0));
    return data;
}

// Walks the columns together and gives one line per row: first the names of all columns, then
// their values. The first column serves as the root of the walk, so the list must not be empty.
std::vector<std::vector<std::string>> walk(const std::string &address, const std::vector<std::string> &columns,
                                           ELurStatus *status)
{
    CGetDataPtr data = request_to(address, "public");
    for (const std::string &c : columns)
        EXPECT_EQ(kLurOk, data->add_oid_string(c.c_str(), false));
    // The row list belongs to this function. The texts are copied out of it before it is
    // destroyed, and the iterator is released while its list still exists.
    ILusPduList *rows = lus_create_pdu_list();
    *status = data->get_data(rows, columns[0].c_str());
    std::vector<std::vector<std::string>> out;
    ILurListIterator *it = rows->create_iterator();
    for (ILusPdu *row; (row = rows->get_at(it)) != nullptr; rows->advance(it)) {
        std::vector<std::string> line = lus_test_pdu_names(row);
        std::vector<std::string> values = lus_test_pdu_values(row);
        line.insert(line.end(), values.begin(), values.end());
        out.push_back(line);
    }
    rows->release_iterator(it);
    rows->destroy();
    return out;
}

// One agent runs on host 1 and the requests come from host 0. The blocks share that agent, and the
// SET block leaves 99999.3.0 changed. Locals end in reverse order: the namespace scope first, then
// the agent, the network and last the folders.
TEST(SnmpdAgentTest, GetWalkAndSetAgainstSnmpd)
{
    LUR_REQUIRE_NET_HARNESS();
    CAgentFolders folders;
    CLurNetHarness net(2);
    std::string error;
    ASSERT_TRUE(net.start(&error)) << error;
    std::unique_ptr<CLurNetHarness::CProcess> agent = start_agent(net, 1, &error);
    ASSERT_NE(nullptr, agent) << error;
    CNamespaceScope client(net.host_namespace(0));
    ASSERT_TRUE(client.entered());
    const std::string address = net.ipv4(1);

    {
        SCOPED_TRACE("GET of scalars");
        struct {
            const char *oid;
            // Text also for the numeric object: the integer 7 comes back as "7".
            std::string text;
        } scalars[] = {{"1.3.6.1.2.1.1.5", "lus-agent-1"},
                       {"1.3.6.1.2.1.1.2", "1.3.6.1.4.1.99999.1.1"},
                       {"1.3.6.1.4.1.99999.4", "7"}};
        for (const auto &s : scalars) {
            CGetDataPtr data = request_to(address, "public");
            // The names lack the final .0 under which the agent holds its scalars. Passing true
            // asks for that instance; the walks pass false and give their names as they are.
            ASSERT_EQ(kLurOk, data->add_oid_string(s.oid, true));
            char text[256] = "";
            EXPECT_EQ(kLurOk, data->get_data(text)) << s.oid;
            EXPECT_EQ(s.text, std::string(text)) << s.oid;
        }
        CGetDataPtr data = request_to(address, "public");
        ASSERT_EQ(kLurOk, data->add_oid_string("1.3.6.1.4.1.99999.4", true));
        ASSERT_EQ(kLurOk, data->add_oid_string("1.3.6.1.4.1.99999.3", true));
        int32_t values[2] = {0, 0};
        // Two names in one request, the results landing in the array in the order in which the
        // names were added.
        EXPECT_EQ(kLurOk, data->get_data(values, 2));
        EXPECT_EQ(7, values[0]);
    }
    {
        SCOPED_TRACE("walks");
        const std::string col1 = "1.3.6.1.4.1.99999.2.1.1", col2 = "1.3.6.1.4.1.99999.2.1.2";
        ELurStatus status = kLurFailed;
        std::vector<std::vector<std::string>> rows = walk(address, {col1, col2}, &status);
        EXPECT_EQ(kLurOk, status);
        EXPECT_EQ((std::vector<std::vector<std::string>>{{col1 + ".1", col2 + ".1", "11", "row1"},
                                                         {col1 + ".2", col2 + ".2", "12", "row2"},
                                                         {col1 + ".3", col2 + ".3", "13", "row3"}}),
                  rows);
        // The first reply already lies outside the root.
        rows = walk(address, {"1.3.6.1.4.1.99999.2.1.1.9"}, &status);
        // A walk that finds nothing is a success with an empty list. Here the agent's next object
        // after the given name is 99999.2.1.2.1, in the other column.
        EXPECT_EQ(kLurOk, status);
        EXPECT_EQ(0u, rows.size());
        // Past the end of the agent's MIB view: SNMPv1 answers noSuchName
        // with the request's own name, which lies inside the root.
        uint64_t begin = lus_test_now_ms();
        // Uses a request of its own instead of walk(), because the root, 1.3.6.1.7, differs here
        // from the name that is asked for.
        CGetDataPtr data = request_to(address, "public");
        ASSERT_EQ(kLurOk, data->add_oid_string("1.3.6.1.7.1", false));
        ILusPduList *end_rows = lus_create_pdu_list();
        EXPECT_EQ(kLurOk, data->get_data(end_rows, "1.3.6.1.7"));
        EXPECT_EQ(0u, end_rows->count());
        end_rows->destroy();
        // The three tries of one second would take 3000 ms if they all ran out, so staying below
        // 2000 ms shows that the walk ended on the agent's answer.
        EXPECT_LT(lus_test_now_ms() - begin, 2000u);
    }
    {
        SCOPED_TRACE("SET");
        struct {
            const char *community;
            const char *oid;
            int32_t value;
            // The three refusals have different causes, yet all are expected to give the same
            // status.
            ELurStatus expected;
        } sets[] = {{"private", "1.3.6.1.4.1.99999.3", 9, kLurOk},
                    {"public", "1.3.6.1.4.1.99999.3", 10, kLurNotFound},     // read-only community
                    {"private", "1.3.6.1.4.1.99999.4", 10, kLurNotFound},    // read-only object
                    {"private", "1.3.6.1.4.1.99999.77", 10, kLurNotFound}};  // no such object
        for (const auto &s : sets) {
            CGetDataPtr data = request_to(address, s.community);
            // In this form the instance "0" is an argument of its own, followed by the value to
            // write.
            ASSERT_EQ(kLurOk, data->add_oid_string(s.oid, "0", s.value));
            EXPECT_EQ(s.expected, data->set_data()) << s.community << " " << s.oid;
        }
        // Reads the object back after all the SETs. It started at 5, the first row wrote 9 and the
        // second tried 10 with the read-only community, so 9 proves both outcomes at once.
        CGetDataPtr data = request_to(address, "public");
        ASSERT_EQ(kLurOk, data->add_oid_string("1.3.6.1.4.1.99999.3", true));
        int32_t value = 0;
        EXPECT_EQ(kLurOk, data->get_data(&value));
        EXPECT_EQ(9, value) << "the accepted SET changed the object, the refused ones did not";
    }
    {
        SCOPED_TRACE("wrong community");
        // snmpd does not answer an unknown community, so the request has to run out of time. The
        // short time-out and the single retry keep that wait to 2 x 300 = 600 ms.
        CGetDataPtr data = request_to(address, "wrong", 300, 1);
        ASSERT_EQ(kLurOk, data->add_oid_string("1.3.6.1.2.1.1.5", true));
        char text[256] = "";
        uint64_t begin = lus_test_now_ms();
        EXPECT_EQ(kLurTimeout, data->get_data(text));
        uint64_t took = lus_test_now_ms() - begin;
        // The lower bound shows that the retry was waited for as well, with 10 ms of slack for the
        // clock.
        EXPECT_GE(took, 590u);
        EXPECT_LT(took, 1500u);
    }
}

struct CBroadcastCase {
    const char *name;
    bool ipv6;
};

class SnmpdBroadcastTest : public ::testing::TestWithParam<CBroadcastCase> {};

TEST_P(SnmpdBroadcastTest, ThreeAgentsListedOnceEach)
{
    // The same steps for both protocols: three agents on hosts 1 to 3, and the finder on host 0
    // asking all of them with one address.
    LUR_REQUIRE_NET_HARNESS();
    const CBroadcastCase &c = GetParam();
    CAgentFolders folders;
    CLurNetHarness net(4);
    std::string error;
    ASSERT_TRUE(net.start(&error)) << error;
    std::vector<std::unique_ptr<CLurNetHarness::CProcess>> agents;
    for (int host = 1; host <= 3; ++host) {
        agents.push_back(start_agent(net, host, &error));
        ASSERT_NE(nullptr, agents.back()) << error;
    }
    CNamespaceScope client(net.host_namespace(0));
    ASSERT_TRUE(client.entered());

    ILurFindDeviceSnmp *finder = lur_create_find_device_snmp();
    // IPv4 uses the limited broadcast address, IPv6 the multicast group of all nodes on the link.
    // With 2 retries of 400 ms the collection lasts 3 x 400 = 1200 ms, since it cannot know how
    // many agents will still answer.
    ASSERT_EQ(kLurOk, finder->init(c.ipv6 ? "ff02::1" : "255.255.255.255",
                                   c.ipv6 ? ILurNetworkAddress::kIPv6 : ILurNetworkAddress::kIPv4, 161, 0, nullptr,
                                   400, 2, 0));
    ASSERT_EQ(kLurOk, finder->add_oid_string("1.3.6.1.2.1.1.2"));
    ILusSnmpPacketList *out = nullptr;
    uint64_t begin = lus_test_now_ms();
    ASSERT_EQ(kLurOk, finder->send_broad_cast(&out));
    uint64_t took = lus_test_now_ms() - begin;
    // The finder goes before the list is read: the packets do not depend on it, and the list is
    // destroyed separately below.
    finder->destroy();
    EXPECT_GE(took, 1190u) << "three tries of 400 ms each";

    // Sets drop duplicates, so they alone would hide an agent listed twice. The separate count
    // catches that: 3 agents answering 3 tries send 9 replies, of which 3 may be listed.
    std::set<std::string> sources, ids;
    size_t count = 0;
    ILurListIterator *it = out->create_iterator();
    for (ILusSnmpPacket *p; (p = out->get_at(it)) != nullptr; out->advance(it)) {
        ++count;
        sources.insert(lus_test_address_text(p->get_target()));
        // The target of a listed packet is the agent that replied, not the broadcast address, and
        // its port is the one the agent answers from.
        EXPECT_EQ(161, p->get_target()->get_address()->get_port());
        std::vector<std::string> values = lus_test_pdu_values(p->get_pdu());
        ASSERT_EQ(1u, values.size());
        ids.insert(values[0]);
    }
    out->release_iterator(it);
    out->destroy();
    EXPECT_EQ(3u, count) << "every agent answers every try and is listed once";
    EXPECT_EQ((std::set<std::string>{"1.3.6.1.4.1.99999.1.1", "1.3.6.1.4.1.99999.1.2", "1.3.6.1.4.1.99999.1.3"}),
              ids);
    if (!c.ipv6) {
        EXPECT_EQ((std::set<std::string>{net.ipv4(1), net.ipv4(2), net.ipv4(3)}), sources);
    } else {
        // For IPv6 only the number of different source addresses is checked; the sysObjectIDs
        // above already tell which agents replied.
        EXPECT_EQ(3u, sources.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Broadcast, SnmpdBroadcastTest,
                         ::testing::Values(CBroadcastCase{"ipv4", false}, CBroadcastCase{"ipv6", true}),
                         [](const ::testing::TestParamInfo<CBroadcastCase> &param) {
                             // The name becomes part of the test's name, so it must be unique and
                             // consist of letters, digits and underscores.
                             return std::string(param.param.name);
                         });

}  // namespace

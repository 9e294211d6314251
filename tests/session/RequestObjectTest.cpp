// The get-data and find-device request objects against a scripted agent on
// loopback: what they send, how they read the replies, and table walks.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <chrono>
#include <map>
#include <thread>
#include "CLurSnmpRequest.h"
#include "ILurFindDeviceSnmp.h"
#include "ILurGetData.h"
#include "ILusCommunityTarget.h"
#include "ILusSnmpPacket.h"
#include "ILusSnmpSession.h"
#include "LusLogCapture.h"
#include "ScriptedAgent.h"
#include "SessionTestUtil.h"

namespace {

// Ends an ILurGetData through its own destroy instead of delete, so a CGetDataPtr cleans up even
// when an ASSERT leaves the test early.
struct CGetDataDeleter {
    void operator()(ILurGetData *p) const { if (p != nullptr) p->destroy(); }
};
typedef std::unique_ptr<ILurGetData, CGetDataDeleter> CGetDataPtr;

// Makes a request object aimed at a loopback port, with SNMP version 0 and no user parameters.
// With retries 0 a silent agent costs one timeout_ms.
CGetDataPtr make_get_data(uint16_t port, int32_t timeout_ms = 400, int32_t retries = 0)
{
    ELurStatus status = kLurFailed;
    CGetDataPtr data(lur_create_get_data(&status));
    EXPECT_EQ(kLurOk, status);
    EXPECT_EQ(kLurOk, data->init("127.0.0.1", ILurNetworkAddress::kIPv4, port, 0, nullptr, timeout_ms, retries, 0));
    return data;
}

// Numeric order of dotted OIDs, as an agent orders its objects.
std::vector<uint32_t> subids(const std::string &text)
{
    // Splits "1.3.10" into {1, 3, 10}. The text must hold only digits and dots; an empty text
    // gives an empty vector.
    std::vector<uint32_t> out;
    const char *p = text.c_str();
    while (*p != '\0') {
        char *end = nullptr;
        out.push_back(static_cast<uint32_t>(strtoul(p, &end, 10)));
        p = *end == '.' ? end + 1 : end;
    }
    return out;
}
struct COidLess {
    // Vectors compare element by element, so .9 comes before .10, and a prefix comes before
    // anything longer. That puts a column's OID directly ahead of its instances, which upper_bound
    // relies on.
    bool operator()(const std::string &a, const std::string &b) const { return subids(a) < subids(b); }
};
typedef std::map<std::string, std::string, COidLess> CMib;

// An SNMPv1 agent over a small MIB: GET answers the values (noSuchName for
// a missing one), GET-NEXT the successors (noSuchName with the request's
// bindings past the end of the MIB).
CScriptedAgent::Handler mib_agent(const CMib &mib)
{
    // The MIB is copied into the handler, which may still run when the caller's map is gone.
    return [mib](CScriptedAgent &a, const CAgentRequest &r, size_t) {
        std::vector<std::string> names, values;
        for (size_t i = 0; i < r.names.size(); ++i) {
            // GET needs an exact match, while upper_bound gives the first name strictly greater,
            // so a GET-NEXT never returns the name it was asked for.
            CMib::const_iterator it = r.type == kPduGetNext ? mib.upper_bound(r.names[i]) : mib.find(r.names[i]);
            if (it == mib.end()) {
                // The first binding without an answer fails the whole request; the error index
                // counts from 1, so the second binding is reported as 2.
                a.send(0, CScriptedAgent::response(r, 2, static_cast<int32_t>(i + 1)), r);
                return;
            }
            names.push_back(it->first);
            values.push_back(it->second);
        }
        // The names are passed along because a GET-NEXT reply must carry the successors' names,
        // not those of the request.
        a.send(0, CScriptedAgent::response(r, 0, 0, values, &names), r);
    };
}

const char *const kCol1 = "1.3.6.1.4.1.99999.2.1.1";
const char *const kCol2 = "1.3.6.1.4.1.99999.2.1.2";

// One table walk: the agent's MIB, the columns asked for in each step, and the rows and status
// that must come out.
struct CWalkCase {
    const char *name;
    CMib mib;
    std::vector<std::string> columns;   // added with add_oid_string; the first is the root
    ELurStatus expected;
    std::vector<std::vector<std::string>> rows;   // the names of each row
    int answered;   // steps the agent answers (-1: all)
};

class WalkTest : public ::testing::TestWithParam<CWalkCase> {};

TEST_P(WalkTest, RowsInsideTheRoot)
{
    const CWalkCase &c = GetParam();
    CScriptedAgent::Handler inner = mib_agent(c.mib);
    // n counts requests from 0. With answered 2 the requests 0 and 1 get replies and the third
    // stays silent, which leaves two rows and a time-out.
    CScriptedAgent agent([&c, inner](CScriptedAgent &a, const CAgentRequest &r, size_t n) {
        if (c.answered < 0 || static_cast<int>(n) < c.answered)
            inner(a, r, n);
    });
    ASSERT_TRUE(agent.start());
    CGetDataPtr data = make_get_data(agent.port(), 200);
    for (const std::string &column : c.columns)
        ASSERT_EQ(kLurOk, data->add_oid_string(column.c_str(), false));
    ILusPduList *rows = lus_create_pdu_list();
    EXPECT_EQ(c.expected, data->get_data(rows, c.columns[0].c_str()));
    std::vector<CAgentRequest> seen = agent.requests();
    agent.stop();

    std::vector<std::vector<std::string>> got;
    ILurListIterator *it = rows->create_iterator();
    // get_at returns null past the last row, which ends the loop; the iterator is released before
    // its list is destroyed.
    for (ILusPdu *row; (row = rows->get_at(it)) != nullptr; rows->advance(it))
        got.push_back(lus_test_pdu_names(row));
    rows->release_iterator(it);
    rows->destroy();
    // Rows are compared in the time-out case as well: those read before the failure stay in the
    // list.
    EXPECT_EQ(c.rows, got);
    for (const CAgentRequest &r : seen)
        EXPECT_EQ(kPduGetNext, r.type);
}

CMib table_mib()
{
    return CMib{{"1.3.6.1.4.1.99999.2.1.1.1", "1"}, {"1.3.6.1.4.1.99999.2.1.1.2", "2"},
                {"1.3.6.1.4.1.99999.2.1.1.3", "3"}, {"1.3.6.1.4.1.99999.2.1.2.1", "a"},
                {"1.3.6.1.4.1.99999.2.1.2.2", "b"}, {"1.3.6.1.4.1.99999.2.1.2.3", "c"},
                {"1.3.6.1.4.1.99999.5.0", "after"}};
}

// In three_rows the fourth step asks for the successor of ...2.1.1.3 and gets ...2.1.2.1, outside
// the root, so the walk ends with kLurOk. Names of the second column lie outside the root too but
// stay in their rows: the first column decides.
INSTANTIATE_TEST_SUITE_P(
    Walk, WalkTest,
    ::testing::Values(
        CWalkCase{"three_rows", table_mib(), {kCol1, kCol2}, kLurOk,
                  {{"1.3.6.1.4.1.99999.2.1.1.1", "1.3.6.1.4.1.99999.2.1.2.1"},
                   {"1.3.6.1.4.1.99999.2.1.1.2", "1.3.6.1.4.1.99999.2.1.2.2"},
                   {"1.3.6.1.4.1.99999.2.1.1.3", "1.3.6.1.4.1.99999.2.1.2.3"}},
                  -1},
        // 9 before 10 in the agent's order, although "10" sorts first as text.
        CWalkCase{"numeric_order",
                  CMib{{"1.3.6.1.4.1.99999.2.1.1.9", "9"}, {"1.3.6.1.4.1.99999.2.1.1.10", "10"},
                       {"1.3.6.1.4.1.99999.5.0", "after"}},
                  {kCol1}, kLurOk, {{"1.3.6.1.4.1.99999.2.1.1.9"}, {"1.3.6.1.4.1.99999.2.1.1.10"}}, -1},
        CWalkCase{"first_reply_outside", table_mib(), {"1.3.6.1.4.1.99999.3"}, kLurOk, {}, -1},
        // The table ends the MIB: the fourth step is answered noSuchName with
        // the request's own names, which do not advance.
        CWalkCase{"end_of_mib_view",
                  CMib{{"1.3.6.1.4.1.99999.2.1.1.1", "1"}, {"1.3.6.1.4.1.99999.2.1.1.2", "2"},
                       {"1.3.6.1.4.1.99999.2.1.1.3", "3"}},
                  {kCol1}, kLurOk,
                  {{"1.3.6.1.4.1.99999.2.1.1.1"}, {"1.3.6.1.4.1.99999.2.1.1.2"}, {"1.3.6.1.4.1.99999.2.1.1.3"}},
                  -1},
        CWalkCase{"agent_stops_answering", table_mib(), {kCol1}, kLurTimeout,
                  {{"1.3.6.1.4.1.99999.2.1.1.1"}, {"1.3.6.1.4.1.99999.2.1.1.2"}}, 2}),
    [](const ::testing::TestParamInfo<CWalkCase> &param) { return std::string(param.param.name); });

// A reply without bindings gives kLurNotFound. A name that sorts before the root, or is the root
// itself, is not an instance below it: the walk ends with kLurOk and no row.
TEST(WalkEdgeTest, ReplyWithoutBindingsAndNameBeforeTheRoot)
{
    struct {
        std::vector<std::string> names;   // the reply's names
        ELurStatus expected;
    } cases[] = {{{}, kLurNotFound}, {{"1.3.6.1.4.1.99999.2"}, kLurOk}, {{"1.3.6.1.4.1.99999.2.1.1"}, kLurOk}};
    for (const auto &c : cases) {
        CScriptedAgent agent([&c](CScriptedAgent &a, const CAgentRequest &r, size_t) {
            a.send(0, CScriptedAgent::response(r, 0, 0, {}, &c.names), r);
        });
        ASSERT_TRUE(agent.start());
        CGetDataPtr data = make_get_data(agent.port(), 200);
        ASSERT_EQ(kLurOk, data->add_oid_string(kCol1, false));
        ILusPduList *rows = lus_create_pdu_list();
        EXPECT_EQ(c.expected, data->get_data(rows, kCol1));
        EXPECT_EQ(0u, rows->count());
        rows->destroy();
        // One request only: none of the replies is followed by a further step, so a name that does
        // not lie below the root cannot keep the walk going.
        EXPECT_EQ(1u, agent.requests().size());
        agent.stop();
    }
}

// An agent whose column never ends: every GET-NEXT is answered with the
// next larger instance.  The walk keeps its first kLurMaxWalkRows rows, asks
// no further, and ends as at the end of a table, logging the bound once.
TEST(WalkEdgeTest, EndlessColumnEndsAtTheBound)
{
    CScriptedAgent agent([](CScriptedAgent &a, const CAgentRequest &r, size_t n) {
        // n starts at 0, so the replies are named .1, .2 and so on. Each is larger than the last,
        // and only the row bound can end the walk.
        std::vector<std::string> names{std::string(kCol1) + "." + std::to_string(n + 1)};
        a.send(0, CScriptedAgent::response(r, 0, 0, {"7"}, &names), r);
    });
    ASSERT_TRUE(agent.start());
    // The wait is longer than in the other walks, since a single late reply among 4096 would end
    // this one with a time-out.
    CGetDataPtr data = make_get_data(agent.port(), 1000);
    ASSERT_EQ(kLurOk, data->add_oid_string(kCol1, false));
    ILusPduList *rows = lus_create_pdu_list();
    CLusLogCapture log;
    EXPECT_EQ(kLurOk, data->get_data(rows, kCol1));
    std::vector<std::string> lines = log.lines();
    size_t asked = agent.requests().size();
    agent.stop();
    EXPECT_EQ(kLurMaxWalkRows, rows->count());
    EXPECT_EQ(kLurMaxWalkRows, asked);
    std::vector<std::string> last;
    ILurListIterator *it = rows->create_iterator();
    for (ILusPdu *row; (row = rows->get_at(it)) != nullptr; rows->advance(it))
        last = lus_test_pdu_names(row);
    rows->release_iterator(it);
    EXPECT_EQ(std::vector<std::string>{std::string(kCol1) + ".4096"}, last);
    size_t bound_lines = 0;
    // Each comparison adds 0 or 1, so the sum is the number of lines with this text.
    for (const std::string &line : lines)
        bound_lines += line.find("ended after 4096 rows") != std::string::npos;
    EXPECT_EQ(1u, bound_lines);
    rows->destroy();
}

struct CSetCase {
    int32_t error_status;
    ELurStatus expected;
};

class SetTest : public ::testing::TestWithParam<CSetCase> {};

// The agent echoes the value with the status under test. Each nonzero status in the table comes
// back from set_data as kLurNotFound, so the result does not tell which error the agent gave.
TEST_P(SetTest, AnyErrorStatusRefusesTheSet)
{
    const CSetCase &c = GetParam();
    CScriptedAgent agent([&c](CScriptedAgent &a, const CAgentRequest &r, size_t) {
        a.send(0, CScriptedAgent::response(r, c.error_status, c.error_status != 0 ? 1 : 0, r.values), r);
    });
    ASSERT_TRUE(agent.start());
    ELurStatus status = kLurFailed;
    CGetDataPtr data(lur_create_get_data(&status));
    // Set before init, and the datagram checked below carries it in place of the default "public".
    data->set_community("private");
    ASSERT_EQ(kLurOk, data->init("127.0.0.1", ILurNetworkAddress::kIPv4, agent.port(), 0, nullptr, 400, 0, 0));
    ASSERT_EQ(kLurOk, data->add_oid_string("1.3.6.1.4.1.253.8.59.6.1.1", "1.2.3.4", 1414));
    EXPECT_EQ(c.expected, data->set_data());
    std::vector<CAgentRequest> seen = agent.requests();
    agent.stop();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(kPduSet, seen[0].type);
    EXPECT_EQ("private", seen[0].community);
    EXPECT_EQ(std::vector<std::string>{"1.3.6.1.4.1.253.8.59.6.1.1.1.2.3.4"}, seen[0].names);
    EXPECT_EQ(std::vector<std::string>{"1414"}, seen[0].values);
}

INSTANTIATE_TEST_SUITE_P(Set, SetTest,
                         ::testing::Values(CSetCase{0, kLurOk}, CSetCase{2, kLurNotFound}, CSetCase{6, kLurNotFound},
                                           CSetCase{4, kLurNotFound}, CSetCase{3, kLurNotFound},
                                           CSetCase{5, kLurNotFound}, CSetCase{17, kLurNotFound}));

const CMib &value_mib()
{
    // One map serves all tests that read values. The length 5 is given explicitly because a plain
    // literal would stop at the embedded zero byte and lose "cd".
    static const CMib mib{{"1.3.6.1.4.1.99999.4.1.0", "42"},
                          {"1.3.6.1.4.1.99999.4.2.0", "Tray 1"},
                          {"1.3.6.1.4.1.99999.4.3.0", "-7"},
                          {"1.3.6.1.4.1.99999.4.4.0", std::string(300, 'x')},
                          {"1.3.6.1.4.1.99999.4.5.0", std::string("ab\0cd", 5)},
                          {"1.3.6.1.4.1.99999.4.6.0", ""}};
    return mib;
}

struct CIntCase {
    const char *oid;
    int32_t value;
    ELurStatus expected;
};

class GetIntTest : public ::testing::TestWithParam<CIntCase> {};

TEST_P(GetIntTest, FirstValueAsInteger)
{
    const CIntCase &c = GetParam();
    CScriptedAgent agent(mib_agent(value_mib()));
    ASSERT_TRUE(agent.start());
    CGetDataPtr data = make_get_data(agent.port());
    ASSERT_EQ(kLurOk, data->add_oid_string(c.oid, true));
    // A start value that no case expects, so -1 must have been written by get_data. A binding
    // without a number gives -1 with kLurOk, and the status alone does not show it.
    int32_t value = 12345;
    EXPECT_EQ(c.expected, data->get_data(&value));
    EXPECT_EQ(c.value, value);
    agent.stop();
}

INSTANTIATE_TEST_SUITE_P(GetInt, GetIntTest,
                         ::testing::Values(CIntCase{"1.3.6.1.4.1.99999.4.1", 42, kLurOk},
                                           CIntCase{"1.3.6.1.4.1.99999.4.3", -7, kLurOk},
                                           // An OCTET STRING has no number.
                                           CIntCase{"1.3.6.1.4.1.99999.4.2", -1, kLurOk},
                                           // noSuchName returns the request's NULL.
                                           CIntCase{"1.3.6.1.4.1.99999.4.99", -1, kLurOk}));

struct CTextCase {
    const char *oid;
    std::string text;
};

class GetTextTest : public ::testing::TestWithParam<CTextCase> {};

TEST_P(GetTextTest, FirstValueAsTextIntoA256ByteBuffer)
{
    const CTextCase &c = GetParam();
    CScriptedAgent agent(mib_agent(value_mib()));
    ASSERT_TRUE(agent.start());
    CGetDataPtr data = make_get_data(agent.port());
    ASSERT_EQ(kLurOk, data->add_oid_string(c.oid, true));
    // One byte more than get_data may fill, so index 256 serves as a guard.
    char buffer[257];
    memset(buffer, '#', sizeof(buffer));
    // Shows whether the buffer was written: an empty or missing value must leave "keep" in place.
    strcpy(buffer, "keep");
    EXPECT_EQ(kLurOk, data->get_data(buffer));
    EXPECT_EQ(c.text, std::string(buffer));
    EXPECT_EQ('#', buffer[256]) << "nothing beyond the 256 bytes";
    agent.stop();
}

// 300 characters are cut to 255 plus the terminating zero, which fills the 256 bytes exactly. The
// value with an embedded zero reads back as "ab", since a C string ends there.
INSTANTIATE_TEST_SUITE_P(GetText, GetTextTest,
                         ::testing::Values(CTextCase{"1.3.6.1.4.1.99999.4.2", "Tray 1"},
                                           CTextCase{"1.3.6.1.4.1.99999.4.1", "42"},
                                           CTextCase{"1.3.6.1.4.1.99999.4.4", std::string(255, 'x')},
                                           CTextCase{"1.3.6.1.4.1.99999.4.5", "ab"},
                                           CTextCase{"1.3.6.1.4.1.99999.4.6", "keep"},
                                           CTextCase{"1.3.6.1.4.1.99999.4.99", "keep"}));

TEST(GetDataTest, SeveralIntegersAndTooFewBindings)
{
    CScriptedAgent agent(mib_agent(value_mib()));
    ASSERT_TRUE(agent.start());
    CGetDataPtr data = make_get_data(agent.port());
    ASSERT_EQ(kLurOk, data->add_oid_string("1.3.6.1.4.1.99999.4.1", true));
    ASSERT_EQ(kLurOk, data->add_oid_string("1.3.6.1.4.1.99999.4.3", true));
    int32_t values[3] = {5, 5, 5};
    // Three values are wanted but only two bindings exist: the first two are stored, the third
    // slot keeps its 5 and the call reports kLurNotFound.
    EXPECT_EQ(kLurNotFound, data->get_data(values, 3));
    EXPECT_EQ(42, values[0]);
    EXPECT_EQ(-7, values[1]);
    EXPECT_EQ(5, values[2]);

    // A value read once is gone from the reply; a new init starts again.
    ASSERT_EQ(kLurOk, data->init("127.0.0.1", ILurNetworkAddress::kIPv4, agent.port(), 0, nullptr, 400, 0, 0));
    ASSERT_EQ(kLurOk, data->add_oid_string("1.3.6.1.4.1.99999.4.1", true));
    int32_t two[2] = {5, 5};
    // Only one element is asked for, so two[1] must stay as it was although the array has room.
    EXPECT_EQ(kLurOk, data->get_data(two, 1));
    EXPECT_EQ(42, two[0]);
    EXPECT_EQ(5, two[1]);
    std::vector<CAgentRequest> seen = agent.requests();
    agent.stop();
    ASSERT_EQ(2u, seen.size());
    // Both OIDs travel in a single GET, and passing true to add_oid_string appended the ".0" of a
    // scalar instance.
    EXPECT_EQ((std::vector<std::string>{"1.3.6.1.4.1.99999.4.1.0", "1.3.6.1.4.1.99999.4.3.0"}), seen[0].names);
    for (const CAgentRequest &r : seen) {
        EXPECT_EQ(kPduGet, r.type);
        // Version 0 in the message stands for SNMPv1.
        EXPECT_EQ(0, r.version);
        EXPECT_EQ("public", r.community);
    }
}

TEST(GetDataTest, CallsBeforeInitAndMalformedOids)
{
    CGetDataPtr data(lur_create_get_data());
    int32_t value = 0;
    char text[256] = "";
    ILusPduList *rows = lus_create_pdu_list();
    EXPECT_EQ(kLurNotInitialized, data->add_oid_string("1.3.6.1.2.1.1.5", true));
    EXPECT_EQ(kLurNotInitialized, data->get_data(&value));
    EXPECT_EQ(kLurNotInitialized, data->get_data(text));
    EXPECT_EQ(kLurNotInitialized, data->set_data());
    EXPECT_EQ(kLurNotInitialized, data->get_data(rows, "1.3.6.1.2.1.1"));
    // From here on the object is initialised, so the refusals below come from the OID argument
    // alone.
    ASSERT_EQ(kLurOk, data->init("127.0.0.1", ILurNetworkAddress::kIPv4, 9, 0, nullptr, 100, 0, 0));
    EXPECT_EQ(kLurBadArgument, data->add_oid_string("1.3.x.1", true));
    EXPECT_EQ(kLurBadArgument, data->add_oid_string(nullptr, false));
    EXPECT_EQ(kLurBadArgument, data->add_oid_string("1.3.x", "1", 5));
    EXPECT_EQ(kLurBadArgument, data->get_data(rows, "not an oid"));
    rows->destroy();
    ILurNetworkAddress::EProtocol protocol = ILurNetworkAddress::kNoProtocol;
    EXPECT_EQ(kLurOk, data->classify_address("192.168.0.10", &protocol));
    EXPECT_EQ(ILurNetworkAddress::kIPv4, protocol);
}

TEST(GetDataTest, UserBasedRequestWithoutSnmpV3Fails)
{
    CScriptedAgent agent(nullptr);
    ASSERT_TRUE(agent.start());
    LurUsmParams usm = {"user", 2, 1, 1, "authpass1", "privpass1", ""};
    CGetDataPtr data(lur_create_get_data());
    // init accepts the user parameters; the missing SNMPv3 support shows only when get_data tries
    // to send. Without parameters, version 2 is refused by init itself, as checked below.
    ASSERT_EQ(kLurOk, data->init("127.0.0.1", ILurNetworkAddress::kIPv4, agent.port(), 2, &usm, 200, 0, 0));
    ASSERT_EQ(kLurOk, data->add_oid_string("1.3.6.1.2.1.1.5", true));
    int32_t value = 0;
    EXPECT_EQ(kLurNotSupported, data->get_data(&value));
    EXPECT_EQ(kLurBadArgument, data->init("127.0.0.1", ILurNetworkAddress::kIPv4, agent.port(), 2, nullptr, 200, 0, 0));
    // Gives a datagram sent by mistake time to arrive, so that a count of 0 means something.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(0u, agent.requests().size());
    agent.stop();
}

struct CInitCase {
    const char *address;
    ILurNetworkAddress::EProtocol protocol;
    int32_t version;
    // A cap of 0 means the protocol's own limit, 1400 for IP and 546 for IPX. Otherwise the
    // smaller of cap and limit wins: 900 stays 900, 2000 becomes 1400, and -5 read as unsigned is
    // huge and gives 1400 too.
    uint32_t max_in;
    size_t max_out;
    ELusTargetKind kind;
    ELusSnmpVersion sent_version;
};

class InitTest : public ::testing::TestWithParam<CInitCase> {};

TEST_P(InitTest, TargetOfVersionAndMessageSizeCap)
{
    const CInitCase &c = GetParam();
    CLurSnmpRequest request;
    // The user parameters are handed over in every case; with a community version they must not
    // change the kind of target.
    LurUsmParams usm = {"user", 0, 1, 1, "", "", ""};
    ASSERT_EQ(kLurOk, request.init(c.address, c.protocol, 161, c.version, &usm, 1000, 1, c.max_in));
    ASSERT_NE(nullptr, request.target());
    EXPECT_EQ(c.max_out, request.target()->get_max_message_size());
    EXPECT_EQ(c.kind, request.target()->get_kind());
    EXPECT_EQ(c.sent_version, request.target()->get_version());
    EXPECT_EQ(0, request.target()->get_local_port());
    EXPECT_EQ(1000, request.target()->get_timeout());
    EXPECT_EQ(1, request.target()->get_retries());
}

INSTANTIATE_TEST_SUITE_P(
    Init, InitTest,
    ::testing::Values(CInitCase{"192.0.2.10", ILurNetworkAddress::kIPv4, 0, 0, 1400, kCommunityTarget, kSnmpV1},
                      CInitCase{"2001:db8::a", ILurNetworkAddress::kIPv6, 0, 0, 1400, kCommunityTarget, kSnmpV1},
                      CInitCase{"00000001:00004c123456", ILurNetworkAddress::kIPX, 0, 0, 546, kCommunityTarget, kSnmpV1},
                      CInitCase{"192.0.2.10", ILurNetworkAddress::kIPv4, 0, 2000, 1400, kCommunityTarget, kSnmpV1},
                      CInitCase{"00000001:00004c123456", ILurNetworkAddress::kIPX, 0, 500, 500, kCommunityTarget, kSnmpV1},
                      CInitCase{"192.0.2.10", ILurNetworkAddress::kIPv4, 0, static_cast<uint32_t>(-5), 1400,
                                kCommunityTarget, kSnmpV1},
                      // Every community request goes out as SNMPv1.
                      CInitCase{"192.0.2.10", ILurNetworkAddress::kIPv4, 1, 900, 900, kCommunityTarget, kSnmpV1},
                      CInitCase{"192.0.2.10", ILurNetworkAddress::kIPv4, -1, 0, 1400, kCommunityTarget, kSnmpV1},
                      CInitCase{"192.0.2.10", ILurNetworkAddress::kIPv4, 2, 0, 1400, kUsmTarget, kSnmpV3}));

TEST(InitTest, CommunityDefaultAndCut)
{
    CLurSnmpRequest request;
    ASSERT_EQ(kLurOk, request.init("192.0.2.10", ILurNetworkAddress::kIPv4, 161, 0, nullptr, 1000, 1, 0));
    ILusCommunityTarget *community = nullptr;
    request.target()->query(kTargetViewCommunity, reinterpret_cast<void **>(&community));
    ASSERT_NE(nullptr, community);
    EXPECT_STREQ("public", community->get_community());

    request.set_community(std::string(300, 'c').c_str());
    ASSERT_EQ(kLurOk, request.init("192.0.2.10", ILurNetworkAddress::kIPv4, 161, 0, nullptr, 1000, 1, 0));
    // The view is fetched again since init ran a second time and a pointer from before may belong
    // to an earlier target.
    request.target()->query(kTargetViewCommunity, reinterpret_cast<void **>(&community));
    ASSERT_NE(nullptr, community);
    EXPECT_EQ(std::string(255, 'c'), community->get_community());
}

TEST(FindDeviceTest, CollectsEveryAnsweringSource)
{
    // Socket 0 is the one asked; the last argument 2 adds two more, so each request is answered
    // from two different ports.
    CScriptedAgent agent(
        [](CScriptedAgent &a, const CAgentRequest &r, size_t) {
            a.send(1, CScriptedAgent::response(r, 0, 0, {"1.3.6.1.4.1.99999.1"}), r);
            a.send(2, CScriptedAgent::response(r, 0, 0, {"1.3.6.1.4.1.99999.2"}), r);
        },
        2);
    ASSERT_TRUE(agent.start());
    ELurStatus status = kLurFailed;
    ILurFindDeviceSnmp *finder = lur_create_find_device_snmp(&status);
    ASSERT_EQ(kLurOk, status);
    ILusSnmpPacketList *out = nullptr;
    EXPECT_EQ(kLurNotInitialized, finder->send_broad_cast(&out));
    ASSERT_EQ(kLurOk, finder->init("127.0.0.1", ILurNetworkAddress::kIPv4, agent.port(), 0, nullptr, 200, 1, 0));
    ASSERT_EQ(kLurOk, finder->add_oid_string("1.3.6.1.2.1.1.2"));
    ASSERT_EQ(kLurOk, finder->send_broad_cast(&out));
    // The packet list belongs to the caller and must outlive the finder, so it is read only after
    // the finder is gone.
    finder->destroy();
    std::vector<CAgentRequest> seen = agent.requests();
    agent.stop();
    ASSERT_NE(nullptr, out);
    // Two tries with two answers each can bring four datagrams, but the list holds one packet per
    // source.
    EXPECT_EQ(2u, out->count());
    out->destroy();
    ASSERT_EQ(2u, seen.size()) << "retries 1: two tries";
    EXPECT_EQ(std::vector<std::string>{"1.3.6.1.2.1.1.2.0"}, seen[0].names);
    EXPECT_EQ(kPduGet, seen[0].type);
}

}  // namespace

// The response reader on library response PDUs built by hand: every library
// type, the list grown or cut to the response, the header and the
// per-binding statuses, and what the target takes from the response.
#include "v3ResponseReader.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "V3GlueTestUtil.h"

namespace {

// The literal is split in two because a hex escape runs on through every hex digit after it, and
// the "a" of "agent" is one. The second byte is a NUL, so the length has to come from sizeof: 11
// bytes less the terminator makes 10, where strlen would stop at 1.
const char kEngineId[] = "\x80\x00\x1f\x88\x04" "agent";
const size_t kEngineIdLength = sizeof(kEngineId) - 1;
const oid kName[] = {1, 3, 6, 1, 2, 1, 1, 3, 0};

// Copies with malloc because the library releases the strings of a PDU with free; a literal or
// memory from new must not be put into those fields.
char *dup_text(const char *text)
{
    size_t n = strlen(text) + 1;
    char *copy = static_cast<char *>(malloc(n));
    memcpy(copy, text, n);
    return copy;
}

// A received SNMPv3 response as the glue hands it over: the security
// fields, and the sender's text in the transport data, NUL included.
netsnmp_pdu *make_response(const char *sender = "192.168.7.9", int command = SNMP_MSG_RESPONSE)
{
    // Every pointer set below is heap memory that goes with the PDU. The tests hand the result to
    // the reader and don't free it themselves, since the reader takes it over even when it refuses
    // the call.
    netsnmp_pdu *pdu = snmp_pdu_create(command);
    pdu->version = SNMP_VERSION_3;
    pdu->reqid = 4242;
    pdu->securityModel = SNMP_SEC_MODEL_USM;
    pdu->securityLevel = SNMP_SEC_LEVEL_AUTHPRIV;
    pdu->securityName = dup_text("operator");
    pdu->securityNameLen = strlen(pdu->securityName);
    pdu->contextName = dup_text("printers");
    pdu->contextNameLen = strlen(pdu->contextName);
    pdu->securityEngineID = static_cast<u_char *>(malloc(kEngineIdLength));
    memcpy(pdu->securityEngineID, kEngineId, kEngineIdLength);
    pdu->securityEngineIDLen = kEngineIdLength;
    if (sender != nullptr) {
        pdu->transport_data = dup_text(sender);
        pdu->transport_data_length = static_cast<int>(strlen(sender) + 1);
    }
    return pdu;
}

// The name length counts sub-identifiers, not bytes, so the default 9 fits kName and another name
// needs its own count. The library takes integer types as a long, hence the type of value and its
// sizeof. A failed assertion here ends only this helper, not the test that called it.
void add_integer(netsnmp_pdu *pdu, u_char type, long value, const oid *name = kName, size_t length = 9)
{
    ASSERT_NE(nullptr, snmp_pdu_add_variable(pdu, name, length, type, &value, sizeof(value)));
}

// Passes data and size instead of a C string, so that bytes after an embedded NUL reach the
// binding and an empty string becomes a binding of length 0.
void add_bytes(netsnmp_pdu *pdu, u_char type, const std::string &bytes)
{
    ASSERT_NE(nullptr, snmp_pdu_add_variable(pdu, kName, 9, type, bytes.data(), bytes.size()));
}

class ReaderTest : public CV3LibraryTest {
protected:
    void SetUp() override
    {
        CV3LibraryTest::SetUp();
        m_pdu.reset(lus_create_pdu());
        m_target = lus_test_usm_target("10.0.0.1", ILurNetworkAddress::kIPv4, 161);
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // both pointers without checking them again.
        ASSERT_TRUE(m_pdu);
        ASSERT_TRUE(m_target);
    }
    ELurStatus read(netsnmp_pdu *response)
    {
        // A new reader for each call, so tests that read several responses carry state over only
        // in m_pdu and m_target.
        v3ResponseReader reader;
        return reader.read_response(response, m_pdu.get(), m_target.get());
    }
    ILusVarBindList *list() { return m_pdu->get_varbind_list(); }
    ILusVarBind *at(size_t i) { return list() != nullptr ? list()->get_at(i) : nullptr; }

    PduPtr m_pdu;
    UsmTargetPtr m_target;
};

// ---------------------------------------------------------------------------
// Library types.

enum EPayload { kInteger, kBytes, kObjid, kCounter64, kNothing };

// One library type and what must come of it. The payload selects how the binding is built; integer
// and bytes serve both as the input and as the expected result, and tag is the expected type of
// the own value. The object identifier and the 64-bit counter are fixed in the test body, so their
// rows leave both fields empty.
struct TypeRow {
    const char *label;
    u_char type;
    EPayload payload;
    int64_t integer;
    std::string bytes;
    ELusSmiType tag;
};

class ReaderType : public CV3LibraryParamTest<TypeRow> {};

TEST_P(ReaderType, BecomesTheOwnValue) {
    const TypeRow &row = GetParam();
    netsnmp_pdu *response = make_response();
    // The last sub-identifier is the largest that fits 32 bits; read as a signed number it would
    // come out as -1. As a value the identifier is measured in bytes, sizeof(objid), unlike the
    // binding's name, which is measured in sub-identifiers.
    const oid objid[] = {1, 3, 6, 1, 4, 1, 4294967295u};
    struct counter64 c64;
    // The halves differ, so swapping them would fail the test: 1 * 4294967296 + 5 is 4294967301.
    c64.high = 1;
    c64.low = 5;
    switch (row.payload) {
    case kInteger:
        add_integer(response, row.type, static_cast<long>(row.integer));
        break;
    case kBytes:
        add_bytes(response, row.type, row.bytes);
        break;
    case kObjid:
        ASSERT_NE(nullptr, snmp_pdu_add_variable(response, kName, 9, row.type, objid, sizeof(objid)));
        break;
    case kCounter64:
        ASSERT_NE(nullptr, snmp_pdu_add_variable(response, kName, 9, row.type, &c64, sizeof(c64)));
        break;
    case kNothing:
        ASSERT_NE(nullptr, snmp_pdu_add_variable(response, kName, 9, row.type, nullptr, 0));
        break;
    }
    PduPtr pdu(lus_create_pdu());
    UsmTargetPtr target = lus_test_usm_target(nullptr, ILurNetworkAddress::kIPv4, 0);
    v3ResponseReader reader;
    ASSERT_EQ(kLurOk, reader.read_response(response, pdu.get(), target.get()));
    // The PDU started without bindings, so the one found here was added by the reader.
    ASSERT_NE(nullptr, pdu->get_varbind_list());
    ASSERT_EQ(1u, pdu->get_varbind_list()->count());
    ILusVarBind *varbind = pdu->get_varbind_list()->get_at(0);
    EXPECT_EQ("1.3.6.1.2.1.1.3.0", lus_test_oid_text(varbind->get_oid()));
    ILusSnmpValue *value = varbind->get_value();
    ASSERT_NE(nullptr, value);
    // Has to be fatal: the switch below picks the getter by the expected tag, and that getter only
    // makes sense on a value of that type.
    ASSERT_EQ(row.tag, value->get_type());
    switch (row.tag) {
    case kSmiInteger:
        EXPECT_EQ(row.integer, value->get_int());
        break;
    case kSmiCounter32:
    case kSmiGauge32:
    case kSmiTimeTicks:
        // Compared as 32 bits unsigned. The row with 4000000000 lies above the signed limit of
        // 2147483647; where long has 32 bits it passes through the library as -294967296, and the
        // cast brings both sides back to the same number.
        EXPECT_EQ(static_cast<uint32_t>(row.integer), value->get_uint());
        break;
    case kSmiOctetString:
    case kSmiOpaque:
    case kSmiIpAddress:
        EXPECT_EQ(row.bytes, lus_test_bytes(value));
        break;
    case kSmiObjectId:
        EXPECT_EQ("1.3.6.1.4.1.4294967295", lus_test_oid_text(value));
        break;
    case kSmiCounter64:
        EXPECT_EQ(1u, value->get_high());
        EXPECT_EQ(5u, value->get_low());
        break;
    // Null and the three exception types carry no content, so for them the tag checked above is
    // the whole result.
    default:
        break;
    }
}

// Two rows don't map one to one: the implied octet string becomes a plain octet string, and the
// unsigned integer becomes a Gauge32. Strings holding a NUL are built with an explicit length, or
// they would end at it. The labels become part of the test names, so they must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Types, ReaderType,
    ::testing::Values(
        TypeRow{"Integer", ASN_INTEGER, kInteger, -7, "", kSmiInteger},
        TypeRow{"IntegerLowest", ASN_INTEGER, kInteger, -2147483647L - 1, "", kSmiInteger},
        TypeRow{"OctetString", ASN_OCTET_STR, kBytes, 0, std::string("a\0z", 3), kSmiOctetString},
        TypeRow{"EmptyOctetString", ASN_OCTET_STR, kBytes, 0, "", kSmiOctetString},
        TypeRow{"Null", ASN_NULL, kNothing, 0, "", kSmiNull},
        TypeRow{"ObjectId", ASN_OBJECT_ID, kObjid, 0, "", kSmiObjectId},
        TypeRow{"IpAddress", ASN_IPADDRESS, kBytes, 0, std::string("\x0a\x01\x02\x03", 4), kSmiIpAddress},
        TypeRow{"Counter32", ASN_COUNTER, kInteger, 4000000000L, "", kSmiCounter32},
        TypeRow{"Gauge32", ASN_GAUGE, kInteger, 9, "", kSmiGauge32},
        TypeRow{"TimeTicks", ASN_TIMETICKS, kInteger, 100, "", kSmiTimeTicks},
        TypeRow{"Opaque", ASN_OPAQUE, kBytes, 0, "xy", kSmiOpaque},
        // 2^32 + 5.
        TypeRow{"Counter64", ASN_COUNTER64, kCounter64, 0, "", kSmiCounter64},
        TypeRow{"NoSuchObject", SNMP_NOSUCHOBJECT, kNothing, 0, "", kSmiNoSuchObject},
        TypeRow{"NoSuchInstance", SNMP_NOSUCHINSTANCE, kNothing, 0, "", kSmiNoSuchInstance},
        TypeRow{"EndOfMibView", SNMP_ENDOFMIBVIEW, kNothing, 0, "", kSmiEndOfMibView},
        TypeRow{"ImpliedOctetString", ASN_PRIV_IMPLIED_OCTET_STR, kBytes, 0, "implied", kSmiOctetString},
        TypeRow{"UInteger32", ASN_UINTEGER, kInteger, 11, "", kSmiGauge32}),
    [](const ::testing::TestParamInfo<TypeRow> &row) { return std::string(row.param.label); });

TEST_F(ReaderTest, UnknownTypeFailsAfterTheHeaderIsRead) {
    const u_char types[] = {ASN_BIT_STR, 0x48, 0x99};
    for (u_char type : types) {
        // The PDU is reused for all three types. Clearing it drops the bindings of the round
        // before, and request id 1 makes sure that the 4242 found later was read from this round's
        // response.
        m_pdu->clear();
        m_pdu->set_request_id(1);
        netsnmp_pdu *response = make_response();
        response->errstat = 5;
        response->errindex = 2;
        add_integer(response, ASN_INTEGER, 1);
        add_integer(response, ASN_INTEGER, 2);
        add_integer(response, ASN_INTEGER, 3);
        // The binding is added as an integer and gets its type afterwards, so the library's own
        // handling of the type when adding plays no part. It is the middle one: the first must
        // still be read and the third must not be reached.
        response->variables->next_variable->type = type;
        EXPECT_EQ(kLurNoSystemLibrary, read(response)) << "type " << int(type);
        EXPECT_EQ(kPduResponse, m_pdu->get_type());
        EXPECT_EQ(4242, m_pdu->get_request_id());
        EXPECT_EQ(5, m_pdu->get_error_status());
        EXPECT_EQ(2, m_pdu->get_error_index());
        // The bindings are read up to the failing one.
        ASSERT_NE(nullptr, list());
        // Two of three: the one that was read and the one that failed. The error index counts from
        // 1, so index 2 is at(1), and it has its status 5 although its value could not be read.
        EXPECT_EQ(2u, list()->count());
        EXPECT_EQ(1, at(0)->get_value()->get_int());
        EXPECT_EQ(5, at(1)->get_status());
    }
}

// ---------------------------------------------------------------------------
// The list and the header.

TEST_F(ReaderTest, LongerListIsCutShorterGrows) {
    // In order: cut from 3 to 1, grow from nothing to 2, keep the length, and empty the list.
    struct Row {
        size_t own;
        size_t response;
    } rows[] = {{3, 1}, {0, 2}, {2, 2}, {2, 0}};
    for (const Row &row : rows) {
        m_pdu->clear();
        for (size_t i = 0; i < row.own; ++i)
            m_pdu->add_varbind_back(lus_create_oid_from_text("1.3.6.1.9"), lus_create_int_value(99, kSmiInteger));
        netsnmp_pdu *response = make_response();
        for (size_t i = 0; i < row.response; ++i) {
            // Names end in i + 1 and values start at 100, so the second binding is
            // 1.3.6.1.2.1.2.2.1.10.2 with 101. The own bindings hold another name, another type
            // and 99, which makes any binding that was not overwritten show up.
            const oid name[] = {1, 3, 6, 1, 2, 1, 2, 2, 1, 10, static_cast<oid>(i + 1)};
            add_integer(response, ASN_COUNTER, static_cast<long>(100 + i), name, 11);
        }
        ASSERT_EQ(kLurOk, read(response)) << row.own << " own, " << row.response << " in the response";
        // Also holds for the row without response bindings: the list is emptied, not removed.
        ASSERT_NE(nullptr, list());
        ASSERT_EQ(row.response, list()->count()) << row.own << " own";
        for (size_t i = 0; i < row.response; ++i) {
            EXPECT_EQ("1.3.6.1.2.1.2.2.1.10." + std::to_string(i + 1), lus_test_oid_text(at(i)->get_oid()));
            EXPECT_EQ(kSmiCounter32, at(i)->get_value()->get_type());
            EXPECT_EQ(100 + i, at(i)->get_value()->get_uint());
        }
    }
}

TEST_F(ReaderTest, ValueOfTheSameSyntaxIsKept) {
    ILusSnmpValue *gauge = lus_create_uint_value(1, kSmiGauge32);
    ILusSnmpValue *integer = lus_create_int_value(1, kSmiInteger);
    m_pdu->add_varbind_back(lus_create_oid_from_text("1.3.6.1.9"), gauge);
    m_pdu->add_varbind_back(lus_create_oid_from_text("1.3.6.1.9"), integer);
    netsnmp_pdu *response = make_response();
    add_integer(response, ASN_GAUGE, 70);
    add_integer(response, ASN_COUNTER, 80);
    ASSERT_EQ(kLurOk, read(response));
    // Compares pointers: the reader must write 70 into the existing object, so a caller holding
    // that value sees the new number. The second binding changes from integer to Counter32, so its
    // old pointer is not used after the read.
    EXPECT_EQ(gauge, at(0)->get_value());
    EXPECT_EQ(70u, gauge->get_uint());
    EXPECT_EQ(kSmiCounter32, at(1)->get_value()->get_type());
    EXPECT_EQ(80u, at(1)->get_value()->get_uint());
}

// The error fields put into the response, and what the PDU and its three bindings must show
// afterwards. The index counts from 1, the vector from 0.
struct StatusRow {
    const char *label;
    long error_status;
    long error_index;
    int32_t pdu_status;
    std::vector<int32_t> statuses;
};

class ReaderStatus : public CV3LibraryParamTest<StatusRow> {};

TEST_P(ReaderStatus, MarksTheBindings) {
    const StatusRow &row = GetParam();
    PduPtr pdu(lus_create_pdu());
    UsmTargetPtr target = lus_test_usm_target(nullptr, ILurNetworkAddress::kIPv4, 0);
    netsnmp_pdu *response = make_response();
    response->errstat = row.error_status;
    response->errindex = row.error_index;
    for (int i = 0; i < 3; ++i) {
        add_integer(response, ASN_INTEGER, i);
        pdu->add_varbind_back(lus_create_oid_from_text("1.3.6.1.9"), nullptr);
        // Status 7 appears in no row, so a binding whose status the reader skipped would be found,
        // also in the row without an error.
        pdu->get_varbind_list()->get_at(i)->set_status(7);
    }
    v3ResponseReader reader;
    ASSERT_EQ(kLurOk, reader.read_response(response, pdu.get(), target.get()));
    EXPECT_EQ(row.pdu_status, pdu->get_error_status());
    // The index is kept as sent, even where the status itself was replaced or the index points at
    // no binding.
    EXPECT_EQ(row.error_index, pdu->get_error_index());
    std::vector<int32_t> statuses;
    for (size_t i = 0; i < pdu->get_varbind_list()->count(); ++i)
        statuses.push_back(pdu->get_varbind_list()->get_at(i)->get_status());
    EXPECT_EQ(row.statuses, statuses);
}

// With an error, the binding at the index gets the status and the others get 100: status 3 at
// index 2 gives 100, 3, 100. Status 18 is the last one SNMP defines; 19 turns into 100 for the PDU
// and for the indexed binding as well. Index 0 singles out no binding, yet the PDU keeps its 5.
INSTANTIATE_TEST_SUITE_P(
    Statuses, ReaderStatus,
    ::testing::Values(
        StatusRow{"NoError", 0, 0, 0, {0, 0, 0}},
        StatusRow{"BadValueAtTwo", 3, 2, 3, {100, 3, 100}},
        StatusRow{"InconsistentNameAtThree", 18, 3, 18, {100, 100, 18}},
        StatusRow{"BeyondTheSnmpStatuses", 19, 2, 100, {100, 100, 100}},
        StatusRow{"IndexOutsideTheList", 5, 0, 5, {100, 100, 100}}),
    [](const ::testing::TestParamInfo<StatusRow> &row) { return std::string(row.param.label); });

// The maps are static and work on plain numbers, so this test needs neither the library fixture
// nor a PDU. Each pair is the library's number and the expected own one, with -1 for a number that
// has no counterpart.
TEST(ReaderMaps, CommandsVersionsAndLevels) {
    const int commands[][2] = {
        {SNMP_MSG_GET, 0},     {SNMP_MSG_GETNEXT, 1}, {SNMP_MSG_RESPONSE, 2}, {SNMP_MSG_SET, 3},
        {SNMP_MSG_GETBULK, 5}, {SNMP_MSG_INFORM, 6},  {SNMP_MSG_TRAP2, 4},    {SNMP_MSG_REPORT, 8},
        {SNMP_MSG_TRAP, -1},   {0, -1},               {0xA9, -1},
    };
    for (const auto &row : commands)
        EXPECT_EQ(row[1], v3ResponseReader::map_pdu_type(row[0])) << "command " << row[0];
    // The own numbers run on without a gap where the library's don't: its 3 becomes 2, and its 2
    // is not a version here.
    const long versions[][2] = {{0, 0}, {1, 1}, {3, 2}, {2, -1}, {-1, -1}, {128, -1}};
    for (const auto &row : versions)
        EXPECT_EQ(row[1], v3ResponseReader::map_version(row[0])) << "version " << row[0];
    // Levels move down by one, so the library's 1 to 3 become 0 to 2. Level 0 must give -1 by
    // being refused, and 4 must not become 3.
    const int levels[][2] = {{1, 0}, {2, 1}, {3, 2}, {0, -1}, {4, -1}};
    for (const auto &row : levels)
        EXPECT_EQ(row[1], v3ResponseReader::map_security_level(row[0])) << "level " << row[0];
}

TEST_F(ReaderTest, TypeOfTheResponseCommand) {
    // A report is accepted like a response, and without bindings it still leaves an empty list
    // instead of none.
    netsnmp_pdu *report = make_response("192.168.7.9", SNMP_MSG_REPORT);
    ASSERT_EQ(kLurOk, read(report));
    EXPECT_EQ(kPduReport, m_pdu->get_type());
    EXPECT_EQ(4242, m_pdu->get_request_id());
    ASSERT_NE(nullptr, list());
    EXPECT_EQ(0u, list()->count());
}

// ---------------------------------------------------------------------------
// The target.

TEST_F(ReaderTest, TargetTakesTheAgentsAddressAndSecurity) {
    // Starts at the lowest level, so that the 2 expected below can only come from the response,
    // whose library level is 3.
    m_target->set_security_level(0);
    m_target->set_local_port(0);
    netsnmp_pdu *response = make_response("192.168.7.9");
    add_integer(response, ASN_INTEGER, 1);
    ASSERT_EQ(kLurOk, read(response));
    EXPECT_EQ(kSnmpV3, m_target->get_version());
    EXPECT_STREQ("operator", m_target->get_security_name());
    EXPECT_EQ(2, m_target->get_security_level());
    EXPECT_STREQ("printers", m_target->get_context_name());
    // Compared with its length, since the engine id contains a NUL.
    EXPECT_EQ(std::string(kEngineId, kEngineIdLength), lus_test_engine_id(m_target.get()));
    ILurNetworkAddress *address = m_target->get_address();
    ASSERT_NE(nullptr, address);
    EXPECT_STREQ("192.168.7.9", address->get_address());
    EXPECT_EQ(ILurNetworkAddress::kIPv4, address->get_protocol());
    // Port 0: a further request goes to the library's default port.
    EXPECT_EQ(0, address->get_port());
}

TEST_F(ReaderTest, Ipv6SenderAndNoSender) {
    // Both reads use the same target, and the order matters: the second can only show that the
    // address is kept because the first has replaced 10.0.0.1.
    ASSERT_EQ(kLurOk, read(make_response("fe80::5")));
    ASSERT_NE(nullptr, m_target->get_address());
    EXPECT_STREQ("fe80::5", m_target->get_address()->get_address());
    EXPECT_EQ(ILurNetworkAddress::kIPv6, m_target->get_address()->get_protocol());
    EXPECT_EQ(0, m_target->get_address()->get_port());

    // A PDU that was not received leaves the address as it is.
    ASSERT_EQ(kLurOk, read(make_response(nullptr)));
    ASSERT_NE(nullptr, m_target->get_address());
    EXPECT_STREQ("fe80::5", m_target->get_address()->get_address());
}

// The version and level put into the response, the status of the call, and the level the target
// must have afterwards.
struct TargetRow {
    const char *label;
    long version;
    int level;
    ELurStatus status;
    int32_t own_level;
};

class ReaderTarget : public CV3LibraryParamTest<TargetRow> {};

TEST_P(ReaderTarget, VersionAndLevel) {
    const TargetRow &row = GetParam();
    PduPtr pdu(lus_create_pdu());
    UsmTargetPtr target = lus_test_usm_target("10.0.0.1", ILurNetworkAddress::kIPv4, 161);
    // None of these three start values can result from a successful read; 7 lies outside the own
    // levels 0 to 2. Whatever still has its start value was therefore not written.
    target->set_version(kSnmpVersionUnset);
    target->set_security_name("before");
    target->set_security_level(7);
    netsnmp_pdu *response = make_response();
    response->version = row.version;
    response->securityLevel = row.level;
    v3ResponseReader reader;
    EXPECT_EQ(row.status, reader.read_response(response, pdu.get(), target.get()));
    EXPECT_EQ(row.own_level, target->get_security_level());
    // The version is judged before anything is copied, so both the target and the PDU stay as they
    // were.
    if (row.version != SNMP_VERSION_3) {
        // Nothing of a response of another version is taken.
        EXPECT_EQ(kSnmpVersionUnset, target->get_version());
        EXPECT_STREQ("before", target->get_security_name());
        EXPECT_EQ(nullptr, pdu->get_varbind_list());
        return;
    }
    // Name and version are taken before the level is judged.
    EXPECT_EQ(kSnmpV3, target->get_version());
    EXPECT_STREQ("operator", target->get_security_name());
    // The address is taken only after the level was accepted. A read refused for its level
    // therefore leaves the target partly changed: new name and version, but the old level and
    // address.
    if (row.status != kLurOk) {
        EXPECT_STREQ("10.0.0.1", target->get_address()->get_address());
    }
}

// The rows with another version carry a valid level, so the version alone causes their refusal.
// Levels 0 and 4 are the nearest values on either side of the valid range.
INSTANTIATE_TEST_SUITE_P(
    Targets, ReaderTarget,
    ::testing::Values(
        TargetRow{"NoAuthNoPriv", SNMP_VERSION_3, SNMP_SEC_LEVEL_NOAUTH, kLurOk, 0},
        TargetRow{"AuthNoPriv", SNMP_VERSION_3, SNMP_SEC_LEVEL_AUTHNOPRIV, kLurOk, 1},
        TargetRow{"AuthPriv", SNMP_VERSION_3, SNMP_SEC_LEVEL_AUTHPRIV, kLurOk, 2},
        TargetRow{"LevelZero", SNMP_VERSION_3, 0, kLurBadArgument, 7},
        TargetRow{"LevelFour", SNMP_VERSION_3, 4, kLurBadArgument, 7},
        TargetRow{"Version2c", SNMP_VERSION_2c, SNMP_SEC_LEVEL_AUTHPRIV, kLurBadArgument, 7},
        TargetRow{"Version1", SNMP_VERSION_1, SNMP_SEC_LEVEL_AUTHPRIV, kLurBadArgument, 7}),
    [](const ::testing::TestParamInfo<TargetRow> &row) { return std::string(row.param.label); });

TEST_F(ReaderTest, ArgumentsAndCommunityTargets) {
    v3ResponseReader reader;
    // The response is the reader's also when the call is refused.
    EXPECT_EQ(kLurBadArgument, reader.read_response(make_response(), nullptr, m_target.get()));
    EXPECT_EQ(kLurBadArgument, reader.read_response(make_response(), m_pdu.get(), nullptr));
    EXPECT_EQ(kLurBadArgument, reader.read_response(nullptr, m_pdu.get(), m_target.get()));
    // The visit methods are called directly here and must answer null with the same status as
    // read_response does.
    EXPECT_EQ(kLurBadArgument, reader.visit_pdu(nullptr));
    EXPECT_EQ(kLurBadArgument, reader.visit_packet(nullptr));

    // This target is a plain pointer without a smart pointer around it, so the test releases it
    // itself at the end.
    ILusSnmpTarget *community = lus_create_target(kCommunityTarget);
    ASSERT_NE(nullptr, community);
    v3ResponseReader other;
    // A different status from the null cases: the argument is there, but it is a kind of target
    // the reader doesn't fill. The response itself is a complete version 3 one, so only the target
    // can be the reason.
    EXPECT_EQ(kLurNotSupported, other.read_response(make_response(), m_pdu.get(), community));
    community->release();
}

}  // namespace

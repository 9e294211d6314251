// The request builder: peer texts, the targets and PDUs it refuses, the
// library session it opens (on loopback, with a known engine ID, so nothing
// is sent) and the request PDU it builds.
#include "v3RequestBuilder.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "ILusSnmpPacket.h"
#include "LusLogCapture.h"
#include "V3GlueTestUtil.h"

namespace {

const char kEngineId[] = "\x80\x00\x1f\x88\x04zeltest";
// Leaves out the literal's closing NUL, which gives 12 bytes. The length has to travel with the ID
// because its second byte is 0, where strlen would stop after one byte.
const size_t kEngineIdLength = sizeof(kEngineId) - 1;

// ---------------------------------------------------------------------------
// Peer texts.

struct PeerRow {
    const char *label;
    const char *address;   // null: no address
    ILurNetworkAddress::EProtocol protocol;
    uint16_t port;
    // Takes the place of the port when that is 0. With both set, the address's own port wins: 161
    // and 16100 give ":161".
    uint16_t local_port;
    // The size of the buffer handed over, the closing NUL included.
    size_t room;
    ELurStatus status;
    // Null in the rows that expect a failure, where the buffer is not looked at.
    const char *text;
};

class PeerText : public CV3LibraryParamTest<PeerRow> {};

TEST_P(PeerText, NamesProtocolAddressAndPort) {
    const PeerRow &row = GetParam();
    UsmTargetPtr target = lus_test_usm_target(row.address, row.protocol, row.port);
    ASSERT_TRUE(target);
    target->set_local_port(row.local_port);
    // Filled with 'x' rather than zeros, so a text written without its own NUL cannot pass by
    // luck.
    std::vector<char> buffer(row.room, 'x');
    EXPECT_EQ(row.status, v3RequestBuilder::make_peer_text(target.get(), buffer.data(), buffer.size()));
    if (row.status == kLurOk) {
        EXPECT_STREQ(row.text, buffer.data());
    }
}

const ILurNetworkAddress::EProtocol kV4 = ILurNetworkAddress::kIPv4;
const ILurNetworkAddress::EProtocol kV6 = ILurNetworkAddress::kIPv6;
const ILurNetworkAddress::EProtocol kIpx = ILurNetworkAddress::kIPX;

INSTANTIATE_TEST_SUITE_P(
    Texts, PeerText,
    ::testing::Values(
        PeerRow{"Ipv6WithPort", "fe80::1", kV6, 161, 0, 64, kLurOk, "udp6:[fe80::1]:161"},
        PeerRow{"Ipv6ScopeNoPort", "fe80::1%2", kV6, 0, 0, 64, kLurOk, "udp6:[fe80::1%2]"},
        PeerRow{"IpxWithSocket", "00000000:0a0b0c0d0e0f", kIpx, 36879, 0, 64, kLurOk,
                "ipx:00000000:0a0b0c0d0e0f/36879"},
        PeerRow{"IpxNoSocket", "00000000:0a0b0c0d0e0f", kIpx, 0, 0, 64, kLurOk, "ipx:00000000:0a0b0c0d0e0f"},
        PeerRow{"Ipv4Bare", "10.1.2.3", kV4, 0, 0, 64, kLurOk, "10.1.2.3"},
        PeerRow{"Ipv4LocalPortWhenNoPort", "10.1.2.3", kV4, 0, 16100, 64, kLurOk, "10.1.2.3:16100"},
        PeerRow{"Ipv4AddressPortFirst", "10.1.2.3", kV4, 161, 16100, 64, kLurOk, "10.1.2.3:161"},
        PeerRow{"Ipv6LocalPort", "::1", kV6, 0, 1161, 64, kLurOk, "udp6:[::1]:1161"},
        PeerRow{"IpxLocalPort", "00000000:0a0b0c0d0e0f", kIpx, 0, 36879, 64, kLurOk,
                "ipx:00000000:0a0b0c0d0e0f/36879"},
        // The room the builder gives: the address text's length plus 14.
        PeerRow{"Ipv6LongestFits", "fe80::1", kV6, 65535, 0, 7 + 14, kLurOk, "udp6:[fe80::1]:65535"},
        PeerRow{"TooLittleRoom", "10.1.2.3", kV4, 161, 0, 9, kLurNoMemory, nullptr},
        PeerRow{"UnknownProtocol", "10.1.2.3", ILurNetworkAddress::kNoProtocol, 161, 0, 64, kLurBadArgument, nullptr},
        PeerRow{"NoAddress", nullptr, kV4, 0, 0, 64, kLurBadArgument, nullptr}),
    [](const ::testing::TestParamInfo<PeerRow> &row) { return std::string(row.param.label); });

TEST(PeerTextArguments, NullTargetOrBuffer) {
    char buffer[32];
    EXPECT_EQ(kLurBadArgument, v3RequestBuilder::make_peer_text(nullptr, buffer, sizeof(buffer)));
    UsmTargetPtr target = lus_test_usm_target("10.1.2.3", kV4, 161);
    // A size without a buffer is refused too, so the buffer itself has to be checked.
    EXPECT_EQ(kLurBadArgument, v3RequestBuilder::make_peer_text(target.get(), nullptr, 32));
}

// The own levels are one below the library's, which run from 1 to 3, so a level passed on unmapped
// would be a weaker one: own 2, authentication with privacy, would be read as authentication only.
// Numbers outside 0 to 2 give -1, which is no library level.
TEST(SecurityLevelMap, OwnLevelsAsLibraryLevels) {
    EXPECT_EQ(SNMP_SEC_LEVEL_NOAUTH, v3RequestBuilder::map_security_level(0));
    EXPECT_EQ(SNMP_SEC_LEVEL_AUTHNOPRIV, v3RequestBuilder::map_security_level(1));
    EXPECT_EQ(SNMP_SEC_LEVEL_AUTHPRIV, v3RequestBuilder::map_security_level(2));
    EXPECT_EQ(-1, v3RequestBuilder::map_security_level(3));
    EXPECT_EQ(-1, v3RequestBuilder::map_security_level(-1));
}

// ---------------------------------------------------------------------------
// Targets refused before a session is opened.

struct RefusedRow {
    const char *label;
    ELusSnmpVersion version;
    int32_t level;
    int32_t auth;
    int32_t priv;
    ELurStatus status;
};

// Every row spoils one setting of a target that is otherwise complete, so the status can be traced
// to that setting.
class RefusedTarget : public CV3LibraryParamTest<RefusedRow> {};

TEST_P(RefusedTarget, OpensNoSession) {
    const RefusedRow &row = GetParam();
    UsmTargetPtr target = lus_test_usm_target("127.0.0.1", kV4, 16161);
    target->set_version(row.version);
    target->set_security_level(row.level);
    target->set_auth_protocol(row.auth);
    target->set_priv_protocol(row.priv);
    // Both pass phrases and the engine ID are given in every row, so none of the refusals can come
    // from a missing one.
    target->set_auth_pass_phrase("maplesyrup");
    target->set_priv_pass_phrase("maplesyrup");
    target->set_engine_id(reinterpret_cast<const unsigned char *>(kEngineId), kEngineIdLength);
    PduPtr pdu(lus_create_pdu());
    pdu->set_type(kPduGet);
    v3RequestBuilder builder;
    EXPECT_EQ(row.status, builder.build(pdu.get(), target.get()));
    // A refusal leaves nothing half-made behind: neither the handle, the session record nor the
    // request exists.
    EXPECT_EQ(nullptr, builder.session_handle());
    EXPECT_EQ(nullptr, builder.session());
    EXPECT_EQ(nullptr, builder.request_pdu());
}

// The version rows use level 0, which needs no protocol, so only the version can be at fault. A
// protocol number is refused only at a level that uses it: authentication protocol 0 fails at
// level 1, and privacy protocol 3 fails at level 2 although the authentication protocol beside it
// is valid. OpenedSession below has the opposite case, 9 for both at level 0, which is accepted.
INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedTarget,
    ::testing::Values(
        RefusedRow{"Version1", kSnmpV1, 0, 1, 1, kLurBadArgument},
        RefusedRow{"Version2c", kSnmpV2c, 0, 1, 1, kLurBadArgument},
        RefusedRow{"VersionUnset", kSnmpVersionUnset, 0, 1, 1, kLurBadArgument},
        RefusedRow{"LevelAboveAuthPriv", kSnmpV3, 3, 1, 1, kLurBadArgument},
        RefusedRow{"NegativeLevel", kSnmpV3, -1, 1, 1, kLurBadArgument},
        RefusedRow{"AuthProtocolNone", kSnmpV3, 1, 0, 1, kLurBadArgument},
        RefusedRow{"AuthProtocolUnknown", kSnmpV3, 2, 3, 1, kLurBadArgument},
        RefusedRow{"PrivProtocolNone", kSnmpV3, 2, 1, 0, kLurBadArgument},
        RefusedRow{"PrivProtocolUnknown", kSnmpV3, 2, 2, 3, kLurBadArgument}),
    [](const ::testing::TestParamInfo<RefusedRow> &row) { return std::string(row.param.label); });

class BuilderArguments : public CV3LibraryTest {};

TEST_F(BuilderArguments, NullsAndCommunityTargets) {
    UsmTargetPtr target = lus_test_usm_target("127.0.0.1", kV4, 16161);
    PduPtr pdu(lus_create_pdu());
    v3RequestBuilder builder;
    EXPECT_EQ(kLurBadArgument, builder.build(nullptr, target.get()));
    EXPECT_EQ(kLurBadArgument, builder.build(pdu.get(), nullptr));
    // The visit methods can be called directly, without build, so each has to refuse null for
    // itself.
    EXPECT_EQ(kLurBadArgument, builder.visit_usm_target(nullptr));
    EXPECT_EQ(kLurBadArgument, builder.visit_pdu(nullptr));
    EXPECT_EQ(kLurBadArgument, builder.visit_varbind_list(nullptr));
    EXPECT_EQ(kLurBadArgument, builder.visit_varbind(nullptr));
    EXPECT_EQ(kLurBadArgument, builder.visit_packet(nullptr));

    // A packet needs both its target and its PDU.
    ILusSnmpPacket *packet = lus_create_packet();
    ASSERT_NE(nullptr, packet);
    // This release is unique_ptr's: it gives the pointer up without destroying the PDU, unlike
    // ILusPdu's own release. From here on pdu is null, and the packet has a PDU but no target.
    packet->set_pdu(pdu.release());
    EXPECT_EQ(kLurBadArgument, builder.visit_packet(packet));
    packet->release();

    // Community targets never travel through the library.
    ILusSnmpTarget *community = lus_create_target(kCommunityTarget);
    ASSERT_NE(nullptr, community);
    community->set_version(kSnmpV1);
    PduPtr get(lus_create_pdu());
    get->set_type(kPduGet);
    // The status differs from that of an SNMPv1 user-based target, which is a bad argument: here
    // the kind of target is what cannot be served.
    EXPECT_EQ(kLurNotSupported, builder.build(get.get(), community));
    community->release();
    // One builder went through all the calls above, and none of them opened a session.
    EXPECT_EQ(nullptr, builder.session_handle());
}

TEST_F(BuilderArguments, VarbindNeedsNameAndValue) {
    v3RequestBuilder builder;
    ILusVarBind *varbind = lus_create_varbind();
    ASSERT_NE(nullptr, varbind);
    // First with neither name nor value, then with the name alone, so the second refusal can only
    // be due to the missing value.
    EXPECT_EQ(kLurBadArgument, builder.visit_varbind(varbind));
    varbind->set_oid(lus_create_oid_from_text("1.3.6.1.2.1.1.5.0"));
    EXPECT_EQ(kLurBadArgument, builder.visit_varbind(varbind));
    varbind->release();
}

// ---------------------------------------------------------------------------
// Request PDUs, built without a session.

std::string dotted(size_t count)
{
    std::string text = "1.3";
    for (size_t i = 2; i < count; ++i)
        text += "." + std::to_string(i);
    return text;
}

// These tests call visit_pdu directly instead of build, so a request is made without a target or
// an open session.
class RequestPdu : public CV3LibraryTest {
protected:
    // A PDU of the type with one binding of name and value.
    PduPtr one_binding(ELusPduType type, const std::string &name, ILusSnmpValue *value)
    {
        PduPtr pdu(lus_create_pdu());
        pdu->set_type(type);
        ILusOid *oid = lus_create_oid_from_text(name.c_str());
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns a PDU.
        EXPECT_NE(nullptr, oid) << name;
        // Callers that only name an object pass null and get a binding with an SNMP null.
        if (value == nullptr)
            value = lus_create_value(kSmiNull);
        EXPECT_EQ(kLurOk, pdu->add_varbind_back(oid, value));
        return pdu;
    }
};

// The library's OIDs hold at most MAX_OID_LEN, 128, sub-identifiers. The rows take the last length
// that fits, the first that does not and one far beyond.
TEST_F(RequestPdu, OidOfMoreThan128SubidsIsRefusedAndLogged) {
    struct Row {
        size_t subids;
        ELurStatus status;
    } rows[] = {{128, kLurOk}, {129, kLurBadArgument}, {300, kLurBadArgument}};
    for (const Row &row : rows) {
        // A new capture for each row, so that a line logged for one length cannot count for the
        // next.
        CLusLogCapture log;
        v3RequestBuilder builder;
        PduPtr pdu = one_binding(kPduGet, dotted(row.subids), nullptr);
        EXPECT_EQ(row.status, builder.visit_pdu(pdu.get())) << row.subids << " sub-identifiers";
        // Checked in both directions: a refused name must leave a log line and an accepted one
        // must not.
        EXPECT_EQ(row.status != kLurOk, log.contains("snmp_parse_oid(): ")) << row.subids;
        // The request record is there even after a refusal, but without the binding that failed,
        // as the else branch below checks.
        ASSERT_NE(nullptr, builder.request_pdu());
        netsnmp_variable_list *v = builder.request_pdu()->variables;
        if (row.status == kLurOk) {
            ASSERT_NE(nullptr, v);
            EXPECT_EQ(row.subids, v->name_length);
        } else {
            EXPECT_EQ(nullptr, v);
        }
    }
}

// The tag alone must decide: the values are created without any content and are still reported as
// not supported, not as bad arguments.
TEST_F(RequestPdu, ValuesWithoutLibraryFormAreNotSupported) {
    struct Row {
        ELusSmiType tag;
        const char *text;
    } rows[] = {
        {kSmiIpv6Address, nullptr},
        {kSmiUdpAddress, nullptr},
        {kSmiIpxAddress, nullptr},
        {kSmiNoSuchObject, nullptr},
        {kSmiNoSuchInstance, nullptr},
        {kSmiEndOfMibView, nullptr},
    };
    for (const Row &row : rows) {
        v3RequestBuilder builder;
        ILusSnmpValue *value = lus_create_value(row.tag);
        ASSERT_NE(nullptr, value) << row.tag;
        PduPtr pdu = one_binding(kPduSet, "1.3.6.1.2.1.1.5.0", value);
        EXPECT_EQ(kLurNotSupported, builder.visit_pdu(pdu.get())) << "tag " << row.tag;
    }
}

// An own trap becomes SNMP_MSG_TRAP2, the trap form SNMPv3 carries. Types without a command are
// refused before a request is made, so request_pdu stays null and the 0 in their rows is never
// compared.
TEST_F(RequestPdu, CommandFollowsTheOwnType) {
    struct Row {
        ELusPduType type;
        ELurStatus status;
        int command;
    } rows[] = {
        {kPduGet, kLurOk, SNMP_MSG_GET},       {kPduGetNext, kLurOk, SNMP_MSG_GETNEXT},
        {kPduSet, kLurOk, SNMP_MSG_SET},       {kPduTrap, kLurOk, SNMP_MSG_TRAP2},
        {kPduResponse, kLurNotSupported, 0},   {kPduGetBulk, kLurNotSupported, 0},
        {kPduNone, kLurNotSupported, 0},
    };
    for (const Row &row : rows) {
        v3RequestBuilder builder;
        PduPtr pdu(lus_create_pdu());
        pdu->set_type(row.type);
        EXPECT_EQ(row.status, builder.visit_pdu(pdu.get())) << "type " << row.type;
        if (row.status != kLurOk) {
            EXPECT_EQ(nullptr, builder.request_pdu());
            continue;
        }
        ASSERT_NE(nullptr, builder.request_pdu());
        EXPECT_EQ(row.command, builder.request_pdu()->command);
        // A PDU without bindings is accepted and gives a request with no variables.
        EXPECT_EQ(nullptr, builder.request_pdu()->variables);
        // A PDU without a list is given an empty one.
        EXPECT_NE(nullptr, pdu->get_varbind_list());
    }
}

TEST_F(RequestPdu, TakenPduBelongsToTheCaller) {
    v3RequestBuilder builder;
    PduPtr pdu = one_binding(kPduGet, "1.3.6.1.2.1.1.1.0", nullptr);
    ASSERT_EQ(kLurOk, builder.visit_pdu(pdu.get()));
    netsnmp_pdu *held = builder.request_pdu();
    ASSERT_NE(nullptr, held);
    // The taken record is freed by snmp_free_pdu at the end of the test. The builder has to forget
    // it, or the record would have two owners; a second take therefore gives null.
    PduRecordPtr taken(builder.take_request_pdu());
    EXPECT_EQ(held, taken.get());
    EXPECT_EQ(nullptr, builder.request_pdu());
    EXPECT_EQ(nullptr, builder.take_request_pdu());
}

// ---------------------------------------------------------------------------
// Sessions opened on loopback.  The target's engine ID is known, so the
// session is opened without a probe and nothing is sent.

// Master keys of the pass phrase "maplesyrup" (RFC 3414, A.3).
const std::string kMd5Ku("\x9f\xaf\x32\x83\x88\x4e\x92\x83\x4e\xbc\x98\x47\xd8\xed\xd9\x63", 16);
// The byte counts are given because keys are binary: 20 is the length of a SHA-1 digest and 16
// that of an MD5 digest.
const std::string kShaKu("\x9f\xb5\xcc\x03\x81\x49\x7b\x37\x93\x52\x89\x39\xff\x78\x8d\x5d\x79\x14\x52\x11", 20);

// kUnused: a protocol the level does not use (the library fills in its own
// default).
enum EProto { kUnused, kMd5, kSha, kDes, kAes };

// The own numbers are 1 for MD5 and 2 for SHA in auth, and 1 for DES and 2 for AES in priv. The
// fields from library_level on are what the library session must hold.
struct SessionRow {
    const char *label;
    int32_t level;
    int32_t auth;
    int32_t priv;
    const char *auth_pass;
    const char *priv_pass;
    int library_level;
    EProto auth_proto;
    EProto priv_proto;
    const std::string *auth_key;   // null: none made
    const std::string *priv_key;
};

// The four protocol OIDs compared here have 10 sub-identifiers each, so the length is checked
// before the contents. kUnused accepts anything, even a null pointer.
bool is_protocol(const oid *proto, size_t length, EProto which)
{
    const oid *expected = nullptr;
    switch (which) {
    case kUnused:
        return true;
    case kMd5:
        expected = usmHMACMD5AuthProtocol;
        break;
    case kSha:
        expected = usmHMACSHA1AuthProtocol;
        break;
    case kDes:
        expected = usmDESPrivProtocol;
        break;
    case kAes:
        expected = usmAESPrivProtocol;
        break;
    }
    return proto != nullptr && length == 10 && snmp_oid_compare(proto, length, expected, 10) == 0;
}

class OpenedSession : public CV3LibraryParamTest<SessionRow> {};

TEST_P(OpenedSession, CarriesTheTargetsSecurity) {
    const SessionRow &row = GetParam();
    // Checked first so that a library that did not start is reported as such and not as a row of
    // wrong keys.
    ASSERT_EQ(kLurOk, m_start) << "the library needs the platform's cryptography";
    UsmTargetPtr target = lus_test_usm_target("127.0.0.1", kV4, 16161);
    target->set_security_level(row.level);
    target->set_auth_protocol(row.auth);
    target->set_priv_protocol(row.priv);
    target->set_auth_pass_phrase(row.auth_pass);
    target->set_priv_pass_phrase(row.priv_pass);
    target->set_context_name("printers");
    target->set_engine_id(reinterpret_cast<const unsigned char *>(kEngineId), kEngineIdLength);
    PduPtr pdu(lus_create_pdu());
    pdu->set_type(kPduGet);

    v3RequestBuilder builder;
    ASSERT_EQ(kLurOk, builder.build(pdu.get(), target.get()));
    netsnmp_session *s = builder.session();
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(SNMP_VERSION_3, s->version);
    // The peer text as make_peer_text writes it for IPv4, without a prefix.
    EXPECT_STREQ("127.0.0.1:16161", s->peername);
    EXPECT_EQ(2, s->retries);
    // The target counts in milliseconds and the library in microseconds: 1,500 becomes 1,500,000.
    // This value, the 2 retries and the name "operator" come from lus_test_usm_target.
    EXPECT_EQ(1500 * 1000, s->timeout);
    EXPECT_EQ(std::string("operator"), std::string(s->securityName, s->securityNameLen));
    EXPECT_EQ(std::string("printers"), std::string(s->contextName, s->contextNameLen));
    // Compared by length, because the ID contains a zero byte.
    EXPECT_EQ(std::string(kEngineId, kEngineIdLength),
              std::string(reinterpret_cast<const char *>(s->securityEngineID), s->securityEngineIDLen));
    EXPECT_EQ(row.library_level, s->securityLevel);
    EXPECT_TRUE(is_protocol(s->securityAuthProto, s->securityAuthProtoLen, row.auth_proto));
    EXPECT_TRUE(is_protocol(s->securityPrivProto, s->securityPrivProtoLen, row.priv_proto));
    // A key of length 0 gives an empty string, which is what rows with a null key pointer expect.
    const std::string auth_key(reinterpret_cast<const char *>(s->securityAuthKey), s->securityAuthKeyLen);
    const std::string priv_key(reinterpret_cast<const char *>(s->securityPrivKey), s->securityPrivKeyLen);
    EXPECT_EQ(row.auth_key != nullptr ? *row.auth_key : std::string(), auth_key);
    EXPECT_EQ(row.priv_key != nullptr ? *row.priv_key : std::string(), priv_key);
    ASSERT_NE(nullptr, builder.request_pdu());
    EXPECT_EQ(SNMP_MSG_GET, builder.request_pdu()->command);
}

// Own level 1 maps to AUTHNOPRIV, and AuthSha shows that no privacy key is made there although a
// privacy pass phrase is set. PrivShaAes and PrivMd5Aes differ only in the authentication
// protocol, yet their privacy keys differ as well: 20 bytes of SHA-1 against 16 of MD5. An empty
// pass phrase does not fail the build; the session opens and the key's length is 0.
INSTANTIATE_TEST_SUITE_P(
    Levels, OpenedSession,
    ::testing::Values(
        // Protocols and pass phrases beyond the level are not looked at.
        SessionRow{"NoAuthNoPriv", 0, 9, 9, "maplesyrup", "maplesyrup", SNMP_SEC_LEVEL_NOAUTH, kUnused, kUnused, nullptr, nullptr},
        SessionRow{"AuthMd5", 1, 1, 9, "maplesyrup", "maplesyrup", SNMP_SEC_LEVEL_AUTHNOPRIV, kMd5, kUnused, &kMd5Ku, nullptr},
        SessionRow{"AuthSha", 1, 2, 1, "maplesyrup", "maplesyrup", SNMP_SEC_LEVEL_AUTHNOPRIV, kSha, kUnused, &kShaKu, nullptr},
        SessionRow{"PrivMd5Des", 2, 1, 1, "maplesyrup", "maplesyrup", SNMP_SEC_LEVEL_AUTHPRIV, kMd5, kDes, &kMd5Ku, &kMd5Ku},
        // The privacy key is made with the authentication protocol's hash.
        SessionRow{"PrivShaAes", 2, 2, 2, "maplesyrup", "maplesyrup", SNMP_SEC_LEVEL_AUTHPRIV, kSha, kAes, &kShaKu, &kShaKu},
        SessionRow{"PrivMd5Aes", 2, 1, 2, "maplesyrup", "maplesyrup", SNMP_SEC_LEVEL_AUTHPRIV, kMd5, kAes, &kMd5Ku, &kMd5Ku},
        // An empty pass phrase makes no key.
        SessionRow{"EmptyAuthPass", 1, 1, 1, "", "maplesyrup", SNMP_SEC_LEVEL_AUTHNOPRIV, kMd5, kUnused, nullptr, nullptr},
        SessionRow{"EmptyPrivPass", 2, 2, 1, "maplesyrup", "", SNMP_SEC_LEVEL_AUTHPRIV, kSha, kDes, &kShaKu, nullptr}),
    [](const ::testing::TestParamInfo<SessionRow> &row) { return std::string(row.param.label); });

// Its target uses level 0, so these tests need no keys, and a known engine ID, so opening the
// session sends no probe.
class LoopbackSession : public CV3LibraryTest {
protected:
    UsmTargetPtr target()
    {
        UsmTargetPtr t = lus_test_usm_target("127.0.0.1", kV4, 16161);
        t->set_security_level(0);
        t->set_engine_id(reinterpret_cast<const unsigned char *>(kEngineId), kEngineIdLength);
        return t;
    }
};

// -1 means unset in both fields. The time-out must not go through the usual conversion, which
// would make -1,000 microseconds of it; the session gets 1,000,000, one second, and 5 retries.
TEST_F(LoopbackSession, DefaultsForUnsetRetriesAndTimeOut) {
    UsmTargetPtr t = target();
    t->set_retries(-1);
    t->set_timeout(-1);
    PduPtr pdu(lus_create_pdu());
    pdu->set_type(kPduGet);
    v3RequestBuilder builder;
    ASSERT_EQ(kLurOk, builder.build(pdu.get(), t.get()));
    ASSERT_NE(nullptr, builder.session());
    EXPECT_EQ(5, builder.session()->retries);
    EXPECT_EQ(1000000, builder.session()->timeout);
}

TEST_F(LoopbackSession, PeerWithoutTransportIsABadArgument) {
    UsmTargetPtr t = target();
    // The address can be parsed and the target passes the checks before the open, so it is the
    // library's open that fails. The snmp_open() line expected in the log shows that the failure
    // came from there.
    ILurNetworkAddress *any = lur_create_network_address_endpoint("0.0.0.0", kV4, 161);
    t->set_address(any);
    any->destroy();
    PduPtr pdu(lus_create_pdu());
    pdu->set_type(kPduGet);
    CLusLogCapture log;
    v3RequestBuilder builder;
    EXPECT_EQ(kLurBadArgument, builder.build(pdu.get(), t.get()));
    EXPECT_EQ(nullptr, builder.session_handle());
    EXPECT_TRUE(log.contains("snmp_open(): ")) << "no line for the failed open";
}

// A builder made with true takes the session from the target but not the request from the PDU. The
// SET and its binding are left out, and the result is an empty GET without security and without a
// user name, although the target names "operator".
TEST_F(LoopbackSession, ProbeIgnoresTheOwnPdu) {
    UsmTargetPtr t = target();
    PduPtr pdu(lus_create_pdu());
    pdu->set_type(kPduSet);
    pdu->add_varbind_back(lus_create_oid_from_text("1.3.6.1.2.1.1.5.0"), lus_create_value_from_text("x", kSmiOctetString));
    v3RequestBuilder builder(true);
    ASSERT_EQ(kLurOk, builder.build(pdu.get(), t.get()));
    ASSERT_NE(nullptr, builder.session_handle());
    netsnmp_pdu *probe = builder.request_pdu();
    ASSERT_NE(nullptr, probe);
    EXPECT_EQ(SNMP_MSG_GET, probe->command);
    EXPECT_EQ(nullptr, probe->variables);
    EXPECT_EQ(SNMP_SEC_LEVEL_NOAUTH, probe->securityLevel);
    EXPECT_EQ(0u, probe->securityNameLen);
}

// One binding of each syntax the library takes, as the library PDU holds it.
struct SyntaxRow {
    const char *label;
    // A function instead of a value: the rows are built before any test runs, so each test makes
    // its own value after the library has started.
    ILusSnmpValue *(*make)();
    u_char type;
    std::string bytes;      // for string-valued types
    int64_t integer;        // for integer-valued types
    // Both halves as one number, the high word in the upper 32 bits.
    uint64_t counter64;
    std::vector<oid> objid;
};

ILusSnmpValue *make_oid() { return lus_create_oid_from_text("1.3.6.1.4.1.99.7"); }
ILusSnmpValue *make_string() { return lus_create_value_from_text("Zeltrak printer", kSmiOctetString); }
ILusSnmpValue *make_binary()
{
    ILusSnmpValue *v = lus_create_value(kSmiOctetString);
    if (v != nullptr)
        v->set_bytes("a\0b\xff", 4);
    return v;
}
// No bytes are ever set, yet the binding must remain a string of length 0 and not turn into a
// null.
ILusSnmpValue *make_empty_string() { return lus_create_value(kSmiOctetString); }
ILusSnmpValue *make_integer() { return lus_create_int_value(-42, kSmiInteger); }
ILusSnmpValue *make_null() { return lus_create_value(kSmiNull); }
ILusSnmpValue *make_counter32() { return lus_create_uint_value(4000000000u, kSmiCounter32); }
ILusSnmpValue *make_gauge32() { return lus_create_uint_value(77, kSmiGauge32); }
ILusSnmpValue *make_timeticks() { return lus_create_uint_value(123456, kSmiTimeTicks); }
// High word 1 and low word 5, so the value is 4,294,967,296 + 5 = 4,294,967,301.
ILusSnmpValue *make_counter64() { return lus_create_counter64(1, 5); }
ILusSnmpValue *make_ip() { return lus_create_value_from_text("10.1.2.3", kSmiIpAddress); }

class RequestSyntax : public CV3LibraryParamTest<SyntaxRow> {};

TEST_P(RequestSyntax, BecomesTheLibraryBinding) {
    const SyntaxRow &row = GetParam();
    UsmTargetPtr t = lus_test_usm_target("127.0.0.1", kV4, 16161);
    t->set_security_level(0);
    t->set_engine_id(reinterpret_cast<const unsigned char *>(kEngineId), kEngineIdLength);
    PduPtr pdu(lus_create_pdu());
    pdu->set_type(kPduSet);
    ILusSnmpValue *value = row.make();
    ASSERT_NE(nullptr, value);
    ASSERT_EQ(kLurOk, pdu->add_varbind_back(lus_create_oid_from_text("1.3.6.1.2.1.1.5.0"), value));
    // A second binding shows the order is kept.
    ASSERT_EQ(kLurOk, pdu->add_varbind_back(lus_create_oid_from_text("1.3.6.1.2.1.1.6.0"), lus_create_value(kSmiNull)));

    v3RequestBuilder builder;
    // Goes through the whole of build, session included, unlike the RequestPdu tests.
    ASSERT_EQ(kLurOk, builder.build(pdu.get(), t.get()));
    ASSERT_NE(nullptr, builder.session_handle());
    netsnmp_pdu *request = builder.request_pdu();
    ASSERT_NE(nullptr, request);
    EXPECT_EQ(SNMP_MSG_SET, request->command);
    netsnmp_variable_list *v = request->variables;
    ASSERT_NE(nullptr, v);
    const oid name[] = {1, 3, 6, 1, 2, 1, 1, 5, 0};
    EXPECT_EQ(0, snmp_oid_compare(v->name, v->name_length, name, 9));
    EXPECT_EQ(row.type, v->type);
    switch (row.type) {
    case ASN_OCTET_STR:
    case ASN_IPADDRESS:
        EXPECT_EQ(row.bytes, std::string(reinterpret_cast<const char *>(v->val.string), v->val_len));
        break;
    case ASN_INTEGER:
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
        // Only the low 32 bits are compared, so both widths give the same result: in a 32-bit long
        // 4,000,000,000 reads as -294,967,296, and the cast turns it back. -42 becomes
        // 4,294,967,254 on both sides.
        ASSERT_NE(nullptr, v->val.integer);
        // The library keeps a long of the platform's width.
        EXPECT_EQ(static_cast<uint32_t>(row.integer), static_cast<uint32_t>(*v->val.integer));
        break;
    case ASN_COUNTER64:
        ASSERT_NE(nullptr, v->val.counter64);
        // The library keeps the halves apart, so the expected number is split again: the shift
        // gives 1 and the mask gives 5.
        EXPECT_EQ(row.counter64 >> 32, v->val.counter64->high);
        EXPECT_EQ(row.counter64 & 0xffffffffu, v->val.counter64->low);
        break;
    case ASN_OBJECT_ID:
        // val_len counts bytes, not sub-identifiers. The eight of this OID take 64 bytes where an
        // oid has 8, and the division brings back 8.
        EXPECT_EQ(0, snmp_oid_compare(v->val.objid, v->val_len / sizeof(oid), row.objid.data(), row.objid.size()));
        break;
    default:
        // Of the types in the rows only the null comes here, and it has no content.
        EXPECT_EQ(0u, v->val_len);
        break;
    }
    // The null binding added second must also be second here, and the list must end after it.
    ASSERT_NE(nullptr, v->next_variable);
    EXPECT_EQ(ASN_NULL, v->next_variable->type);
    EXPECT_EQ(nullptr, v->next_variable->next_variable);
}

// Each row fills only the field its type is compared by; the others stay empty or 0 and are not
// read. The binary string and the IP address are given with a length, which keeps every byte of
// the first and makes the second four raw bytes instead of dotted text.
INSTANTIATE_TEST_SUITE_P(
    Syntaxes, RequestSyntax,
    ::testing::Values(
        SyntaxRow{"ObjectId", make_oid, ASN_OBJECT_ID, "", 0, 0, {1, 3, 6, 1, 4, 1, 99, 7}},
        SyntaxRow{"OctetString", make_string, ASN_OCTET_STR, "Zeltrak printer", 0, 0, {}},
        // Every byte arrives, also after a NUL.
        SyntaxRow{"OctetStringWithNul", make_binary, ASN_OCTET_STR, std::string("a\0b\xff", 4), 0, 0, {}},
        SyntaxRow{"EmptyOctetString", make_empty_string, ASN_OCTET_STR, "", 0, 0, {}},
        SyntaxRow{"Integer", make_integer, ASN_INTEGER, "", -42, 0, {}},
        SyntaxRow{"Null", make_null, ASN_NULL, "", 0, 0, {}},
        SyntaxRow{"Counter32", make_counter32, ASN_COUNTER, "", 4000000000, 0, {}},
        SyntaxRow{"Gauge32", make_gauge32, ASN_GAUGE, "", 77, 0, {}},
        SyntaxRow{"TimeTicks", make_timeticks, ASN_TIMETICKS, "", 123456, 0, {}},
        SyntaxRow{"Counter64", make_counter64, ASN_COUNTER64, "", 0, (uint64_t(1) << 32) + 5, {}},
        SyntaxRow{"IpAddress", make_ip, ASN_IPADDRESS, std::string("\x0a\x01\x02\x03", 4), 0, 0, {}}),
    [](const ::testing::TestParamInfo<SyntaxRow> &row) { return std::string(row.param.label); });

}  // namespace

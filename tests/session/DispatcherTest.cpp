// Session selection of the dispatcher and its SNMPv3 seam.
#include <gtest/gtest.h>

#include "ILusSnmpPacket.h"
#include "RequestSession.h"
#include "SessionDispatcher.h"
#include "SessionTestUtil.h"

namespace {

// A stand-in SNMPv3 session that answers a recognisable status.
class CFakeV3Session : public ILusSnmpSession {
public:
    // Counts the sessions made by make_fake_v3. It is shared by the whole test program and
    // SelectTest raises it too, so a test that checks it sets it to 0 first.
    static int s_made;
    // The fake is made with new, so destroy may delete it; nothing may use the session afterwards.
    void destroy() override { delete this; }
    // None of the dispatcher's own refusals expected in these tests is kLurSecurityFailure, so
    // seeing it proves that the call reached the fake.
    ELurStatus send_sync(ILusPdu *, ILusSnmpTarget *) override { return kLurSecurityFailure; }
    ELurStatus send_sync(ILusSnmpPacket *) override { return kLurSecurityFailure; }
    ELurStatus send_broad_cast_sync(ILusSnmpPacket *, ILusSnmpPacketList **) override { return kLurSecurityFailure; }
    ELurStatus send_broad_cast_sync(ILusPdu *, ILusSnmpTarget *, ILusSnmpPacketList **) override
    {
        return kLurSecurityFailure;
    }
    virtual ~CFakeV3Session() {}
};
int CFakeV3Session::s_made = 0;

ILusSnmpSession *make_fake_v3(ELurStatus *err)
{
    ++CFakeV3Session::s_made;
    lur_set_status(err, kLurOk);
    return new CFakeV3Session();
}

// Reports its reason through err and returns null; SelectTest expects the dispatcher to hand on
// exactly this status.
ILusSnmpSession *fail_v3(ELurStatus *err)
{
    lur_set_status(err, kLurNoSystemLibrary);
    return nullptr;
}

struct CSelectCase {
    bool usm;
    ELusSnmpVersion version;
    LusV3SessionFactory factory;
    ELurStatus expected;
    bool request_session;   // the RequestSession is chosen
};

class SelectTest : public ::testing::TestWithParam<CSelectCase> {
protected:
    // The registered factory is global state. Left in place, it would make a later user-based
    // request find a session where kLurNotSupported is expected.
    void TearDown() override { lus_register_v3_session_factory(nullptr); }
};

TEST_P(SelectTest, PicksTheSessionOfKindAndVersion)
{
    const CSelectCase &c = GetParam();
    lus_register_v3_session_factory(c.factory);
    CTargetPtr target = c.usm ? lus_test_usm_target(c.version) : lus_test_target("127.0.0.1", 9, 10, 0, 1400, c.version);
    SessionDispatcher *dispatcher = static_cast<SessionDispatcher *>(lus_create_session_dispatcher());
    // Starts as a non-null value that is not dereferenced, so the null check below fails if a
    // refused selection leaves the pointer unwritten.
    ILusSnmpSession *session = reinterpret_cast<ILusSnmpSession *>(1);
    EXPECT_EQ(c.expected, dispatcher->select_session(target.get(), &session));
    if (c.expected != kLurOk) {
        EXPECT_EQ(nullptr, session);
    } else {
        // The cast gives null for CFakeV3Session, so one comparison covers both kinds: true
        // demands a RequestSession, false demands something else.
        EXPECT_EQ(c.request_session, dynamic_cast<RequestSession *>(session) != nullptr);
        ILusSnmpSession *again = nullptr;
        EXPECT_EQ(kLurOk, dispatcher->select_session(target.get(), &again));
        EXPECT_EQ(session, again) << "the session is made once and kept";
    }
    dispatcher->destroy();
}

// A community target goes with SNMPv1 and SNMPv2c, a user-based one with SNMPv3 only. The
// mismatched rows that register make_fake_v3 show that an available factory does not rescue a
// wrong pairing.
INSTANTIATE_TEST_SUITE_P(
    Select, SelectTest,
    ::testing::Values(CSelectCase{false, kSnmpV1, nullptr, kLurOk, true},
                      CSelectCase{false, kSnmpV2c, nullptr, kLurOk, true},
                      CSelectCase{false, kSnmpV3, make_fake_v3, kLurBadArgument, false},
                      CSelectCase{false, kSnmpVersionUnset, nullptr, kLurBadArgument, false},
                      CSelectCase{true, kSnmpV1, make_fake_v3, kLurBadArgument, false},
                      CSelectCase{true, kSnmpV2c, make_fake_v3, kLurBadArgument, false},
                      // No SNMPv3 session linked in: a clear refusal.
                      CSelectCase{true, kSnmpV3, nullptr, kLurNotSupported, false},
                      CSelectCase{true, kSnmpV3, fail_v3, kLurNoSystemLibrary, false},
                      CSelectCase{true, kSnmpV3, make_fake_v3, kLurOk, false}));

TEST(DispatcherTest, ForwardsToTheSelectedSession)
{
    lus_register_v3_session_factory(make_fake_v3);
    CFakeV3Session::s_made = 0;
    ILusSnmpSession *dispatcher = lus_create_session_dispatcher();
    CPduPtr pdu = lus_test_request({"1.3.6.1.2.1.1.2.0"});
    CTargetPtr usm = lus_test_usm_target(kSnmpV3);
    ILusSnmpPacketList *out = nullptr;
    EXPECT_EQ(kLurSecurityFailure, dispatcher->send_sync(pdu.get(), usm.get()));
    EXPECT_EQ(kLurSecurityFailure, dispatcher->send_broad_cast_sync(pdu.get(), usm.get(), &out));
    // Two sends made one session, so the dispatcher kept the first one for the second call.
    EXPECT_EQ(1, CFakeV3Session::s_made);
    dispatcher->destroy();
    // The old dispatcher already holds a session, so the refusal is tested on a new one made after
    // the factory is gone.
    lus_register_v3_session_factory(nullptr);

    // Without the SNMPv3 area nothing is sent and the answer says so.
    dispatcher = lus_create_session_dispatcher();
    EXPECT_EQ(kLurNotSupported, dispatcher->send_sync(pdu.get(), usm.get()));
    dispatcher->destroy();
}

TEST(DispatcherTest, NullArguments)
{
    ELurStatus status = kLurFailed;
    ILusSnmpSession *dispatcher = lus_create_session_dispatcher(&status);
    ASSERT_EQ(kLurOk, status);
    CPduPtr pdu = lus_test_request({"1.3.6.1.2.1.1.2.0"});
    CTargetPtr target = lus_test_target("127.0.0.1", 9, 10, 0);
    ILusSnmpPacketList *out = nullptr;
    EXPECT_EQ(kLurBadArgument, dispatcher->send_sync(nullptr, target.get()));
    EXPECT_EQ(kLurBadArgument, dispatcher->send_sync(pdu.get(), nullptr));
    EXPECT_EQ(kLurBadArgument, dispatcher->send_sync(static_cast<ILusSnmpPacket *>(nullptr)));
    EXPECT_EQ(kLurBadArgument, dispatcher->send_broad_cast_sync(static_cast<ILusSnmpPacket *>(nullptr), &out));
    EXPECT_EQ(kLurBadArgument, dispatcher->send_broad_cast_sync(pdu.get(), target.get(), nullptr));
    EXPECT_EQ(kLurBadArgument, dispatcher->send_broad_cast_sync(nullptr, target.get(), &out));
    ILusSnmpPacket *empty = lus_create_packet();
    EXPECT_EQ(kLurBadArgument, dispatcher->send_sync(empty));   // a packet without target
    // The test still holds the packet after the refused call and gives it back itself.
    empty->release();
    dispatcher->destroy();
}

}  // namespace

// SNMP targets: defaults, the kinds' fields, views, copies and comparison.
#include <gtest/gtest.h>

#include <string.h>
#include <string>
#include "CLurByteString.h"
#include "ILusCommunityTarget.h"
#include "ILusTargetVisitor.h"
#include "ILusUsmTarget.h"

namespace {

// Records which operation accept called.
class CKindVisitor final : public ILusTargetVisitor {
public:
    ELurStatus visit_community_target(ILusCommunityTarget *target) override
    {
        community = target;
        return kLurOk;
    }
    ELurStatus visit_usm_target(ILusUsmTarget *target) override
    {
        usm = target;
        // Differs from the community result on purpose, so a test can see that accept passes on
        // the visitor's return value.
        return kLurFailed;
    }
    // Both start null, so a pointer that is set shows which operation ran.
    ILusCommunityTarget *community = nullptr;
    ILusUsmTarget *usm = nullptr;
};

// Sets each common field except the address to a value that differs from its default, so a copy
// that misses one is caught. expect_common checks the same values; change both together.
void fill_common(ILusSnmpTarget *target)
{
    target->set_version(kSnmpV2c);
    target->set_timeout(1500);
    target->set_retries(3);
    target->set_max_message_size(1472);
    target->set_local_port(5161);
}

void expect_common(const ILusSnmpTarget *target)
{
    EXPECT_EQ(kSnmpV2c, target->get_version());
    EXPECT_EQ(1500, target->get_timeout());
    EXPECT_EQ(3, target->get_retries());
    EXPECT_EQ(1472u, target->get_max_message_size());
    EXPECT_EQ(5161, target->get_local_port());
}

// Makes a user target with all its own fields set; the caller releases it. Level and protocols are
// plain numbers here, chosen to be non-zero so they differ from the defaults.
ILusUsmTarget *make_user(const char *name)
{
    ILusUsmTarget *usm = lus_create_usm_target();
    usm->set_security_name(name);
    usm->set_security_level(2);
    usm->set_auth_protocol(1);
    usm->set_priv_protocol(2);
    usm->set_auth_pass_phrase("authpass1");
    usm->set_priv_pass_phrase("privpass1");
    usm->set_context_name("ctx");
    // Five bytes, the length the clone test expects.
    static const unsigned char engine[] = {0x80, 0x00, 0x1f, 0x88, 0x04};
    usm->set_engine_id(engine, sizeof engine);
    return usm;
}

}  // namespace

TEST(LusSnmpTarget, NewTargetsHaveTheirDefaults)
{
    ILusCommunityTarget *community = lus_create_community_target();
    ILusUsmTarget *usm = lus_create_usm_target();
    ASSERT_NE(nullptr, community);
    ASSERT_NE(nullptr, usm);
    // Both kinds are checked through the base interface, as these defaults are common to them.
    for (ILusSnmpTarget *t : {static_cast<ILusSnmpTarget *>(community), static_cast<ILusSnmpTarget *>(usm)}) {
        EXPECT_EQ(kSnmpVersionUnset, t->get_version());
        EXPECT_EQ(-1, t->get_timeout());
        EXPECT_EQ(0, t->get_retries());
        EXPECT_EQ(0u, t->get_max_message_size());
        EXPECT_EQ(nullptr, t->get_address());
        EXPECT_EQ(0, t->get_local_port());
    }
    EXPECT_EQ(kCommunityTarget, community->get_kind());
    // An unset community is null, whereas the unset strings of a user target are empty. Callers
    // must test for null only in the first case.
    EXPECT_EQ(nullptr, community->get_community());
    EXPECT_EQ(kUsmTarget, usm->get_kind());
    EXPECT_STREQ("", usm->get_security_name());
    EXPECT_EQ(0, usm->get_security_level());
    EXPECT_EQ(0, usm->get_auth_protocol());
    EXPECT_EQ(0, usm->get_priv_protocol());
    EXPECT_STREQ("", usm->get_auth_pass_phrase());
    EXPECT_STREQ("", usm->get_priv_pass_phrase());
    EXPECT_STREQ("", usm->get_context_name());
    EXPECT_EQ(0u, usm->get_engine_id()->length());
    community->release();
    usm->release();
}

// A user target cannot be had from lus_create_target, only from lus_create_usm_target. Refused
// kinds give null together with kLurBadArgument.
TEST(LusSnmpTarget, CreateTargetMakesOnlyCommunityTargets)
{
    ELurStatus status = kLurFailed;
    ILusSnmpTarget *target = lus_create_target(kCommunityTarget, &status);
    ASSERT_NE(nullptr, target);
    EXPECT_EQ(kLurOk, status);
    EXPECT_EQ(kCommunityTarget, target->get_kind());
    target->release();
    // The 7 stands for a number outside the kinds used here, to show that unknown values are
    // refused too.
    for (ELusTargetKind kind : {kUsmTarget, kTargetKindNone, static_cast<ELusTargetKind>(7)}) {
        EXPECT_EQ(nullptr, lus_create_target(kind, &status));
        EXPECT_EQ(kLurBadArgument, status);
    }
}

TEST(LusSnmpTarget, AcceptCallsTheOperationOfTheKind)
{
    CKindVisitor visitor;
    ILusCommunityTarget *community = lus_create_community_target();
    ILusUsmTarget *usm = lus_create_usm_target();
    // Called through the base pointer, so the choice of operation has to come from the object
    // rather than from the static type.
    EXPECT_EQ(kLurOk, static_cast<ILusSnmpTarget *>(community)->accept(&visitor));
    EXPECT_EQ(community, visitor.community);
    EXPECT_EQ(kLurFailed, static_cast<ILusSnmpTarget *>(usm)->accept(&visitor));
    EXPECT_EQ(usm, visitor.usm);
    community->release();
    usm->release();
}

// Asks each kind for each view number and compares the exact pointer. View 0 is the common
// interface, 2 and 3 belong to community targets, 4 and 5 to user targets, and other numbers in
// the table give null.
TEST(LusSnmpTarget, QueryGivesTheViewsOfTheKind)
{
    ILusCommunityTarget *community = lus_create_community_target();
    ILusUsmTarget *usm = lus_create_usm_target();
    const ILusSnmpTarget *c = community;
    const ILusSnmpTarget *u = usm;
    // The expected pointers are stored as void *, each converted from the interface type the view
    // should return, because different interfaces of one object may have different addresses.
    struct {
        int32_t view;
        void *community_view;
        void *usm_view;
    } cases[] = {
        {0, const_cast<ILusSnmpTarget *>(c), const_cast<ILusSnmpTarget *>(u)},
        {2, community, nullptr},
        {3, community, nullptr},
        {4, nullptr, usm},
        {5, nullptr, usm},
        {6, nullptr, nullptr},
        {-1, nullptr, nullptr},
    };
    for (const auto &k : cases) {
        // Starts as a non-null value, so an expected null proves that query wrote to it instead of
        // leaving it alone. It is reset before the second call for the same reason.
        void *out = &out;
        c->query(k.view, &out);
        EXPECT_EQ(k.community_view, out) << "community view " << k.view;
        out = &out;
        u->query(k.view, &out);
        EXPECT_EQ(k.usm_view, out) << "user view " << k.view;
    }
    void *object = nullptr;
    // View 1 is only checked to be non-null, so it stays out of the table of exact pointers.
    c->query(1, &object);
    EXPECT_NE(nullptr, object);
    c->query(0, nullptr);   // nothing happens
    community->release();
    usm->release();
}

// The source text is changed after the call, so the target must hold its own copy.
TEST(LusSnmpTarget, CommunityIsCopiedAndCleared)
{
    ILusCommunityTarget *target = lus_create_community_target();
    char text[] = "public";
    ASSERT_EQ(kLurOk, target->set_community(text));
    text[0] = 'X';
    EXPECT_STREQ("public", target->get_community());
    // The argument is the target's own string, so a setter that freed the old text before copying
    // would read freed memory.
    ASSERT_EQ(kLurOk, target->set_community(target->get_community()));
    EXPECT_STREQ("public", target->get_community());
    fill_common(target);
    // clear removes the community but leaves the common fields, which expect_common confirms.
    target->clear();
    EXPECT_EQ(nullptr, target->get_community());
    expect_common(target);
    EXPECT_EQ(kLurOk, target->set_community(nullptr));
    target->release();
}

// The limit is inclusive: 32 characters are taken and 33 refused. A refused name leaves the
// previous one in place, while null resets it to empty.
TEST(LusSnmpTarget, SecurityNameOfAtMost32Characters)
{
    ILusUsmTarget *usm = lus_create_usm_target();
    std::string name32(32, 'n');
    ASSERT_EQ(kLurOk, usm->set_security_name(name32.c_str()));
    EXPECT_EQ(name32, usm->get_security_name());
    std::string name33(33, 'm');
    EXPECT_EQ(kLurBadArgument, usm->set_security_name(name33.c_str()));
    EXPECT_EQ(name32, usm->get_security_name());
    EXPECT_EQ(kLurOk, usm->set_security_name(nullptr));
    EXPECT_STREQ("", usm->get_security_name());
    // The level is stored as given, with no range check in the setter.
    EXPECT_EQ(kLurOk, usm->set_security_level(7));
    EXPECT_EQ(7, usm->get_security_level());
    // A null pointer gives an empty engine id even though the length says 4, so the length must
    // not be trusted without data.
    usm->set_engine_id(nullptr, 4);
    EXPECT_EQ(0u, usm->get_engine_id()->length());
    usm->release();
}

// Version and retries differ while the communities match, and the targets still compare equal.
// Equality therefore says nothing about the common fields.
TEST(LusSnmpTarget, EqualityComparesOnlyTheFieldsOfTheKind)
{
    ILusCommunityTarget *a = lus_create_community_target();
    ILusCommunityTarget *b = lus_create_community_target();
    EXPECT_TRUE(a->equals(b));   // both without community
    a->set_community("public");
    EXPECT_FALSE(a->equals(b));
    b->set_community("public");
    b->set_version(kSnmpV2c);
    b->set_retries(9);
    EXPECT_TRUE(a->equals(b));
    // Differs only in the case of the last letter, so the comparison is case-sensitive.
    b->set_community("publiC");
    EXPECT_FALSE(a->equals(b));
    EXPECT_FALSE(a->equals(nullptr));

    ILusUsmTarget *u1 = make_user("alice");
    ILusUsmTarget *u2 = make_user("alice");
    u2->set_engine_id(nullptr, 0);   // not part of the comparison
    EXPECT_TRUE(u1->equals(u2));
    // Targets of different kinds are unequal whichever side is asked.
    EXPECT_FALSE(u1->equals(a));
    EXPECT_FALSE(a->equals(u1));
    // The context name does count, unlike the engine id cleared above.
    u2->set_context_name("other");
    EXPECT_FALSE(u1->equals(u2));
    u2->release();
    u1->release();
    b->release();
    a->release();
}

// equals skips the common fields and the engine id, so it cannot prove a complete copy by itself;
// expect_common and the byte comparison cover the rest.
TEST(LusSnmpTarget, ClonesAreCompleteCopies)
{
    ILusUsmTarget *usm = make_user("bob");
    fill_common(usm);
    ELurStatus status = kLurFailed;
    ILusSnmpTarget *copy = usm->clone(&status);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(kLurOk, status);
    expect_common(copy);
    ILusUsmTarget *user = nullptr;
    // View 4 reaches the user fields from the base pointer. The result is another view of the same
    // clone, so only copy is released and user is not used after that.
    copy->query(4, reinterpret_cast<void **>(&user));
    ASSERT_NE(nullptr, user);
    EXPECT_TRUE(user->equals(usm));
    EXPECT_EQ(5u, user->get_engine_id()->length());
    EXPECT_EQ(0, memcmp(usm->get_engine_id()->data(), user->get_engine_id()->data(), 5));
    copy->release();

    ILusCommunityTarget *community = lus_create_community_target();
    community->set_community("c");
    fill_common(community);
    // Reuses the variable for the other kind; the first clone has already been released.
    copy = community->clone(&status);
    ASSERT_NE(nullptr, copy);
    expect_common(copy);
    EXPECT_TRUE(copy->equals(community));
    copy->release();
    community->release();
    usm->release();
}

// The common fields are copied before the kind is checked, so they change even though the call
// fails. The fields of the kind itself stay as they were.
TEST(LusSnmpTarget, CopyFromTheOtherKindTakesTheCommonFieldsFirst)
{
    ILusUsmTarget *usm = make_user("carol");
    fill_common(usm);
    ILusCommunityTarget *community = lus_create_community_target();
    community->set_community("keep");
    EXPECT_EQ(kLurBadArgument, community->copy_from(usm));
    expect_common(community);
    // The community survives, because a user target has none to replace it with.
    EXPECT_STREQ("keep", community->get_community());
    // Null is refused with the same status as a wrong kind.
    EXPECT_EQ(kLurBadArgument, community->copy_from(nullptr));

    // The same rule in the opposite direction, starting from a target with defaults, so the common
    // values can only have come from the community target.
    ILusUsmTarget *other = lus_create_usm_target();
    EXPECT_EQ(kLurBadArgument, other->copy_from(community));
    expect_common(other);
    EXPECT_STREQ("", other->get_security_name());
    other->release();
    community->release();
    usm->release();
}

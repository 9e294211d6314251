// A target keeps its own copy of the peer's network address.
#include <gtest/gtest.h>

#include <string>
#include "ILurNetworkAddress.h"
#include "ILusCommunityTarget.h"
#include "ILusUsmTarget.h"

namespace {

// Makes an IPv4 endpoint that the caller must destroy. The status starts as failed, so a call that
// never sets it is noticed.
ILurNetworkAddress *address(const char *text, uint16_t port)
{
    ELurStatus status = kLurFailed;
    ILurNetworkAddress *a = lur_create_network_address_endpoint(text, ILurNetworkAddress::kIPv4, port, &status);
    EXPECT_EQ(kLurOk, status);
    return a;
}

std::string text_of(const ILurNetworkAddress *a)
{
    return a != nullptr && a->get_address() != nullptr ? a->get_address() : "<none>";
}

}  // namespace

// The original is destroyed before the target is read, so the later checks can only pass on a
// separate copy.
TEST(LusSnmpTargetAddress, KeepsACopyThatOutlivesTheOriginal)
{
    ILusCommunityTarget *target = lus_create_community_target();
    ILurNetworkAddress *given = address("192.0.2.7", 161);
    ASSERT_EQ(kLurOk, target->set_address(given));
    EXPECT_NE(given, target->get_address());
    given->destroy();
    EXPECT_EQ("192.0.2.7", text_of(target->get_address()));
    EXPECT_EQ(161, target->get_address()->get_port());

    // Its own address given back: an equal copy, made before the old goes.
    ASSERT_EQ(kLurOk, target->set_address(target->get_address()));
    EXPECT_EQ("192.0.2.7", text_of(target->get_address()));

    // Null is accepted and removes the address.
    EXPECT_EQ(kLurOk, target->set_address(nullptr));
    EXPECT_EQ(nullptr, target->get_address());
    target->release();
}

// A good address is set first, so the null found afterwards shows that a failed set also drops the
// previous one. The new address has no endpoint and is refused with kLurBadArgument.
TEST(LusSnmpTargetAddress, AddressThatCannotBeClonedLeavesNone)
{
    ILusCommunityTarget *target = lus_create_community_target();
    ILurNetworkAddress *good = address("192.0.2.7", 161);
    target->set_address(good);
    ILurNetworkAddress *empty = lur_create_network_address();
    EXPECT_EQ(kLurBadArgument, target->set_address(empty));
    EXPECT_EQ(nullptr, target->get_address());
    empty->destroy();
    good->destroy();
    target->release();
}

// copy_from between kinds reports an error yet still takes the common fields, so the result alone
// does not mean the target is unchanged.
TEST(LusSnmpTargetAddress, CopiesAndClonesCarryTheAddress)
{
    ILusUsmTarget *usm = lus_create_usm_target();
    ILurNetworkAddress *a = address("198.51.100.1", 1161);
    usm->set_address(a);
    usm->set_version(kSnmpV3);
    ILusCommunityTarget *community = lus_create_community_target();
    community->set_community("keep");
    // The other kind: the common fields, address included, are taken first.
    EXPECT_EQ(kLurBadArgument, community->copy_from(usm));
    EXPECT_EQ("198.51.100.1", text_of(community->get_address()));
    EXPECT_EQ(kSnmpV3, community->get_version());
    // Equal text but different pointers: each target holds its own copy.
    EXPECT_NE(usm->get_address(), community->get_address());

    ILusSnmpTarget *clone = usm->clone();
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ("198.51.100.1", text_of(clone->get_address()));
    EXPECT_EQ(1161, clone->get_address()->get_port());
    // The clone is an object of its own and needs its own release.
    clone->release();
    community->release();
    usm->release();
    a->destroy();
}

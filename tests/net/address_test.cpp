// Network addresses: classification on set_address, storing without it on
// set_endpoint, the "A" to "F" folding, the one-sided port rule of equals,
// cloning, normalising and the family mappings.
#include <gtest/gtest.h>

#include <string>
#include "CLurAutoRelease.h"
#include "ILurNetworkAddress.h"

namespace {

// Exercises a network address object through its interface, along with the factories, the family
// mappings and the address list. Most tests put an address in a known state with set_endpoint,
// which stores text, protocol and port as given apart from letter folding, then call one operation
// and read the three values back. set_address differs in that it classifies the text and can
// refuse it, in which case the old state must survive. Objects handed out by the interface belong
// to the test and have to be destroyed, except for an address given to a list.
typedef ILurNetworkAddress A;

// Owns one address for the length of a test, so that a failed ASSERT, which returns early, still
// destroys it.
struct Address {
    Address() : p(lur_create_network_address()) {}
    ~Address() { p->destroy(); }
    // Turns a null text into "" so that it can be compared as a string. Tests that must tell null
    // from empty ask get_address itself.
    std::string text() const { return p->get_address() != nullptr ? p->get_address() : ""; }
    ILurNetworkAddress *p;
};

// Without a text the two getters differ: the character pointer is null, but the string object
// exists and has length 0.
TEST(NetworkAddress, NewAddressIsEmpty)
{
    Address a;
    EXPECT_EQ(nullptr, a.p->get_address());
    ASSERT_NE(nullptr, a.p->get_address_string());
    EXPECT_EQ(0u, a.p->get_address_string()->length());
    EXPECT_EQ(A::kNoProtocol, a.p->get_protocol());
    EXPECT_EQ(0, a.p->get_port());
}

struct SetAddressCase {
    const char *text;
    // The protocol the address already has when set_address is called; it decides whether a text
    // of another family is accepted.
    A::EProtocol before;
    ELurStatus status;
    const char *stored;   // null: the old text "old" stays
    A::EProtocol after;
};

class SetAddress : public ::testing::TestWithParam<SetAddressCase> {};

TEST_P(SetAddress, ClassifiesAndKeepsThePort)
{
    const SetAddressCase &c = GetParam();
    Address a;
    // The old text and port 161 are there to be found again: the port must survive every case, the
    // text just a refused one.
    ASSERT_EQ(kLurOk, a.p->set_endpoint("old", c.before, 161));
    EXPECT_EQ(c.status, a.p->set_address(c.text));
    EXPECT_EQ(c.stored != nullptr ? c.stored : "old", a.text());
    EXPECT_EQ(c.after, a.p->get_protocol());
    EXPECT_EQ(161, a.p->get_port());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SetAddress,
    ::testing::Values(SetAddressCase{"10.0.0.1", A::kNoProtocol, kLurOk, "10.0.0.1", A::kIPv4},
                      SetAddressCase{"FE80::1", A::kNoProtocol, kLurOk, "fe80::1", A::kIPv6},
                      SetAddressCase{"0000000A:00004C123456", A::kNoProtocol, kLurOk, "0000000a:00004c123456",
                                     A::kIPX},
                      SetAddressCase{"fe80::1", A::kIPv4, kLurBadArgument, nullptr, A::kIPv4},
                      SetAddressCase{"10.0.0.2", A::kIPv4, kLurOk, "10.0.0.2", A::kIPv4}));

TEST(NetworkAddress, SetAddressOfHostNameFailsAndKeepsTheText)
{
    Address a;
    ASSERT_EQ(kLurOk, a.p->set_endpoint("10.0.0.1", A::kIPv4, 0));
    EXPECT_NE(kLurOk, a.p->set_address("printer"));
    EXPECT_EQ("10.0.0.1", a.text());
    EXPECT_EQ(kLurBadArgument, a.p->set_address(nullptr));
}

TEST(NetworkAddress, SetEndpointStoresWithoutClassifying)
{
    Address a;
    EXPECT_EQ(kLurOk, a.p->set_endpoint("printer", A::kIPv4, 161));
    EXPECT_EQ("printer", a.text());
    EXPECT_EQ(A::kIPv4, a.p->get_protocol());
    EXPECT_EQ(161, a.p->get_port());
    // kNoProtocol and port 0 keep what is there; only the text changes.
    EXPECT_EQ(kLurOk, a.p->set_endpoint("ABCDEFGH", A::kNoProtocol, 0));
    // Folding covers the hex letters A to F alone and applies to any text, address or not, so G
    // and H keep their case.
    EXPECT_EQ("abcdefGH", a.text());
    EXPECT_EQ(A::kIPv4, a.p->get_protocol());
    EXPECT_EQ(161, a.p->get_port());
    // An empty text is accepted and removes the stored one, so the getter answers null again, as
    // on a new address. A null text is an error instead.
    EXPECT_EQ(kLurOk, a.p->set_endpoint("", A::kNoProtocol, 0));
    EXPECT_EQ(nullptr, a.p->get_address());
    EXPECT_EQ(kLurBadArgument, a.p->set_endpoint(nullptr, A::kIPv4, 1));
}

// The text handed out is a separate object that the caller must destroy. Protocol and port may be
// passed as null when they are not wanted, but the text pointer is required.
TEST(NetworkAddress, GetEndpointHandsOutACopy)
{
    Address a;
    ASSERT_EQ(kLurOk, a.p->set_endpoint("10.0.0.1", A::kIPv4, 161));
    ILurByteString *text = nullptr;
    A::EProtocol protocol = A::kNoProtocol;
    uint16_t port = 0;
    ASSERT_EQ(kLurOk, a.p->get_endpoint(&text, &protocol, &port));
    CLurAutoRelease<ILurByteString> hold(text);
    EXPECT_NE(a.p->get_address_string(), text);
    EXPECT_TRUE(text->equals("10.0.0.1"));
    EXPECT_EQ(A::kIPv4, protocol);
    EXPECT_EQ(161, port);
    // This overwrites text with a second copy that hold does not cover, hence the destroy by hand.
    EXPECT_EQ(kLurOk, a.p->get_endpoint(&text, nullptr, nullptr));
    text->destroy();
    EXPECT_EQ(kLurBadArgument, a.p->get_endpoint(nullptr, &protocol, &port));
}

// a is the object asked and b the argument. The sides are not interchangeable, because the port
// rule looks at them differently.
struct EqualsCase {
    const char *a_text;
    A::EProtocol a_protocol;
    uint16_t a_port;
    const char *b_text;
    A::EProtocol b_protocol;
    uint16_t b_port;
    bool equal;
};

class Equals : public ::testing::TestWithParam<EqualsCase> {};

TEST_P(Equals, ComparesNormalisedTextsProtocolsAndOneSidedPorts)
{
    const EqualsCase &c = GetParam();
    Address a, b;
    ASSERT_EQ(kLurOk, a.p->set_endpoint(c.a_text, c.a_protocol, c.a_port));
    ASSERT_EQ(kLurOk, b.p->set_endpoint(c.b_text, c.b_protocol, c.b_port));
    EXPECT_EQ(c.equal, a.p->equals(b.p));
}

// Port 0 in the argument matches any port, so 161 against 0 is equal, but 0 against 161 is not. A
// missing protocol has no such leeway. Texts are compared in canonical form, which makes the long
// and short fe80 texts equal; "printer" has no such form and so does not even equal itself.
INSTANTIATE_TEST_SUITE_P(
    Pairs, Equals,
    ::testing::Values(EqualsCase{"10.0.0.1", A::kIPv4, 161, "10.0.0.1", A::kIPv4, 0, true},
                      EqualsCase{"10.0.0.1", A::kIPv4, 0, "10.0.0.1", A::kIPv4, 161, false},
                      EqualsCase{"10.0.0.1", A::kIPv4, 161, "10.0.0.1", A::kIPv4, 162, false},
                      EqualsCase{"10.0.0.1", A::kIPv4, 0, "10.0.0.1", A::kNoProtocol, 0, false},
                      EqualsCase{"fe80:0:0:0:0:0:0:1", A::kIPv6, 0, "FE80::1", A::kIPv6, 0, true},
                      EqualsCase{"printer", A::kIPv4, 0, "printer", A::kIPv4, 0, false}));

TEST(NetworkAddress, EqualsNullIsFalse)
{
    Address a;
    ASSERT_EQ(kLurOk, a.p->set_address("10.0.0.1"));
    EXPECT_FALSE(a.p->equals(nullptr));
}

TEST(NetworkAddress, CloneCopiesEverythingButNotAnEmptyText)
{
    Address a;
    // The zone suffix %4 is part of the text and must come through the clone unchanged.
    ASSERT_EQ(kLurOk, a.p->set_endpoint("fe80::1%4", A::kIPv6, 161));
    ILurNetworkAddress *copy = nullptr;
    ASSERT_EQ(kLurOk, a.p->clone(&copy));
    CLurAutoRelease<ILurNetworkAddress> hold(copy);
    EXPECT_STREQ("fe80::1%4", copy->get_address());
    EXPECT_EQ(A::kIPv6, copy->get_protocol());
    EXPECT_EQ(161, copy->get_port());

    Address empty;
    ILurNetworkAddress *none = nullptr;
    // An address without text cannot be cloned, and the output pointer is still null afterwards,
    // so there is nothing to destroy.
    EXPECT_EQ(kLurBadArgument, empty.p->clone(&none));
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(kLurBadArgument, a.p->clone(nullptr));
}

TEST(NetworkAddress, NormalizeReplacesTheTextWithItsCanonicalForm)
{
    Address a;
    // set_endpoint keeps the long spelling; normalize is what drops the leading zeros and shortens
    // the run of zero groups to "::".
    ASSERT_EQ(kLurOk, a.p->set_endpoint("fe80:0:0:0:0:0:0:0001", A::kIPv6, 0));
    EXPECT_TRUE(a.p->is_valid_address());
    EXPECT_EQ(kLurOk, a.p->normalize());
    EXPECT_EQ("fe80::1", a.text());

    Address bad;
    ASSERT_EQ(kLurOk, bad.p->set_endpoint("printer", A::kIPv4, 0));
    EXPECT_FALSE(bad.p->is_valid_address());
    // A failed normalize must leave the text alone, so a host name can still be read back
    // afterwards.
    EXPECT_NE(kLurOk, bad.p->normalize());
    EXPECT_EQ("printer", bad.text());
    Address empty;
    EXPECT_FALSE(empty.p->is_valid_address());
}

TEST(NetworkAddressFactory, FromStringClassifiesOrFails)
{
    // status starts at the opposite of the expected result in both calls, so the check passes only
    // if the factory writes it.
    ELurStatus status = kLurFailed;
    ILurNetworkAddress *a = lur_create_network_address_from_string("192.168.1.10", 161, &status);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(kLurOk, status);
    EXPECT_EQ(A::kIPv4, a->get_protocol());
    EXPECT_EQ(161, a->get_port());
    a->destroy();

    status = kLurOk;
    EXPECT_EQ(nullptr, lur_create_network_address_from_string("printer", 161, &status));
    EXPECT_NE(kLurOk, status);

    // The endpoint factory does not classify, so a host name can be stored as IPX. Of its letters
    // just E lies between A and F, which gives PRINTeR.
    a = lur_create_network_address_endpoint("PRINTER", A::kIPX, 36879, &status);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(kLurOk, status);
    EXPECT_STREQ("PRINTeR", a->get_address());
    a->destroy();
}

TEST(NetworkAddressFactory, FamilyMappings)
{
    // The family numbers are those of Winsock: AF_INET is 2, AF_IPX is 6 and AF_INET6 is 23. Each
    // pair is checked in both directions.
    struct { uint16_t family; A::EProtocol protocol; } both[] = {
        {2, A::kIPv4}, {6, A::kIPX}, {23, A::kIPv6}};
    for (auto &c : both) {
        EXPECT_EQ(c.protocol, lur_protocol_from_family(c.family));
        EXPECT_EQ(c.family, lur_family_from_protocol(c.protocol));
    }
    // Numbers without a mapping give kNoProtocol one way and 0 the other, not an error status.
    EXPECT_EQ(A::kNoProtocol, lur_protocol_from_family(17));
    EXPECT_EQ(A::kNoProtocol, lur_protocol_from_family(0));
    EXPECT_EQ(0, lur_family_from_protocol(3));
    EXPECT_EQ(0, lur_family_from_protocol(A::kNoProtocol));
}

TEST(NetworkAddressList, OwnsItsAddresses)
{
    ELurStatus status = kLurFailed;
    ILurNetworkAddressList *list = lur_create_network_address_list(&status);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(kLurOk, status);
    // The new address goes straight into the list and the test keeps no pointer to it; destroying
    // it here as well would free it twice.
    EXPECT_EQ(kLurOk, list->add_back(lur_create_network_address()));
    EXPECT_EQ(1u, list->count());
    list->destroy();   // the address goes with it (the sanitizer build checks)
}

}  // namespace

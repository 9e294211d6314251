// The handle's address-form test, which no export calls: the one piece of
// the handle that is tested from inside the library's objects.
#include <gtest/gtest.h>

#include <string>
#include "CTIQHandle.h"

namespace {

// One text with the result expected from get_address_kind: its answer and the kind it leaves in
// the caller's variable.
struct CAddressKindCase {
    const char *name;
    const char *text;
    bool answer;
    int32_t kind;  // -1: not written
};

class AddressKindTest : public ::testing::TestWithParam<CAddressKindCase> {};

TEST_P(AddressKindTest, ClassifiesTheText)
{
    const CAddressKindCase &c = GetParam();
    // Starts at a value that no case expects to be written, so an untouched variable can be told
    // from a written one.
    int32_t kind = -1;
    EXPECT_EQ(c.answer, CTIQHandle::get_address_kind(c.text, &kind));
    // Checked after a refusal as well, because a false answer does not mean that kind was left
    // alone.
    EXPECT_EQ(c.kind, kind);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AddressKindTest,
    ::testing::Values(CAddressKindCase{"IPv4", "192.0.2.10", true, 1},
                      CAddressKindCase{"IPv4Limits", "0.0.0.255", true, 1},
                      CAddressKindCase{"IPv4NumberTooBig", "192.0.2.256", false, 1},
                      CAddressKindCase{"IPv4NegativeNumber", "192.0.-1.10", false, 1},
                      CAddressKindCase{"Ipx", "0000000a:00a0c9123456", true, 2},
                      CAddressKindCase{"IpxUpperCase", "0000000A:00A0C9123456", true, 2},
                      CAddressKindCase{"IpxShortNode", "0000000a:00a0c912", false, -1},
                      CAddressKindCase{"ThreeNumbers", "192.0.2", false, -1},
                      CAddressKindCase{"IPv6", "2001:db8::a", false, -1},
                      CAddressKindCase{"Empty", "", false, -1},
                      CAddressKindCase{"Null", nullptr, false, -1}),
    [](const ::testing::TestParamInfo<CAddressKindCase> &p) { return std::string(p.param.name); });

}  // namespace

// Presentation helpers of the tool: bounded, escaped texts, rounded levels,
// dates and the transport of an address text.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "TiqToolText.h"

namespace {

// Checks the functions that turn raw values into what the tool prints. Quoting, percentages and
// address forms each have a table of cases that drives one parameterised test, while dates and
// status codes have plain tests. A case passes its input as arguments and compares the returned
// value, so the tests share no object and need no order among themselves.
struct QuoteCase {
    const char *name;
    std::string field;  // the field's bytes (its size is field.size())
    std::string quoted;
};

class TiqToolQuote : public testing::TestWithParam<QuoteCase> {};

TEST_P(TiqToolQuote, StaysInsideTheFieldAndEscapes)
{
    const QuoteCase &c = GetParam();
    // The field is copied into storage of exactly its size, so reading one
    // byte past it is a fault that the sanitizer build reports.
    std::unique_ptr<char[]> field(new char[c.field.size()]);
    // No NUL is added after the bytes: for ABCD the storage is 4 bytes long, and the size argument
    // alone tells the function where to stop.
    memcpy(field.get(), c.field.data(), c.field.size());
    EXPECT_EQ(tiqtool_quote(field.get(), c.field.size()), c.quoted);
}

// The lengths are written out because a std::string built from a bare literal ends at its first
// NUL: "Tray 1" with three NULs needs 9. In a new case, count an escape such as \x1b as one byte.
// Control and high bytes come out as two upper-case hex digits, while a quote or backslash just
// gets a backslash in front.
INSTANTIATE_TEST_SUITE_P(
    All, TiqToolQuote,
    testing::Values(QuoteCase{"Plain", std::string("Tray 1\0\0\0", 9), "\"Tray 1\""},
                    QuoteCase{"Empty", std::string("\0\0\0\0", 4), "\"\""},
                    QuoteCase{"FullFieldWithoutNul", std::string("ABCD"), "\"ABCD\""},
                    QuoteCase{"EndsAtFirstNul", std::string("AB\0CD", 5), "\"AB\""},
                    QuoteCase{"QuoteAndBackslash", std::string("a\"b\\c\0", 6), "\"a\\\"b\\\\c\""},
                    QuoteCase{"TerminalEscape", std::string("\x1b[2J\0", 5), "\"\\x1B[2J\""},
                    QuoteCase{"NewlineAndTab", std::string("a\nb\t\0", 5), "\"a\\x0Ab\\x09\""},
                    QuoteCase{"HighBytes", std::string("R\xe9seau \x9b\0", 9), "\"R\\xE9seau \\x9B\""},
                    QuoteCase{"Delete", std::string("\x7f\0", 2), "\"\\x7F\""}),
    [](const testing::TestParamInfo<QuoteCase> &p) { return std::string(p.param.name); });

struct PercentCase {
    int32_t level;
    int32_t max;
    // -1 means that no percentage can be given, because the level is negative or the maximum is 0
    // or less.
    int32_t percent;
};

class TiqToolPercent : public testing::TestWithParam<PercentCase> {};

TEST_P(TiqToolPercent, RoundsWithoutInflating)
{
    EXPECT_EQ(tiqtool_percent(GetParam().level, GetParam().max), GetParam().percent)
        << GetParam().level << " of " << GetParam().max;
}

// 1 of 500 is 0.2 % and gives 0. INT32_MAX / 2 is 1073741823, a hair under half of the maximum:
// rounding gives 50 where cutting off would give 49.
INSTANTIATE_TEST_SUITE_P(All, TiqToolPercent,
                         testing::Values(PercentCase{250, 500, 50}, PercentCase{1, 500, 0},
                                         PercentCase{50, 50, 100},     // a full tray is 100 %, not 101 %
                                         PercentCase{3, 200, 2},       // 1.5 % rounds up
                                         PercentCase{0, 75, 0}, PercentCase{-3, 100, -1},  // some left
                                         PercentCase{-2, 100, -1},                          // unknown
                                         PercentCase{10, 0, -1}, PercentCase{10, -1, -1},
                                         // level * 100 overflows 32 bits
                                         PercentCase{INT32_MAX, INT32_MAX, 100},
                                         PercentCase{INT32_MAX / 2, INT32_MAX, 50}));

TEST(TiqToolText, DateTime)
{
    EXPECT_EQ(tiqtool_date_time(TIQDateTime{2024, 12, 31, 0, 30, 45}), "2024-12-31 00:30:45");
    // The dash needs all six fields to be zero; a single second is enough to bring back the full
    // form, with the zero date padded to its usual width.
    EXPECT_EQ(tiqtool_date_time(TIQDateTime{0, 0, 0, 0, 0, 0}), "-");
    EXPECT_EQ(tiqtool_date_time(TIQDateTime{0, 0, 0, 0, 0, 1}), "0000-00-00 00:00:01");
}

// A known code prints its name and number, whether negative or positive. An unknown one such as -9
// still shows its number, so the report does not lose it.
TEST(TiqToolText, StatusText)
{
    EXPECT_EQ(tiqtool_status_text(-203), "kLurTimeout (-203)");
    EXPECT_EQ(tiqtool_status_text(0), "kLurOk (0)");
    EXPECT_EQ(tiqtool_status_text(3), "kLurHandleNoMemory (3)");
    EXPECT_EQ(tiqtool_status_text(-9), "status -9");
}

struct TransportCase {
    const char *address;
    int32_t transport;
};

class TiqToolTransport : public testing::TestWithParam<TransportCase> {};

TEST_P(TiqToolTransport, FromTheAddressForm)
{
    EXPECT_EQ(tiqtool_address_transport(GetParam().address), GetParam().transport) << GetParam().address;
}

// A text without a colon counts as IPv4, host names included. IPX and IPv6 texts both have colons,
// so IPX is told by its shape, 8 hex digits, a colon and 12 hex digits in either letter case, and
// other texts with a colon fall to IPv6.
INSTANTIATE_TEST_SUITE_P(All, TiqToolTransport,
                         testing::Values(TransportCase{"192.0.2.11", kTIQTransportIPv4},
                                         TransportCase{"printer.example", kTIQTransportIPv4},
                                         TransportCase{"2001:db8::b", kTIQTransportIPv6},
                                         TransportCase{"fe80::1%2", kTIQTransportIPv6},
                                         TransportCase{"0000ab12:00a0c9123456", kTIQTransportIPX},
                                         TransportCase{"0000AB12:00A0C9123456", kTIQTransportIPX},
                                         // one digit short, or not hexadecimal: an IPv6 text
                                         TransportCase{"0000ab12:00a0c912345", kTIQTransportIPv6},
                                         TransportCase{"0000ab1g:00a0c9123456", kTIQTransportIPv6}));

}  // namespace

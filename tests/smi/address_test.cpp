// The address syntaxes: fixed sizes, texts and their parsers, the 32-bit and
// port views, and the refusal of wrong byte counts.
#include <gtest/gtest.h>

#include <string>

#include "SmiTestUtil.h"

namespace {

// Drives the four address syntaxes through the common value interface, checking new values, text
// parsing, number and port access, and the byte counts they accept. The raw bytes are compared as
// hex next to the text form, so a fault in parsing can be told from one in formatting. The table
// tests make a fresh value for a row, which keeps one row's outcome out of the next.
std::string hex_of(const ILusSnmpValue *value)
{
    static const char digits[] = "0123456789abcdef";
    std::string bytes = bytes_of(value), out;
    // The loop variable is unsigned so that a byte above 0x7f gives an index from 0 to 15. The
    // high half comes first: 0xc0 becomes "c0".
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

TEST(AddressValue, NewValuesHoldTheirSizeInZeros)
{
    const struct {
        ELusSmiType tag;
        size_t size;
        const char *text;
    } cases[] = {
        {kSmiIpAddress, 4, "0.0.0.0"},
        {kSmiIpv6Address, 16, "0:0:0:0:0:0:0:0"},
        {kSmiUdpAddress, 6, "0.0.0.0/0"},
        {kSmiIpxAddress, 12, "00000000:000000000000/0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        ValuePtr value = make_value(c.tag);
        EXPECT_EQ(value->get_length(), c.size);
        // The expected string is built with a count, because a literal of zero bytes would end at
        // its first one.
        EXPECT_EQ(bytes_of(value.get()), std::string(c.size, '\0'));
        EXPECT_EQ(text_of(value.get()), c.text);
        // clear zeroes the bytes and keeps the size.
        value->set_bytes(std::string(c.size, '\x7f').data(), c.size);
        value->clear();
        EXPECT_EQ(bytes_of(value.get()), std::string(c.size, '\0'));
        // The clone is a separate object with its own holder. It is made from a cleared value, so
        // it shows that the size is carried over even when the bytes are all zero.
        ValuePtr copy(value->clone(nullptr));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->get_length(), c.size);
    }
}

// One row of the parser table. The starting text puts known bytes into the value, so that after a
// refusal the hex column shows which bytes the parser had already replaced.
struct ParseCase {
    ELusSmiType tag;
    const char *before;     // text set first (null: a new value)
    const char *input;
    ELurStatus status;
    const char *hex;        // the bytes afterwards
    const char *text;       // the text afterwards (null: not checked)
};

TEST(AddressValue, ParseTexts)
{
    // The rows follow scanf rules for the formats quoted above them. Blanks are skipped before a
    // number but not before a literal dot, so " 1. 2." is read while "1 .2" is refused. Text after
    // the last number is ignored. An IPv6 part keeps its lower 16 bits, 12345 becoming 2345,
    // whereas an IPX port of 10000 is refused after the ten bytes before it are stored.
    const ParseCase cases[] = {
        // IpAddress "%d.%d.%d.%d"
        {kSmiIpAddress, nullptr, "192.0.2.1", kLurOk, "c0000201", "192.0.2.1"},
        {kSmiIpAddress, nullptr, "10.0.0.1 and more words", kLurOk, "0a000001", "10.0.0.1"},
        {kSmiIpAddress, nullptr, " 1. 2.\t3. 4", kLurOk, "01020304", nullptr},
        {kSmiIpAddress, nullptr, "+1.2.3.4", kLurOk, "01020304", nullptr},
        {kSmiIpAddress, "9.9.9.9", "1.2.3.256", kLurBadArgument, "01020309", nullptr},
        {kSmiIpAddress, "9.9.9.9", "1.-2.3.4", kLurBadArgument, "01090909", nullptr},
        {kSmiIpAddress, "9.9.9.9", "1.2.3.99999999999", kLurBadArgument, "01020309", nullptr},
        {kSmiIpAddress, "9.9.9.9", "1.2.3", kLurBadArgument, "09090909", nullptr},
        {kSmiIpAddress, "9.9.9.9", "1 .2.3.4", kLurBadArgument, "09090909", nullptr},
        {kSmiIpAddress, "9.9.9.9", "", kLurBadArgument, "09090909", nullptr},
        {kSmiIpAddress, "9.9.9.9", "a.b.c.d", kLurBadArgument, "09090909", nullptr},
        // IPv6 "%x:%x:%x:%x:%x:%x:%x:%x"
        {kSmiIpv6Address, nullptr, "fe80:0:0:0:0:0:0:1", kLurOk,
         "fe800000000000000000000000000001", "fe80:0:0:0:0:0:0:1"},
        {kSmiIpv6Address, nullptr, "2001:DB8:0:0:0:0:0:AbC", kLurOk,
         "20010db8000000000000000000000abc", "2001:db8:0:0:0:0:0:abc"},
        {kSmiIpv6Address, nullptr, "12345:0:0:0:0:0:0:0x1", kLurOk,   // lower 16 bits, 0x prefix
         "23450000000000000000000000000001", nullptr},
        {kSmiIpv6Address, nullptr, "::1", kLurBadArgument, "00000000000000000000000000000000", nullptr},
        {kSmiIpv6Address, nullptr, "1:2:3:4:5:6:7", kLurBadArgument, "00000000000000000000000000000000", nullptr},
        // IPv4 with port "%d.%d.%d.%d/%d"
        {kSmiUdpAddress, nullptr, "192.0.2.1/161", kLurOk, "c000020100a1", "192.0.2.1/161"},
        {kSmiUdpAddress, nullptr, "192.0.2.1/65535", kLurOk, "c0000201ffff", "192.0.2.1/65535"},
        {kSmiUdpAddress, "9.9.9.9/7", "192.0.2.1/70000", kLurBadArgument, "c00002010007", nullptr},
        {kSmiUdpAddress, "9.9.9.9/7", "192.0.2.1/-1", kLurBadArgument, "c00002010007", nullptr},
        {kSmiUdpAddress, "9.9.9.9/7", "192.0.2.1", kLurBadArgument, "090909090007", nullptr},
        {kSmiUdpAddress, "9.9.9.9/7", "300.0.2.1/161", kLurBadArgument, "090909090007", nullptr},
        // IPX "%2x%2x%2x%2x:%2x%2x%2x%2x%2x%2x/%x"
        {kSmiIpxAddress, nullptr, "0a0B0c0d:010203040506/900f", kLurOk,
         "0a0b0c0d010203040506900f", "0a0b0c0d:010203040506/900f"},
        {kSmiIpxAddress, nullptr, "1 2 3 4:5 6 7 8 9 a/1", kLurOk,
         "0102030405060708090a0001", "01020304:05060708090a/1"},
        {kSmiIpxAddress, nullptr, "00000001:000000000001/10000", kLurBadArgument,
         "000000010000000000010000", nullptr},
        {kSmiIpxAddress, nullptr, "00000001-000000000001/1", kLurBadArgument,
         "000000000000000000000000", nullptr},
        {kSmiIpxAddress, nullptr, "00000001:000000000001", kLurBadArgument,
         "000000000000000000000000", nullptr},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(std::string(c.input) + " as " + std::to_string(c.tag));
        ValuePtr value = make_value(c.tag);
        if (c.before != nullptr) {
            // A starting text that did not parse would make the expected bytes meaningless, so the
            // test stops here.
            ASSERT_EQ(value->set_text(c.before), kLurOk);
        }
        EXPECT_EQ(value->set_text(c.input), c.status);
        // Checked for refused texts as well, since the bytes left behind are part of what the
        // table fixes.
        EXPECT_EQ(hex_of(value.get()), c.hex);
        if (c.text != nullptr) {
            EXPECT_EQ(text_of(value.get()), c.text);
        }
    }
}

// The number view covers the four IPv4 bytes, most significant first, and the port view covers the
// last two bytes in the same order. A syntax without such a part answers kLurNotSupported.
TEST(AddressValue, NumberAndPortViews)
{
    ValuePtr ip = make_value(kSmiIpAddress);
    // 0xC0000201 splits into c0, 00, 02 and 01, which is 192.0.2.1.
    ASSERT_EQ(ip->set_uint(0xC0000201u), kLurOk);
    EXPECT_EQ(text_of(ip.get()), "192.0.2.1");
    ELurStatus status = kLurFailed;
    EXPECT_EQ(ip->get_uint(&status), 0xC0000201u);
    EXPECT_EQ(status, kLurOk);

    ValuePtr udp = make_value(kSmiUdpAddress);
    ASSERT_EQ(udp->set_text("10.1.1.1/161"), kLurOk);
    ASSERT_EQ(udp->set_uint(0xC0000201u), kLurOk);   // the port stays
    EXPECT_EQ(text_of(udp.get()), "192.0.2.1/161");
    EXPECT_EQ(udp->get_port(&status), 161);
    EXPECT_EQ(status, kLurOk);
    // Setting the port must leave the address bytes alone: c0000201 stays in front and abcd
    // follows.
    ASSERT_EQ(udp->set_port(0xABCD), kLurOk);
    EXPECT_EQ(hex_of(udp.get()), "c0000201abcd");
    EXPECT_EQ(udp->get_uint(nullptr), 0xC0000201u);

    ValuePtr ipx = make_value(kSmiIpxAddress);
    // 36879 is 0x900f, and the text form shows an IPX port in hex, unlike the decimal port of the
    // IPv4 form.
    ASSERT_EQ(ipx->set_port(36879), kLurOk);
    EXPECT_EQ(text_of(ipx.get()), "00000000:000000000000/900f");
    EXPECT_EQ(ipx->get_port(nullptr), 36879);

    ValuePtr v6 = make_value(kSmiIpv6Address);
    EXPECT_EQ(v6->get_uint(&status), 0xFFFFFFFFu);
    EXPECT_EQ(status, kLurNotSupported);
    EXPECT_EQ(v6->set_uint(1), kLurNotSupported);
    EXPECT_EQ(v6->set_port(1), kLurNotSupported);
    EXPECT_EQ(ip->set_port(1), kLurNotSupported);
}

// A wrong byte count must be refused without touching the value. The bytes set first are 0x11 and
// the refused ones 0x22, so a partial write would show in the final comparison.
TEST(AddressValue, SetBytesNeedsTheExactSize)
{
    const struct {
        ELusSmiType tag;
        size_t size;
    } cases[] = {{kSmiIpAddress, 4}, {kSmiIpv6Address, 16}, {kSmiUdpAddress, 6}, {kSmiIpxAddress, 12}};
    // 32 bytes are more than the largest size in the table, 16, so one buffer serves all rows.
    const std::string source(32, '\x11');
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        ValuePtr value = make_value(c.tag);
        ASSERT_EQ(value->set_bytes(source.data(), c.size), kLurOk);
        EXPECT_EQ(bytes_of(value.get()), source.substr(0, c.size));
        // Zero, one short and one over are tried for each size, with 3 as a fixed extra. For the
        // IPv4 address 3 is also the one-short case, so it simply runs twice.
        for (size_t wrong : {size_t(0), c.size - 1, c.size + 1, size_t(3)}) {
            if (wrong == c.size)
                continue;
            // The largest wrong length is 16 + 1 = 17, so the literal must be at least that long
            // to be read within its bounds.
            EXPECT_EQ(value->set_bytes("\x22\x22\x22\x22\x22\x22\x22\x22\x22\x22\x22\x22\x22\x22\x22\x22\x22",
                                       wrong),
                      kLurBadArgument);
        }
        // A null pointer with the right size is refused as well, instead of
        // leaving a value that claims its size but holds no bytes.
        EXPECT_EQ(value->set_bytes(nullptr, c.size), kLurBadArgument);
        EXPECT_EQ(value->get_length(), c.size);
        EXPECT_EQ(bytes_of(value.get()), source.substr(0, c.size));
    }
}

// Both values are new, so the four address bytes are equal and the refusal comes from the
// differing tags. Assigning is refused in both directions, from the longer to the shorter and
// back.
TEST(AddressValue, IpAddressAndUdpAddressNeverMix)
{
    ValuePtr ip = make_value(kSmiIpAddress);
    ValuePtr udp = make_value(kSmiUdpAddress);
    EXPECT_FALSE(ip->equals(udp.get()));
    EXPECT_EQ(ip->assign(udp.get()), kLurBadArgument);
    EXPECT_EQ(udp->assign(ip.get()), kLurBadArgument);
}

} // namespace

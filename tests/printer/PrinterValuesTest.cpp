// The values reader that printer tests use to take their expected values
// from a printer profile.
#include "LurPrinterValues.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using lur_test::PrinterValue;
using lur_test::PrinterValues;

namespace {

// The rows are deliberately awkward: instances 10, 2 and 1 come in reverse order, column 130
// begins with the same text as column 13, one octet string is empty, another ends in a zero byte,
// and one line ends in \r\n.
const char kSample[] =
    "# comment\n"
    "1.3.6.1.2.1.43.8.2.1.13.1.10 octet_str ro 5472617920313000\n"
    "1.3.6.1.2.1.43.8.2.1.13.1.2 octet_str ro 547261792032\n"
    "1.3.6.1.2.1.43.8.2.1.13.1.1 octet_str ro -\n"
    "1.3.6.1.2.1.43.8.2.1.130.1.1 integer ro 7\n"
    "1.3.6.1.2.1.43.8.2.1.2.1.1 integer ro -3\n"
    "1.3.6.1.4.1.253.8.59.16.1.1.6.101.1.65 gauge ro 4294967295\n"
    "1.3.6.1.4.1.253.8.76.3.2.1.1.101.1.65 integer rw 0\r\n"
    "1.3.6.1.2.1.25.3.2.1.2.1 object_id ro 1.3.6.1.2.1.25.3.1.5\n";

// ASSERT macros need a function returning void, so a parse failure is only recorded here. The
// reader is then empty, and a caller that needs rows must check for them.
PrinterValues sample() {
  PrinterValues v;
  std::istringstream in(kSample);
  std::string error;
  EXPECT_TRUE(v.parse(in, &error)) << error;
  return v;
}

TEST(PrinterValues, DecodesEveryKindOfValue) {
  PrinterValues v = sample();
  ASSERT_EQ(v.size(), 8u);
  // The length 8 is given because a plain literal would stop at the zero byte and lose the last
  // octet.
  EXPECT_EQ(v.text("1.3.6.1.2.1.43.8.2.1.13.1.10"), std::string("Tray 10\0", 8));
  // The fallback "absent" tells an object with an empty value from one that is missing.
  EXPECT_EQ(v.text("1.3.6.1.2.1.43.8.2.1.13.1.1", "absent"), "");
  EXPECT_EQ(v.number("1.3.6.1.2.1.43.8.2.1.2.1.1"), -3);
  EXPECT_EQ(v.number("1.3.6.1.4.1.253.8.59.16.1.1.6.101.1.65"), 4294967295LL);
  const PrinterValue* cancel = v.find("1.3.6.1.4.1.253.8.76.3.2.1.1.101.1.65");
  ASSERT_NE(cancel, nullptr);
  // This is the \r\n line: were the \r kept, the value would be "0\r" and the whole parse would
  // fail.
  EXPECT_TRUE(cancel->writable);
  EXPECT_EQ(v.find("1.3.6.1.2.1.25.3.2.1.2.1")->oidValue, "1.3.6.1.2.1.25.3.1.5");
  EXPECT_EQ(v.find("1.3.6.1.2.1.25.3.2.1.2.2"), nullptr);
  EXPECT_EQ(v.number("1.3.6.1.2.1.25.3.2.1.2.2", -9), -9);
}

TEST(PrinterValues, ColumnRowsAreInWalkOrderAndStayInsideTheColumn) {
  PrinterValues v = sample();
  const std::string column = "1.3.6.1.2.1.43.8.2.1.13";
  auto rows = v.column(column);
  ASSERT_EQ(rows.size(), 3u);  // not the rows of column 130
  EXPECT_EQ(PrinterValues::instance(*rows[0], column), "1.1");
  EXPECT_EQ(PrinterValues::instance(*rows[1], column), "1.2");
  // Numeric order puts 10 after 2; plain text order would put 1.10 before 1.2.
  EXPECT_EQ(PrinterValues::instance(*rows[2], column), "1.10");
  // Column 1 is a text prefix of 13, but the dot added before comparing keeps them apart.
  EXPECT_EQ(PrinterValues::instance(*rows[0], "1.3.6.1.2.1.43.8.2.1.1"), "");
  EXPECT_TRUE(v.column("1.3.6.1.2.1.43.8.2.1.3").empty());
}

TEST(PrinterValues, OidsCompareBySubIdentifier) {
  struct Case { const char* a; const char* b; int expected; };
  const Case cases[] = {
      {"1.3.6.1", "1.3.6.1", 0},   {"1.3.6.2", "1.3.6.10", -1}, {"1.3.6.10", "1.3.6.2", 1},
      {"1.3.6", "1.3.6.0", -1},    {"1.3.7", "1.3.6.9", 1},     {"4294967295", "4294967294", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lur_test::lur_compare_oids(c.a, c.b), c.expected) << c.a << " vs " << c.b;
  }
}

TEST(PrinterValues, MalformedLinesAreRefusedWithTheirLineNumber) {
  // Each line breaks a rule of its own. The double space, for example, yields an empty field and
  // so five fields instead of four, and 2147483648 is one above the integer limit.
  const char* const lines[] = {
      "1.3.6.1 integer ro",          "1.3.6.1 integer xx 1",       "1.3.6.1 hex_str ro 00",
      "1.3.6.1 octet_str ro 0",      "1.3.6.1 octet_str ro 0G",    "1.3.6.1 integer ro 1 2",
      "1.3.6.1  integer ro 1",       "1.3..6 integer ro 1",        "1.3.6.1 integer ro 2147483648",
      "1.3.6.1 counter ro -1",       "1.3.6.1 integer ro 12x",     "1.3.6.1 object_id ro 1.x",
  };
  for (const char* line : lines) {
    PrinterValues v;
    std::istringstream in(std::string("# head\n1.3.6.1.2 integer ro 1\n") + line + "\n");
    std::string error;
    EXPECT_FALSE(v.parse(in, &error)) << line;
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
    EXPECT_EQ(v.size(), 0u);
  }
}

// Neither the first nor the last value wins; a repeated OID fails the whole parse.
TEST(PrinterValues, AnObjectListedTwiceIsRefused) {
  PrinterValues v;
  std::istringstream in("1.3.6.1 integer ro 1\n1.3.6.1 integer ro 2\n");
  std::string error;
  EXPECT_FALSE(v.parse(in, &error));
  EXPECT_EQ(error, "line 2: 1.3.6.1 integer ro 2");
}

class GeneratedValues : public ::testing::TestWithParam<const char*> {};

// The files the build generates from the shipped profiles load, and carry the
// identity and a device table of the printer.
TEST_P(GeneratedValues, LoadWithIdentityAndDeviceTable) {
  PrinterValues v;
  std::string error;
  ASSERT_TRUE(v.load(std::string(LUR_PRINTER_VALUES_DIR) + "/" + GetParam() + ".values", &error))
      << error;
  const PrinterValue* sysObjectId = v.find("1.3.6.1.2.1.1.2.0");
  ASSERT_NE(sysObjectId, nullptr);
  EXPECT_EQ(sysObjectId->type, "object_id");
  // An absent object gives the empty fallback, so this fails for a missing value as well as an
  // empty one.
  EXPECT_FALSE(v.text("1.3.6.1.2.1.1.5.0").empty());
  EXPECT_FALSE(v.column("1.3.6.1.2.1.25.3.2.1.3").empty());
}

// Each name is also the file name without .values, so a profile added here needs its generated
// file in the same directory.
INSTANTIATE_TEST_SUITE_P(Profiles, GeneratedValues, ::testing::Values("varnel2600", "varnel3000"));

}  // namespace

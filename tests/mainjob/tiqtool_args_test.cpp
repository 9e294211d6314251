// The tool's command line: accepted forms and the ones refused.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "TIQ.h"
#include "TiqToolArgs.h"

namespace {

// Runs command lines through tiqtool_parse_args and checks its three results: run, help and error.
// The helper parse puts a program name in front of the given arguments, so a test lists just what
// a user would type and then reads the options and the error text. Two tests check the fields
// after an accepted line, one table maps the SNMP version texts, and another pairs refused lines
// with words that the error must contain. The tests stop at the parsed options and do not act on
// them.
ETiqToolArgs parse(std::vector<const char *> args, TiqToolOptions *options, std::string *error)
{
    // args is a copy, so the insert leaves the caller's list as it was, such as the const one
    // inside a RefusedCase. No null pointer closes the list, so the parser has just the count to
    // go by: 2 for a lone --find.
    args.insert(args.begin(), "tiqtool");
    return tiqtool_parse_args(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(TiqToolArgs, DefaultsWithFindOnly)
{
    TiqToolOptions options;
    std::string error;
    ASSERT_EQ(parse({"--find"}, &options, &error), kTiqToolArgsRun) << error;
    EXPECT_TRUE(options.find);
    EXPECT_EQ(options.address, "");
    EXPECT_EQ(options.library, "zeltrak5.dll");
    EXPECT_EQ(options.community, "public");
    EXPECT_EQ(options.timeoutMs, 1000u);
    EXPECT_EQ(options.retries, 1u);
    EXPECT_EQ(options.snmpVersion, TIQ_SNMP_V1);
    EXPECT_EQ(options.modelOid, "1.3.6.1.4.1.119.1.40.297.93.1.38.19.3");
}

TEST(TiqToolArgs, EveryOption)
{
    TiqToolOptions options;
    std::string error;
    // Each value differs from its default, so an option that was read but not stored would show
    // below. Retries 0 is a valid value, not a missing one, and the closing --find shows that
    // --library takes just one argument.
    ASSERT_EQ(parse({"--address", "2001:db8::b", "--community", "private", "--timeout", "250", "--retries", "0",
                     "--snmp-version", "3", "--model-oid", "1.3.6.1.4.1.99", "--library", "./other.dll", "--find"},
                    &options, &error),
              kTiqToolArgsRun)
        << error;
    EXPECT_TRUE(options.find);
    EXPECT_EQ(options.address, "2001:db8::b");
    EXPECT_EQ(options.community, "private");
    EXPECT_EQ(options.timeoutMs, 250u);
    EXPECT_EQ(options.retries, 0u);
    EXPECT_EQ(options.snmpVersion, TIQ_SNMP_V3);
    EXPECT_EQ(options.modelOid, "1.3.6.1.4.1.99");
    EXPECT_EQ(options.library, "./other.dll");
}

struct VersionCase {
    const char *text;
    int32_t version;
};

class TiqToolArgsVersion : public testing::TestWithParam<VersionCase> {};

TEST_P(TiqToolArgsVersion, MapsToTheInterfaceCode)
{
    TiqToolOptions options;
    std::string error;
    // --find gives the run something to do; a line of settings alone is refused.
    ASSERT_EQ(parse({"--find", "--snmp-version", GetParam().text}, &options, &error), kTiqToolArgsRun) << error;
    EXPECT_EQ(options.snmpVersion, GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(All, TiqToolArgsVersion,
                         testing::Values(VersionCase{"1", TIQ_SNMP_V1}, VersionCase{"2c", TIQ_SNMP_V2C},
                                         VersionCase{"3", TIQ_SNMP_V3}));

struct RefusedCase {
    // Becomes the test's name, so it must be unique and made of letters, digits or underscores.
    const char *name;
    std::vector<const char *> args;
    const char *message;  // part of the error text
};

class TiqToolArgsRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(TiqToolArgsRefused, SaysWhy)
{
    TiqToolOptions options;
    std::string error;
    EXPECT_EQ(parse(GetParam().args, &options, &error), kTiqToolArgsError);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The cases below keep c_str() pointers, so these strings must outlive the tests; a pointer into a
// temporary would dangle.
const std::string kLongCommunity(256, 'c');
const std::string kLongAddress(64, '1');

// A number must be read to its end and be in range: 10s has a tail, and the twenty nines exceed
// even 64 bits, where a conversion that wraps could land on an accepted value. Version 2 is
// refused although 2c is accepted.
INSTANTIATE_TEST_SUITE_P(
    All, TiqToolArgsRefused,
    testing::Values(
        // Nothing asked: the tool must not broadcast on its own.
        RefusedCase{"NothingToDo", {}, "nothing to do"},
        RefusedCase{"OnlySettings", {"--community", "x"}, "nothing to do"},
        RefusedCase{"UnknownArgument", {"--find", "--fast"}, "unknown argument --fast"},
        RefusedCase{"MissingValue", {"--find", "--timeout"}, "--timeout needs a value"},
        RefusedCase{"TimeoutZero", {"--find", "--timeout", "0"}, "--timeout"},
        RefusedCase{"TimeoutTooLong", {"--find", "--timeout", "600001"}, "--timeout"},
        RefusedCase{"TimeoutNegative", {"--find", "--timeout", "-5"}, "--timeout"},
        RefusedCase{"TimeoutNotANumber", {"--find", "--timeout", "10s"}, "--timeout"},
        RefusedCase{"TimeoutOverflow", {"--find", "--timeout", "99999999999999999999"}, "--timeout"},
        RefusedCase{"RetriesTooMany", {"--find", "--retries", "21"}, "--retries"},
        RefusedCase{"RetriesEmpty", {"--find", "--retries", ""}, "--retries"},
        RefusedCase{"VersionUnknown", {"--find", "--snmp-version", "2"}, "--snmp-version"},
        RefusedCase{"CommunityTooLong", {"--find", "--community", kLongCommunity.c_str()}, "--community"},
        RefusedCase{"AddressEmpty", {"--address", ""}, "--address"},
        RefusedCase{"AddressTooLong", {"--address", kLongAddress.c_str()}, "--address"},
        RefusedCase{"ModelEmpty", {"--find", "--model-oid", ""}, "--model-oid"},
        RefusedCase{"LibraryEmpty", {"--find", "--library", ""}, "--library"}),
    [](const testing::TestParamInfo<RefusedCase> &p) { return std::string(p.param.name); });

// Help wins over a --find in the same line.
TEST(TiqToolArgs, Help)
{
    TiqToolOptions options;
    std::string error;
    EXPECT_EQ(parse({"--help"}, &options, &error), kTiqToolArgsHelp);
    EXPECT_EQ(parse({"--find", "-h"}, &options, &error), kTiqToolArgsHelp);
}

}  // namespace

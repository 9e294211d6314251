// The option keywords: every keyword is found under its own value type and
// no other, with its row table and device rule; anything else answers -5.
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <string>
#include <vector>
#include "TIQOptionKeywords.h"

namespace {

// Compares the library's option keyword tables with an expected list in two ways: by looking up
// each keyword under the four value types, and by walking the tables themselves to catch extra,
// missing or repeated entries. Entries found by lookup are then passed to the index check, which
// picks the tray count that belongs to the entry, and to the device rule, which asks a callback
// whether a device row is present. Tray counts and device rows come from the test cases, so the
// rules are exercised without a printer.
struct Expected {
    const char *keyword;
    ETIQOptionType type;
    ETIQOptionRows rows;
    std::vector<int32_t> present;   // device rule: any of these rows ...
    int32_t absent;                 // ... and not this one (0: none)
};

// Short names for the value types in the table below. The unsigned type has none because no
// expected keyword belongs to it.
constexpr ETIQOptionType T = kTIQOptionText;
constexpr ETIQOptionType S = kTIQOptionSigned;
constexpr ETIQOptionType B = kTIQOptionBoolean;
// The table whose rows an index selects: none, input trays or output trays.
constexpr ETIQOptionRows N = kTIQRowsNone;
constexpr ETIQOptionRows I = kTIQRowsInputTrays;
constexpr ETIQOptionRows O = kTIQRowsOutputTrays;

// The order of these rows does not matter, since they are looked up by text and compared as a set.
// A keyword may appear just once, because it also serves as the test name, which must be unique.
// An empty list together with 0 means the keyword has no device rule. Adding a keyword to the
// library requires a row here, or the table test below fails.
const std::vector<Expected> kKeywords = {
    {"PrinterRomVersion", T, N, {}, 0},
    {"SysName", T, N, {}, 0},
    {"NetWareSAPUnitName", T, N, {}, 0},
    {"InputTrayName", T, I, {}, 0},
    {"InputTrayDescription", T, I, {}, 0},
    {"InputTrayMediaType", T, I, {}, 0},
    {"OutputTrayName", T, O, {}, 0},

    {"MemorySizeInKByte", S, N, {}, 0},
    {"MemorySizeInMByte", S, N, {}, 0},
    {"FAXMaxSpeedDial", S, N, {}, 0},
    {"NumberOfInputTray", S, N, {}, 0},
    {"InputTrayIndex", S, I, {}, 0},
    {"InputTrayType", S, I, {}, 0},
    {"InputTrayMaxCapacityInSheets", S, I, {}, 0},
    {"InputTrayCurrentLevelInPercent", S, I, {}, 0},
    {"InputTrayMediaSize", S, I, {}, 0},
    {"InputTrayMediaDirection", S, I, {}, 0},
    {"InputTrayMediaDimFeedDirChosen", S, I, {}, 0},
    {"InputTrayMediaDimXFeedDirChosen", S, I, {}, 0},
    {"NumberOfOutputTray", S, N, {}, 0},
    {"PrinterRomVersionMajor", S, N, {}, 0},
    {"PrinterRomVersionMinor", S, N, {}, 0},
    {"PrinterRomVersionRevision", S, N, {}, 0},
    {"PaperSizeGroupSetting", S, N, {}, 0},
    {"PaperSize8KSetting", S, N, {}, 0},
    {"FinisherBookletImpression", S, N, {}, 0},
    {"FinisherType", S, N, {175}, 0},
    {"PrintLimitedColorSetting", S, N, {}, 0},
    {"UserPromptSetting", S, N, {}, 0},
    {"MinPasswordLength", S, N, {}, 0},
    {"MonopolyMailboxBin", S, N, {}, 0},

    {"Scanner", B, N, {102}, 0},
    {"Copier", B, N, {103}, 0},
    {"FAXUnit", B, N, {104}, 0},
    {"HardDisk", B, N, {11}, 0},
    {"RamDisk", B, N, {3}, 0},
    {"DuplexModule", B, N, {}, 0},
    {"OffsetCatch", B, N, {}, 0},
    {"InTrayMSI", B, N, {}, 0},
    {"InTrayExistHCF", B, N, {107}, 0},
    {"InTrayExistHCF2", B, N, {133}, 0},
    {"InTrayExistTTM", B, N, {135}, 0},
    {"InTrayExistHCFA3", B, N, {136}, 0},
    {"InTrayExistHCFQL64", B, N, {167}, 0},
    {"InTrayExistHCFQL60", B, N, {169}, 0},
    {"InTrayExistHCFQL61", B, N, {163}, 0},
    {"OutputOffsetStacking", B, O, {}, 0},
    {"OutTrayOffsetCatch", B, N, {132}, 0},
    {"OutTrayCenter2", B, N, {132}, 175},
    {"Finisher", B, N, {175}, 0},
    {"FinisherStaple", B, N, {121}, 0},
    {"OutTrayMailBox", B, N, {}, 0},
    {"FinisherPunch", B, N, {122, 128, 129}, 0},
    {"FinisherPunchHole2", B, N, {122}, 0},
    {"FinisherPunchHole3", B, N, {128}, 0},
    {"FinisherPunchHole4", B, N, {129}, 0},
    {"FinisherInterposer", B, N, {125}, 0},
    {"FinisherBooklet", B, N, {124}, 0},
    {"FinisherFolder", B, N, {127}, 0},
    {"FAXISDNG4Kit", B, N, {}, 0},
    {"FAXLineSwitchKit", B, N, {}, 0},
};

// Includes the unsigned type although no keyword has it, so the tests also prove that lookups
// there find nothing and that its table holds no unexpected entry. A new value type has to be
// added here to be covered.
const ETIQOptionType kAllTypes[] = {kTIQOptionText, kTIQOptionUnsigned, kTIQOptionSigned, kTIQOptionBoolean};

// Turns the entry's fixed array of device rows into a vector that can be compared with the
// expected list. For the three rows 122, 128 and 129 it returns all three in that order, so order
// is part of the comparison.
std::vector<int32_t> present_of(const TIQOptionKeyword &e)
{
    std::vector<int32_t> v;
    for (int32_t index : e.present) {
        // Zero ends the list before the array does; an array filled to its last element needs no
        // zero.
        if (index == 0)
            break;
        v.push_back(index);
    }
    return v;
}

class OptionKeyword : public ::testing::TestWithParam<Expected> {};

// Tries the keyword under all four types. One type must return the full entry, and the other three
// must report it as not supported.
TEST_P(OptionKeyword, FoundUnderItsTypeOnly)
{
    const Expected &x = GetParam();
    for (ETIQOptionType type : kAllTypes) {
        // Set to null anew for each type, so an entry found under one type cannot hide a wrong
        // result under the next.
        const TIQOptionKeyword *entry = nullptr;
        ELurStatus status = tiq_find_option_keyword(type, x.keyword, &entry);
        if (type != x.type) {
            EXPECT_EQ(status, kLurNotSupported) << "type " << type;
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        // Ends the test on failure, because entry would be null and is dereferenced below.
        ASSERT_EQ(status, kLurOk);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->keyword, x.keyword);
        EXPECT_EQ(entry->type, x.type);
        EXPECT_EQ(entry->rows, x.rows);
        EXPECT_EQ(present_of(*entry), x.present);
        EXPECT_EQ(entry->absent, x.absent);
    }
}

INSTANTIATE_TEST_SUITE_P(AllKeywords, OptionKeyword, ::testing::ValuesIn(kKeywords),
                         [](const ::testing::TestParamInfo<Expected> &p) { return p.param.keyword; });

// The lookup test cannot notice surplus entries, so this one walks the library's tables directly.
// Option numbers are gathered in one set across the types, which means that two keywords may not
// share a number even when their value types differ.
TEST(OptionKeywordTables, HoldNoOtherKeywordAndOneOptionEach)
{
    std::set<std::string> expected;
    // The key joins text and type, so a keyword listed under the wrong type counts as unexpected.
    for (const Expected &x : kKeywords)
        expected.insert(std::string(x.keyword) + "/" + std::to_string(x.type));
    std::set<std::string> seen;
    std::set<int32_t> options;
    for (ETIQOptionType type : kAllTypes) {
        size_t count = 0;
        const TIQOptionKeyword *keywords = tiq_option_keywords(type, &count);
        for (size_t i = 0; i < count; ++i) {
            std::string key = std::string(keywords[i].keyword) + "/" + std::to_string(type);
            EXPECT_TRUE(expected.count(key)) << "unexpected keyword " << key;
            // insert reports false when the key is already present, which reveals a repeated entry
            // that the set comparison at the end would miss.
            EXPECT_TRUE(seen.insert(key).second) << "keyword listed twice: " << key;
            EXPECT_TRUE(options.insert(keywords[i].option).second) << "option shared by " << key;
            EXPECT_EQ(keywords[i].type, type) << key;
        }
    }
    // The loop finds surplus entries; this comparison also finds expected keywords that no table
    // contains.
    EXPECT_EQ(seen, expected);
}

// An empty text is a valid argument that matches nothing, unlike a null pointer, which has its own
// status.
TEST(OptionKeywordLookup, UnknownKeywordsAnswerNotSupported)
{
    // Compared as whole case-sensitive texts: case, blanks, prefixes and
    // extensions of a keyword are not that keyword.
    const char *unknown[] = {"sysname", "SYSNAME", "SysName ", " SysName", "", "Finishe", "FinisherX",
                             "InTrayExistHCF3", "InTrayExistHC", "MemorySizeInKByte\t", "Unknown"};
    for (const char *keyword : unknown) {
        for (ETIQOptionType type : kAllTypes) {
            const TIQOptionKeyword *entry = nullptr;
            EXPECT_EQ(tiq_find_option_keyword(type, keyword, &entry), kLurNotSupported)
                << "\"" << keyword << "\" type " << type;
            EXPECT_EQ(entry, nullptr);
        }
    }
}

// A null keyword and a null place for the result are both refused.
TEST(OptionKeywordLookup, NullArgumentsAnswerBadArgument)
{
    const TIQOptionKeyword *entry = nullptr;
    EXPECT_EQ(tiq_find_option_keyword(kTIQOptionText, nullptr, &entry), kLurBadArgument);
    EXPECT_EQ(tiq_find_option_keyword(kTIQOptionText, "SysName", nullptr), kLurBadArgument);
    // No keyword exists under this type, yet the answer is not kLurNotSupported: a null argument
    // takes precedence over the outcome of the search.
    EXPECT_EQ(tiq_find_option_keyword(kTIQOptionUnsigned, nullptr, &entry), kLurBadArgument);
}

// One keyword here is the beginning of another, so a comparison that stopped at the shorter length
// could return the wrong entry. The option numbers are compared with their constants, whereas the
// table test checks just that they are distinct.
TEST(OptionKeywordLookup, PrefixKeywordsFindThemselves)
{
    const TIQOptionKeyword *hcf = nullptr;
    const TIQOptionKeyword *hcf2 = nullptr;
    ASSERT_EQ(tiq_find_option_keyword(kTIQOptionBoolean, "InTrayExistHCF", &hcf), kLurOk);
    ASSERT_EQ(tiq_find_option_keyword(kTIQOptionBoolean, "InTrayExistHCF2", &hcf2), kLurOk);
    EXPECT_EQ(hcf->option, kTIQOptInTrayExistHCF);
    EXPECT_EQ(hcf2->option, kTIQOptInTrayExistHCF2);
    const TIQOptionKeyword *finisher = nullptr;
    ASSERT_EQ(tiq_find_option_keyword(kTIQOptionBoolean, "Finisher", &finisher), kLurOk);
    EXPECT_EQ(finisher->option, kTIQOptFinisher);
}

// Both tray counts are given in each case, so that using the wrong one can change the result.
struct IndexCase {
    const char *keyword;
    ETIQOptionType type;
    int index;
    int32_t inputTrays;
    int32_t outputTrays;
    ELurStatus expected;
};

class OptionKeywordIndex : public ::testing::TestWithParam<IndexCase> {};

// A valid index runs from 0 to the tray count less one, with the count chosen by the rows value of
// the entry. Keywords without a row table accept whatever index is passed.
TEST_P(OptionKeywordIndex, IsCheckedAgainstItsOwnTable)
{
    const IndexCase &c = GetParam();
    const TIQOptionKeyword *entry = nullptr;
    ASSERT_EQ(tiq_find_option_keyword(c.type, c.keyword, &entry), kLurOk);
    EXPECT_EQ(tiq_check_option_index(*entry, c.index, c.inputTrays, c.outputTrays), c.expected);
}

// With 3 input trays index 2 passes and 3 fails. InputTrayMediaSize fails at index 0 with no input
// trays, although there are 5 output trays. SysName has no rows, so even -5 passes. Keywords
// repeat here, so the tests keep their default numbered names.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionKeywordIndex,
    ::testing::Values(IndexCase{"InputTrayName", kTIQOptionText, 2, 3, 0, kLurOk},
                      IndexCase{"InputTrayName", kTIQOptionText, 3, 3, 0, kLurIndexOutOfRange},
                      IndexCase{"InputTrayName", kTIQOptionText, -1, 3, 0, kLurIndexOutOfRange},
                      IndexCase{"InputTrayMediaSize", kTIQOptionSigned, 0, 0, 5, kLurIndexOutOfRange},
                      IndexCase{"InputTrayIndex", kTIQOptionSigned, 19, 20, 0, kLurOk},
                      IndexCase{"OutputTrayName", kTIQOptionText, 1, 5, 1, kLurIndexOutOfRange},
                      IndexCase{"OutputTrayName", kTIQOptionText, 0, 0, 1, kLurOk},
                      IndexCase{"OutputOffsetStacking", kTIQOptionBoolean, 0, 3, 0, kLurIndexOutOfRange},
                      IndexCase{"NumberOfInputTray", kTIQOptionSigned, 99, 3, 0, kLurOk},
                      IndexCase{"SysName", kTIQOptionText, -5, 0, 0, kLurOk}));

struct RuleCase {
    const char *keyword;
    ETIQOptionType type;
    std::vector<int32_t> devices;   // hrDeviceIndex of the stored rows
    bool expected;
};

class OptionDeviceRule : public ::testing::TestWithParam<RuleCase> {};

// The rule holds when at least one row of the present list exists and the absent row, if there is
// one, does not.
TEST_P(OptionDeviceRule, HoldsForTheDevicesPresent)
{
    const RuleCase &c = GetParam();
    const TIQOptionKeyword *entry = nullptr;
    ASSERT_EQ(tiq_find_option_keyword(c.type, c.keyword, &entry), kLurOk);
    // Stands in for the stored device rows: the rule asks about one index at a time and learns
    // whether the case lists it.
    auto has = [&](int32_t index) {
        return std::find(c.devices.begin(), c.devices.end(), index) != c.devices.end();
    };
    EXPECT_EQ(tiq_device_rule_holds(*entry, has), c.expected);
}

// OutTrayCenter2 needs 132 without 175, so 132 alone passes, both together fail, and so does an
// empty device list. FinisherPunch is satisfied by any one of 122, 128 and 129; unrelated rows
// such as 10 beside it do no harm.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionDeviceRule,
    ::testing::Values(RuleCase{"OutTrayCenter2", kTIQOptionBoolean, {132, 175}, false},
                      RuleCase{"OutTrayCenter2", kTIQOptionBoolean, {132}, true},
                      RuleCase{"OutTrayCenter2", kTIQOptionBoolean, {175}, false},
                      RuleCase{"OutTrayCenter2", kTIQOptionBoolean, {}, false},
                      RuleCase{"FinisherPunch", kTIQOptionBoolean, {10, 129}, true},
                      RuleCase{"FinisherPunch", kTIQOptionBoolean, {128}, true},
                      RuleCase{"FinisherPunch", kTIQOptionBoolean, {122}, true},
                      RuleCase{"FinisherPunch", kTIQOptionBoolean, {121, 124}, false},
                      RuleCase{"FinisherType", kTIQOptionSigned, {175}, true},
                      RuleCase{"FinisherType", kTIQOptionSigned, {121}, false},
                      RuleCase{"Scanner", kTIQOptionBoolean, {1, 102}, true},
                      RuleCase{"Scanner", kTIQOptionBoolean, {103}, false},
                      // A flag keyword has no device rule, whatever rows exist.
                      RuleCase{"DuplexModule", kTIQOptionBoolean, {3, 11, 102}, false}));

}  // namespace

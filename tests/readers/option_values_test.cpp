// Every option keyword read back from a refreshed reader, against the
// simulated printer's profile.
#include <set>
#include <string>
#include <vector>
#include "ReaderTestUtil.h"
#include "TIQOptionKeywords.h"

namespace reader_test {
namespace {

// Neither prefix names a column. The tests add a column and a row instance, so column 13 of tray
// row "1.3" is read at 1.3.6.1.2.1.43.8.2.1.13.1.3.
const char kInputEntry[] = "1.3.6.1.2.1.43.8.2.1";
const char kOutputEntry[] = "1.3.6.1.2.1.43.9.2.1";

// The instances of a table's first column in the profile, in walk order.
std::vector<std::string> instances(const std::string &column)
{
    // The order matters to the callers: a row's position in this vector is the index they pass to
    // get_option.
    std::vector<std::string> out;
    for (const lur_test::PrinterValue *v : profile_values().column(column))
        out.push_back(lur_test::PrinterValues::instance(*v, column));
    return out;
}

// Models a text stored in a character array of fieldSize bytes, where the last byte belongs to the
// terminator: 64 keeps at most 63 characters. Shorter texts pass unchanged, because substr clamps
// its length. fieldSize must be at least 1, since 0 would wrap around and cut nothing.
std::string cut(const std::string &text, size_t fieldSize)
{
    return text.substr(0, fieldSize - 1);
}

// Gives each test its own reader, already initialised and refreshed once, so a test body only asks
// for options. The three helpers differ in the pointer type they pass, and that type selects the
// get_option overload.
class RefreshedReader : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        // Init comes before the refresh because it supplies the address and settings. A failed
        // ASSERT here ends the set-up, and the test body is then not run on a half-prepared
        // reader.
        ASSERT_EQ(m_reader.Init(ILurNetworkAddress::kIPv4, kPrinterAddress, m_settings, 1000, 1, 0), kLurOk);
        ASSERT_EQ(m_reader.refresh_options(), kLurOk) << tiq_log().all();
        // A refresh can return kLurOk and still have logged something, so the empty log is a
        // separate expectation. It is not fatal, and the logged text is printed with the failure.
        EXPECT_EQ(tiq_log().size(), 0u) << tiq_log().all();
    }

    std::string text(const char *keyword, int index = 0)
    {
        // Starts as null so that a call which succeeds without writing shows up as "<null>".
        // Building a std::string from a null pointer would be undefined. Returning a string rather
        // than the pointer also frees the callers from the lifetime of the reader's text.
        const char *value = nullptr;
        EXPECT_EQ(m_reader.get_option(keyword, &value, index), kLurOk) << keyword << " " << index;
        return value != nullptr ? value : "<null>";
    }
    LONG integer(const char *keyword, int index = 0)
    {
        // A start value that no test expects. If the call reports success but writes nothing, the
        // comparison in the test fails. -1 would not do here, because it is a real answer for an
        // unknown level or capacity.
        LONG value = -12345;
        EXPECT_EQ(m_reader.get_option(keyword, &value, index), kLurOk) << keyword << " " << index;
        return value;
    }
    bool flag(const char *keyword, int index = 0)
    {
        bool value = false;
        EXPECT_EQ(m_reader.get_option(keyword, &value, index), kLurOk) << keyword << " " << index;
        return value;
    }

    CTestReader m_reader;
};

TEST_F(RefreshedReader, ScalarTextsAreTheProfilesObjects)
{
    const lur_test::PrinterValues &p = profile_values();
    EXPECT_EQ(text("SysName"), p.text("1.3.6.1.2.1.1.5.0"));
    EXPECT_EQ(text("NetWareSAPUnitName"), p.text("1.3.6.1.4.1.253.8.64.4.2.1.7.10.19159104"));
    EXPECT_EQ(text("PrinterRomVersion"), cut(p.text("1.3.6.1.2.1.25.3.2.1.3.10"), 64));
    // The comparison above would also hold for two empty strings, so this shows that a name was
    // really read.
    EXPECT_FALSE(text("SysName").empty());
}

TEST_F(RefreshedReader, InputTrayTextsAndNumbersFollowTheProfileRowByRow)
{
    const lur_test::PrinterValues &p = profile_values();
    std::vector<std::string> rows = instances(std::string(kInputEntry) + ".1");
    // Fatal, because the loop and the fixed row "1.3" below rely on the six rows being there.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(integer("NumberOfInputTray"), 6);
    auto col = [&](int column, const std::string &row) {
        return std::string(kInputEntry) + "." + std::to_string(column) + "." + row;
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("tray " + rows[i]);
        int index = static_cast<int>(i);
        EXPECT_EQ(text("InputTrayName", index), cut(p.text(col(13, rows[i])), 64));
        EXPECT_EQ(text("InputTrayDescription", index), cut(p.text(col(18, rows[i])), 256));
        EXPECT_EQ(text("InputTrayMediaType", index), cut(p.text(col(21, rows[i])), 256));
        // The reported tray index is the one-based position in the walk, not the row instance: the
        // first row, at index 0, reports 1.
        EXPECT_EQ(integer("InputTrayIndex", index), index + 1);
        EXPECT_EQ(integer("InputTrayType", index), p.number(col(2, rows[i])));
        EXPECT_EQ(integer("InputTrayMediaDimFeedDirChosen", index), p.number(col(6, rows[i])));
        EXPECT_EQ(integer("InputTrayMediaDimXFeedDirChosen", index), p.number(col(7, rows[i])));
        // Column 8 is the unit of the capacity, and 8 means sheets in the Printer MIB. Only then
        // is column 9 a sheet count; for another unit the option answers -1 instead of a number in
        // the wrong unit.
        bool sheets = p.number(col(8, rows[i])) == 8;
        EXPECT_EQ(integer("InputTrayMaxCapacityInSheets", index), sheets ? p.number(col(9, rows[i])) : -1);
    }
    // Tray 1.3's description is longer than its field: cut to 255 characters.
    EXPECT_GT(p.text(col(18, "1.3")).size(), 255u);
    // Index 2 is the third row of the walk, 1.3. The 256-byte field holds 255 characters and the
    // terminator, and the check before this one proves that the profile's text really had to be
    // cut.
    EXPECT_EQ(text("InputTrayDescription", 2).size(), 255u);
}

// Size codes, feed directions and levels of the profile's six trays, as its
// comments describe them.
TEST_F(RefreshedReader, InputTraySizesDirectionsAndLevels)
{
    struct Expected {
        LONG size, direction, level;
    };
    // Levels are whole percentages, rounded down: 275 * 100 / 550 gives 50, while 1 * 100 / 550 is
    // below 1 and gives 0. A level of 0 therefore does not prove an empty tray, and -1 is kept for
    // levels that cannot be computed. Size 10000 with direction 1 is the answer when no size is
    // matched.
    const Expected expected[] = {
        {25, 2, 50},      // 1.1 A4 short edge first, 275 of 550
        {24, 3, 0},       // 1.2 A3 long edge first, 1 of 550 sheets
        {86, 3, -1},      // 1.3 JIS B5, level unknown (-3)
        {10000, 1, -1},   // 1.4 inch units: no size; capacity not in sheets
        {70, 3, 0},       // 1.5 DL within the tolerance, empty
        {10000, 1, 100},  // 1.6 unknown size; a full tray of 50 reads 100, not 101
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("tray " + std::to_string(i));
        EXPECT_EQ(integer("InputTrayMediaSize", i), expected[i].size);
        EXPECT_EQ(integer("InputTrayMediaDirection", i), expected[i].direction);
        EXPECT_EQ(integer("InputTrayCurrentLevelInPercent", i), expected[i].level);
    }
}

TEST_F(RefreshedReader, OutputTraysFollowTheProfile)
{
    const lur_test::PrinterValues &p = profile_values();
    std::vector<std::string> rows = instances(std::string(kOutputEntry) + ".1");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(integer("NumberOfOutputTray"), 4);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("tray " + rows[i]);
        int index = static_cast<int>(i);
        std::string prefix = std::string(kOutputEntry) + ".";
        EXPECT_EQ(text("OutputTrayName", index), cut(p.text(prefix + "7." + rows[i]), 64));
        // Only the value 3 in column 24 counts as offset stacking; other values have to read as
        // false.
        EXPECT_EQ(flag("OutputOffsetStacking", index), p.number(prefix + "24." + rows[i]) == 3);
    }
}

TEST_F(RefreshedReader, ScalarNumbersAreTheProfilesObjects)
{
    const lur_test::PrinterValues &p = profile_values();
    const std::string detail = "1.3.6.1.4.1.253.8.53.13.2.1.6.1.1.";
    struct Case {
        const char *keyword;
        // Kept at 64 bits so that a profile number is not narrowed before the comparison; the LONG
        // answer is widened instead.
        int64_t expected;
    };
    // The table mixes numbers copied from the profile with numbers derived from it. 1048064 / 1024
    // is an integer division and gives 1023. The booklet impression 15 is taken out of a text, and
    // "v2.14.7" is split into 2, 14 and 7 for the three version keywords.
    const Case cases[] = {
        {"MemorySizeInKByte", p.number("1.3.6.1.2.1.25.2.2.0")},
        // 1048064 KB is 1023.5 MB: truncated.
        {"MemorySizeInMByte", p.number("1.3.6.1.2.1.25.2.2.0") / 1024},
        {"FAXMaxSpeedDial", p.number("1.3.6.1.4.1.253.8.64.4.2.1.5.10.13124143")},
        {"PaperSizeGroupSetting", p.number(detail + "1")},
        // -1 in the profile: a setting the printer does not offer stays 0.
        {"PaperSize8KSetting", 0},
        {"PrintLimitedColorSetting", p.number(detail + "4")},
        {"MinPasswordLength", p.number(detail + "5")},
        {"UserPromptSetting", p.number(detail + "6")},
        {"MonopolyMailboxBin", p.number("1.3.6.1.4.1.253.8.53.13.2.1.6.105.1.1")},
        // "Max Impression = 15"
        {"FinisherBookletImpression", 15},
        // Device row 175 is present.
        {"FinisherType", 9},
        // "Printer Controller v2.14.7 - Processor ARM Cortex-A53"
        {"PrinterRomVersionMajor", 2},
        {"PrinterRomVersionMinor", 14},
        {"PrinterRomVersionRevision", 7},
    };
    // Two expected values above are plain literals, so their sources are checked here: the -1
    // behind the 0 of PaperSize8KSetting, and the text behind the 15. If the profile changed,
    // those cases would no longer test what they describe.
    EXPECT_EQ(p.number(detail + "2", 0), -1);
    EXPECT_EQ(p.text("1.3.6.1.4.1.253.8.53.13.2.1.8.124.6.1"), "Max Impression = 15");
    for (const Case &c : cases)
        EXPECT_EQ(integer(c.keyword), c.expected) << c.keyword;
}

// The flags of the profile's devices (present: 3 4 10 11 102 103 104 105
// 107 121 122 124 132 140 175), trays and fax kits.
TEST_F(RefreshedReader, BooleanKeywords)
{
    struct Case {
        const char *keyword;
        bool expected;
    };
    // The false rows carry as much weight as the true ones: they show that a general keyword does
    // not switch on its special forms. InTrayExistHCF is true while its variants are false, and of
    // the three hole counts only FinisherPunchHole2 is true.
    const Case cases[] = {
        {"Scanner", true}, {"Copier", true}, {"FAXUnit", true}, {"HardDisk", true}, {"RamDisk", true},
        {"DuplexModule", true},            // media paths of type 3 and 4
        {"OffsetCatch", true},             // the finisher tray stacks with offset
        {"InTrayMSI", true},               // tray 1.6 is manual
        {"InTrayExistHCF", true}, {"InTrayExistHCF2", false}, {"InTrayExistTTM", false},
        {"InTrayExistHCFA3", false}, {"InTrayExistHCFQL64", false}, {"InTrayExistHCFQL60", false},
        {"InTrayExistHCFQL61", false},
        {"OutTrayOffsetCatch", true},
        {"OutTrayCenter2", false},         // 132 with 175
        {"Finisher", true}, {"FinisherStaple", true},
        {"OutTrayMailBox", true},          // row 105 is running
        {"FinisherPunch", true}, {"FinisherPunchHole2", true}, {"FinisherPunchHole3", false},
        {"FinisherPunchHole4", false}, {"FinisherInterposer", false}, {"FinisherBooklet", true},
        {"FinisherFolder", false},
        {"FAXISDNG4Kit", true}, {"FAXLineSwitchKit", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(flag(c.keyword), c.expected) << c.keyword;
}

// Each keyword of the keyword tables is answered by its overload (the
// tests above give the values).
TEST_F(RefreshedReader, EveryKeywordAnswers)
{
    const ETIQOptionType types[] = {kTIQOptionText, kTIQOptionSigned, kTIQOptionBoolean};
    for (ETIQOptionType type : types) {
        size_t count = 0;
        // Walking the reader's own tables means that a keyword added there without an answer in
        // its overload fails here, with no list to update in the test.
        const TIQOptionKeyword *keywords = tiq_option_keywords(type, &count);
        for (size_t i = 0; i < count; ++i) {
            const char *keyword = keywords[i].keyword;
            // The returned values are dropped on purpose, as the check for kLurOk sits inside the
            // helpers. They use index 0, so keywords of a tray table are asked for the first tray.
            if (type == kTIQOptionText)
                text(keyword);
            else if (type == kTIQOptionSigned)
                integer(keyword);
            else
                flag(keyword);
        }
    }
}

TEST_F(RefreshedReader, ArgumentAndIndexErrorsWriteNothing)
{
    struct Case {
        const char *keyword;
        int index;
        LONG expected;
    };
    // Keywords must match exactly, in case and length. The indexes sit on the borders: six input
    // trays allow 0 to 5 and four output trays 0 to 3, so 6, 4 and -1 are the nearest wrong ones.
    const Case textCases[] = {
        {"sysname", 0, kLurNotSupported},
        {"SysName ", 0, kLurNotSupported},
        {"InputTrayName", 6, kLurIndexOutOfRange},
        {"InputTrayName", -1, kLurIndexOutOfRange},
        {"OutputTrayName", 4, kLurIndexOutOfRange},
        {"MemorySizeInKByte", 0, kLurNotSupported},   // a keyword of another type
    };
    for (const Case &c : textCases) {
        const char *value = "untouched";
        EXPECT_EQ(m_reader.get_option(c.keyword, &value, c.index), c.expected) << c.keyword;
        EXPECT_STREQ(value, "untouched") << c.keyword;
    }
    const Case intCases[] = {
        {"InputTrayMediaSize", 6, kLurIndexOutOfRange},
        {"InputTrayType", -1, kLurIndexOutOfRange},
        {"SysName", 0, kLurNotSupported},
    };
    for (const Case &c : intCases) {
        LONG value = 77;
        EXPECT_EQ(m_reader.get_option(c.keyword, &value, c.index), c.expected) << c.keyword;
        EXPECT_EQ(value, 77) << c.keyword;
    }
    // Starts as true so that an error path which clears the flag is noticed after both calls.
    bool flagValue = true;
    EXPECT_EQ(m_reader.get_option("OutputOffsetStacking", &flagValue, 4), kLurIndexOutOfRange);
    EXPECT_EQ(m_reader.get_option("finisher", &flagValue, 0), kLurNotSupported);
    EXPECT_TRUE(flagValue);

    // Keywords without a table ignore the index.
    EXPECT_EQ(integer("NumberOfInputTray", 99), 6);

    // Null arguments, and the unsigned overload, which has no keyword.
    LONG signedValue = 0;
    ULONG unsignedValue = 5;
    const char *textValue = nullptr;
    EXPECT_EQ(m_reader.get_option(nullptr, &signedValue, 0), kLurBadArgument);
    // The cast chooses the overload; a bare nullptr would fit several pointer types and not
    // compile.
    EXPECT_EQ(m_reader.get_option("SysName", static_cast<const char **>(nullptr), 0), kLurBadArgument);
    EXPECT_EQ(m_reader.get_option(nullptr, &textValue, 0), kLurBadArgument);
    EXPECT_EQ(m_reader.get_option("Scanner", static_cast<bool *>(nullptr), 0), kLurBadArgument);
    EXPECT_EQ(m_reader.get_option("MemorySizeInKByte", &unsignedValue, 0), kLurNotSupported);
    // The same keyword with a valid pointer gave kLurNotSupported, so this shows that the null
    // check comes before the keyword is judged.
    EXPECT_EQ(m_reader.get_option("MemorySizeInKByte", static_cast<ULONG *>(nullptr), 0), kLurBadArgument);
    EXPECT_EQ(unsignedValue, 5u);
}

TEST_F(RefreshedReader, DeviceIndexAnswersTheFirstRowsStatus)
{
    int status = 0;
    EXPECT_TRUE(m_reader.has_device_index(122, &status));
    EXPECT_EQ(status, profile_values().number("1.3.6.1.2.1.25.3.2.1.5.122"));
    // The status pointer is optional: null asks only whether the row exists.
    EXPECT_TRUE(m_reader.has_device_index(1, nullptr));
    status = 42;
    EXPECT_FALSE(m_reader.has_device_index(128, &status));
    // An absent row leaves the caller's status alone, so it may be used only after a true result.
    EXPECT_EQ(status, 42);
}

TEST_F(RefreshedReader, CopiesHoldTheSameOptionsAndConnection)
{
    // Construction and assignment are tested apart, since each can lose members on its own. The
    // assigned reader was never initialised, so all it answers must come from m_reader.
    CTestReader copy(m_reader);
    const char *name = nullptr;
    ASSERT_EQ(copy.get_option("SysName", &name, 0), kLurOk);
    EXPECT_EQ(std::string(name), text("SysName"));
    EXPECT_NE(name, static_cast<const char *>(nullptr));

    CTestReader assigned;
    assigned = m_reader;
    LONG trays = 0;
    ASSERT_EQ(assigned.get_option("NumberOfInputTray", &trays, 0), kLurOk);
    EXPECT_EQ(trays, 6);
    EXPECT_TRUE(assigned.is_supported_OID(kSupportedPrefix));

    // The copy reaches the same device with the same settings.
    ASSERT_EQ(assigned.refresh_options(), kLurOk);
    // The refresh above ran without an Init of its own, so the last request can only go to this
    // address if the assignment carried the connection along.
    EXPECT_EQ(lur_test::fake_snmp_network().requests().back().address, kPrinterAddress);
}

}  // namespace
}  // namespace reader_test

// The layout of a log line and the emit step, on loggers made directly.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <windows.h>
#include <string>

#include "CLurLogger.h"
#include "log_test_util.h"

namespace {

// Checks the text that a logger hands to its outputs, column by column, and the status it answers.
// A print is first held against the mask; a line that passes is built from time, process id,
// thread id, name, level word, indent and message, cut to 1024 characters and given to every
// output. Recording outputs catch the lines. Where a test compares with a bare header it sets the
// flags to 0, which blanks the time and id columns that would differ from run to run.
struct LevelCase {
    uint32_t level;
    const char *word;
};

class LogLineLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LogLineLevelTest, WritesTheLevelWordOfTheExactLevel)
{
    CLurLogger logger("abcd");
    CRecordingOutput out("rec");
    logger.add_output(&out);
    logger.set_mask(kAll);
    logger.set_flags(0);

    EXPECT_EQ(logger.print(GetParam().level, "msg %d", 42), kLurOk);
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0], lur_test_bare_header("abcd            ", GetParam().word) + "msg 42");
}

// The word is chosen by comparing the whole level, not by testing bits, so kError | kWarn gets
// none while kAll has a word of its own. Each word is padded to five characters, which with the
// comma and blank makes 7.
INSTANTIATE_TEST_SUITE_P(Levels, LogLineLevelTest,
                         ::testing::Values(LevelCase{kError, "Error, "}, LevelCase{kWarn, "Warn , "},
                                           LevelCase{kInfo, "Info , "}, LevelCase{kDebug, "Debug, "},
                                           LevelCase{kTrace, "Trace, "}, LevelCase{kAll, "All  , "},
                                           // two bits: no word at all
                                           LevelCase{kError | kWarn, ""},
                                           LevelCase{kInfo | kTrace, ""}));

TEST(LogLineTest, HeaderWithoutLevelWordIs63CharactersAndWithItIs70)
{
    CLurLogger logger("n");
    CRecordingOutput out("rec");
    logger.add_output(&out);
    logger.set_mask(kAll);
    logger.set_flags(0);
    // An empty message leaves the header alone on the line, so the line's size is the header's
    // size: 23 for the time, 8 for each id and 16 for the name, each with 2 for its separator,
    // make 63. The level word adds 7.
    logger.print(kError, "%s", "");
    logger.print(kError | kWarn, "%s", "");
    ASSERT_EQ(out.lines.size(), 2u);
    EXPECT_EQ(out.lines[0].size(), 70u);
    EXPECT_EQ(out.lines[1].size(), 63u);
}

struct NameCase {
    const char *name;
    const char *column;
};

class LogLineNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(LogLineNameTest, NameTakesSixteenColumns)
{
    CLurLogger logger(GetParam().name);
    CRecordingOutput out("rec");
    logger.add_output(&out);
    logger.set_mask(kError);
    logger.set_flags(0);
    logger.print(kError, "x");
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0], lur_test_bare_header(GetParam().column, "Error, ") + "x");
}

// Short names are padded with blanks and long ones lose their tail, here "qrst", so the columns
// behind the name never shift. An empty name still takes all sixteen.
INSTANTIATE_TEST_SUITE_P(Names, LogLineNameTest,
                         ::testing::Values(NameCase{"snmp", "snmp            "},
                                           NameCase{"abcdefghijklmnopqrst", "abcdefghijklmnop"},
                                           NameCase{"exactly16chars!!", "exactly16chars!!"},
                                           NameCase{"", "                "}));

// Gives the eight columns expected for an id. 1234 becomes "    1234" in radix 10, padded with
// blanks, and "000004D2" in radix 16, padded with zeros.
std::string id_text(DWORD id, uint32_t radix)
{
    char text[32];
    if (radix == 16)
        snprintf(text, sizeof text, "%08X", static_cast<unsigned int>(id));
    else
        snprintf(text, sizeof text, "%8d", static_cast<int>(id));
    return text;
}

struct IdCase {
    uint32_t flags;
    uint32_t radix;
};

class LogLineIdTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(LogLineIdTest, WritesProcessAndThreadIdsInTheRadix)
{
    const IdCase &c = GetParam();
    CLurLogger logger("ids");
    CRecordingOutput out("rec");
    logger.add_output(&out);
    logger.set_mask(kInfo);
    logger.set_flags(c.flags);
    ASSERT_EQ(logger.set_radix(c.radix), kLurOk);
    logger.print(kInfo, "m");
    ASSERT_EQ(out.lines.size(), 1u);

    // An id whose flag is off leaves eight blanks, not a shorter line.
    std::string process = (c.flags & kFormatProcessId) ? id_text(GetCurrentProcessId(), c.radix)
                                                       : std::string(8, ' ');
    // The print below-the-surface work runs on the calling thread, so the test's own thread id is
    // the one expected.
    std::string thread = (c.flags & kFormatThreadId) ? id_text(GetCurrentThreadId(), c.radix)
                                                     : std::string(8, ' ');
    // None of the cases sets the time flag, so the 23 time columns are blank.
    EXPECT_EQ(out.lines[0], std::string(23, ' ') + ", " + process + ", " + thread + ", " +
                                "ids             , Info , m");
}

INSTANTIATE_TEST_SUITE_P(Ids, LogLineIdTest,
                         ::testing::Values(IdCase{kFormatProcessId, 10}, IdCase{kFormatThreadId, 10},
                                           IdCase{kFormatProcessId | kFormatThreadId, 10},
                                           IdCase{kFormatProcessId | kFormatThreadId, 16}));

TEST(LogLineTest, HexIdsAreEightUpperCaseDigits)
{
    CLurLogger logger("ids");
    // One more than the longest line, for the terminating zero.
    char line[CLurLogger::kLineChars + 1];
    logger.set_radix(16);
    size_t n = logger.format_header(line, kError, kFormatProcessId);
    // The id column ends at 25 + 8 = 33 and its separator at 35; a shorter header would make the
    // read below meaningless.
    ASSERT_GE(n, 35u);
    // The id starts behind the 23 time columns and their ", ".
    std::string id(line + 25, 8);
    for (char ch : id)
        EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F')) << id;
    EXPECT_EQ(std::strtoul(id.c_str(), nullptr, 16), GetCurrentProcessId());
}

TEST(LogLineTest, TimeStampIsTheLocalTimeInItsFixedForm)
{
    CLurLogger logger("t");
    SYSTEMTIME before;
    GetLocalTime(&before);
    char line[CLurLogger::kLineChars + 1];
    size_t n = logger.format_header(line, kError, kFormatTime);
    // The header is as long with only the time flag as with none, because unused columns are
    // blanked and not dropped.
    ASSERT_EQ(n, 70u);

    // "YYYY/MM/DD hh:mm:ss:mmm"
    const char *shape = "dddd/dd/dd dd:dd:dd:ddd";
    for (size_t i = 0; i < 23; ++i) {
        if (shape[i] == 'd')
            EXPECT_TRUE(line[i] >= '0' && line[i] <= '9') << line;
        else
            EXPECT_EQ(line[i], shape[i]) << line;
    }
    int year = 0, month = 0, day = 0;
    ASSERT_EQ(sscanf(line, "%4d/%2d/%2d", &year, &month, &day), 3);
    // The day is parsed but not compared, and the time of day is checked for shape only, as the
    // clock moves on between the test's reading and the logger's.
    EXPECT_EQ(year, before.wYear);
    EXPECT_EQ(month, before.wMonth);
    EXPECT_EQ(std::string(line + 23, 2), ", ");
}

TEST(LogLineTest, IndentGoesBetweenHeaderAndMessage)
{
    CLurLogger logger("in");
    CRecordingOutput out("rec");
    logger.add_output(&out);
    logger.set_mask(kDebug);
    logger.set_flags(0);
    logger.set_indent(2);
    EXPECT_EQ(logger.get_indent(), 2u);
    logger.print(kDebug, "deep");
    // The indent stays with the logger for every later line until it is set again.
    logger.set_indent(0);
    logger.print(kDebug, "flat");
    ASSERT_EQ(out.lines.size(), 2u);
    // Two levels at four blanks each make the eight blanks before the message.
    EXPECT_EQ(out.lines[0], lur_test_bare_header("in              ", "Debug, ") + "        deep");
    EXPECT_EQ(out.lines[1], lur_test_bare_header("in              ", "Debug, ") + "flat");
}

TEST(LogLineTest, LongMessageIsCutToExactly1024Characters)
{
    CLurLogger logger("long");
    CRecordingOutput out("rec");
    logger.add_output(&out);
    logger.set_mask(kError);
    logger.set_flags(0);
    std::string message(2000, 'm');
    // 70 + 954 = 1024, so index 953 must end the line. A cut one character too early or too late
    // would leave an 'm' there.
    message[953] = 'E';   // the last character that fits behind the 70-character header
    logger.print(kError, "%s", message.c_str());
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0].size(), 1024u);
    EXPECT_EQ(out.lines[0].back(), 'E');
}

TEST(LogLineTest, DeepIndentFillsTheLineWithoutRunningOver)
{
    CLurLogger logger("deep");
    CRecordingOutput out("rec");
    logger.add_output(&out);
    logger.set_mask(kError);
    logger.set_flags(0);
    // Four blanks per level would be 16 GiB of indent; the line holds 1024.
    logger.set_indent(0xFFFFFFFFu);
    // The value is kept as given; the limit applies only when a line is built.
    EXPECT_EQ(logger.get_indent(), 0xFFFFFFFFu);
    logger.print(kError, "lost");
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0].size(), 1024u);
    // The blanks take all 1024 - 70 = 954 columns behind the header, so nothing of the message is
    // left.
    EXPECT_EQ(out.lines[0].substr(70), std::string(954, ' '));
}

TEST(LogLineTest, NullFormatWritesTheFixedText)
{
    CLurLogger logger("nul");
    CRecordingOutput out("rec");
    logger.add_output(&out);
    logger.set_mask(kWarn);
    logger.set_flags(0);
    // A null format is not an error: the line gets its normal header and a substitute message, and
    // the status is kLurOk.
    EXPECT_EQ(lur_test_vprint(&logger, kWarn, nullptr), kLurOk);
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0], lur_test_bare_header("nul             ", "Warn , ") +
                                "(client was about to output null message...)");
}

struct MaskCase {
    uint32_t mask;
    uint32_t level;
    bool written;
};

class LogLineMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(LogLineMaskTest, WritesWhenMaskAndLevelShareABit)
{
    CLurLogger logger("mask");
    // The output always answers a failure, so the status alone tells whether the line got that
    // far.
    CRecordingOutput out("rec", kLurFailed);
    logger.add_output(&out);
    logger.set_mask(GetParam().mask);
    ELurStatus status = logger.print(GetParam().level, "m");
    EXPECT_EQ(out.lines.size(), GetParam().written ? 1u : 0u);
    // A rejected line reaches no output, so its failure cannot be answered.
    EXPECT_EQ(status, GetParam().written ? kLurFailed : kLurOk);
}

// One shared bit is enough, as kWarn against kError | kWarn shows. Level 0 shares none, even with
// kAll, and a bit outside the named levels works like any other.
INSTANTIATE_TEST_SUITE_P(Masks, LogLineMaskTest,
                         ::testing::Values(MaskCase{0, kError, false}, MaskCase{kWarn, kError, false},
                                           MaskCase{kError, kError, true},
                                           MaskCase{kWarn, kError | kWarn, true},
                                           MaskCase{kAll, kTrace, true}, MaskCase{kAll, 0, false},
                                           MaskCase{0x80000000u, 0x80000000u, true}));

TEST(LogLineTest, EveryOutputGetsTheLineAndTheLastFailureIsAnswered)
{
    CLurLogger logger("multi");
    CRecordingOutput first("first", kLurNoSystemLibrary);
    CRecordingOutput second("second", kLurNotFound);
    CRecordingOutput third("third", kLurOk);
    logger.add_output(&first);
    logger.add_output(&second);
    logger.add_output(&third);
    logger.set_mask(kError);
    // The second failure replaces the first, and the success of the third output does not clear
    // it.
    EXPECT_EQ(logger.print(kError, "x"), kLurNotFound);
    EXPECT_EQ(first.lines.size(), 1u);
    EXPECT_EQ(second.lines.size(), 1u);
    ASSERT_EQ(third.lines.size(), 1u);
    EXPECT_EQ(first.lines[0], third.lines[0]);
}

}  // namespace

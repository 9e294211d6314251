// Text-mode files: "\n" is written as "\r\n" and counted so by ftell.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>
#include <unistd.h>

#include <string>

namespace {

// Gives a test its own file, named by process id and test name so that parallel runs do not meet,
// and removes it before and after. write() reports the position that the stream believes in, and
// read_bytes() shows what really reached the file.
class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string test_name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Names of parameterised tests contain a '/', which would otherwise be taken for a folder.
    for (char &c : test_name) c = c == '/' ? '_' : c;
    path = ::testing::TempDir() + "lurplat_text_" + std::to_string(GetCurrentProcessId()) + "_" + test_name + ".log";
    // The append case counts from an empty file, so a leftover of the same name must go.
    unlink(path.c_str());
  }
  void TearDown() override { unlink(path.c_str()); }

  std::string read_bytes() {
    // Binary mode, so that reading does not translate the line ends under test.
    FILE *f = fopen(path.c_str(), "rb");
    // Keeps a missing file apart from an empty one, which reads as "".
    if (!f) return "<missing>";
    std::string bytes;
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    fclose(f);
    return bytes;
  }

  // Writes text with fprintf("%s") as the log file does; answers ftell.
  long write(const char *mode, const char *text) {
    FILE *f = fopen(path.c_str(), mode);
    // Differs from the -1 that ftell answers on failure.
    if (!f) return -2;
    fprintf(f, "%s", text);
    fflush(f);
    long position = ftell(f);
    fclose(f);
    return position;
  }

  std::string path;
};

struct ModeCase {
  const char *name;
  const char *mode;
  const char *text;
  const char *bytes;
};

class TextModeTest : public TextFileTest, public ::testing::WithParamInterface<ModeCase> {};

// The file starts empty, so the position after writing equals its length in bytes: "line\n" has 5
// characters but must count 6.
TEST_P(TextModeTest, WritesLineEndsOfTheMode) {
  const ModeCase &c = GetParam();
  std::string expected = c.bytes;
  EXPECT_EQ(write(c.mode, c.text), (long)expected.size());
  EXPECT_EQ(read_bytes(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TextModeTest,
    ::testing::Values(ModeCase{"Write", "w", "one\ntwo\n", "one\r\ntwo\r\n"},
                      ModeCase{"WriteText", "wt", "\n\n", "\r\n\r\n"},
                      ModeCase{"Append", "a", "line\n", "line\r\n"},
                      ModeCase{"Binary", "wb", "one\ntwo\n", "one\ntwo\n"},
                      ModeCase{"NoNewline", "w", "plain", "plain"}),
    [](const ::testing::TestParamInfo<ModeCase> &param_info) { return std::string(param_info.param.name); });

// "first\n" becomes 7 bytes and "second\n" 8, so the position ends at 15.
TEST_F(TextFileTest, AppendStartsAtTheEndAndCountsEveryByte) {
  ASSERT_EQ(write("w", "first\n"), 7);
  FILE *f = fopen(path.c_str(), "a");
  ASSERT_NE(f, nullptr);
  // The present length of the file, as the log output learns it at opening.
  ASSERT_EQ(fseek(f, 0, SEEK_END), 0);
  EXPECT_EQ(ftell(f), 7);
  fprintf(f, "%s\n", "second");
  fflush(f);
  EXPECT_EQ(ftell(f), 7 + 8);
  fclose(f);
  EXPECT_EQ(read_bytes(), "first\r\nsecond\r\n");
}

TEST_F(TextFileTest, WriteModeEmptiesTheFile) {
  ASSERT_EQ(write("w", "old content\n"), 13);
  ASSERT_EQ(write("wt", "new\n"), 5);
  EXPECT_EQ(read_bytes(), "new\r\n");
}

TEST_F(TextFileTest, LongTextIsTranslatedWhole) {
  std::string text;
  // A newline at every seventh place, 429 in all, so 3000 characters become 3429 bytes.
  for (int i = 0; i < 3000; ++i) text += (i % 7 == 0) ? '\n' : 'x';
  std::string expected;
  for (char ch : text) expected += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  EXPECT_EQ(write("w", text.c_str()), (long)expected.size());
  EXPECT_EQ(read_bytes(), expected);
}

// Mode "a" creates a missing file but not the folders above it, and "r" creates nothing.
TEST_F(TextFileTest, MissingFolderFails) {
  EXPECT_EQ(fopen((path + ".d/none/x.log").c_str(), "a"), nullptr);
  EXPECT_EQ(fopen((path + ".missing").c_str(), "r"), nullptr);
}

}  // namespace

// Tick count and its wrap, local time, full path names and the version.
#include <gtest/gtest.h>
#include <lurplat_test.h>
#include <windows.h>

#include <string.h>
#include <time.h>
#include <unistd.h>

#include <string>

namespace {

// With now = 1000 the offset is 2^32 - 1050, so the next reading comes out near 2^32 - 50, which
// is 0xFFFFFFCE. Sleeping 120 ms then carries the count past 2^32 to about 70, and the unsigned
// difference 70 - 0xFFFFFFCE is again 120.
TEST(TickCountTest, OffsetCarriesTheCountAcrossTheWrap) {
  DWORD now = GetTickCount();
  // 50 ms before the 32-bit wrap.
  lurplat_set_tick_offset((DWORD)(0u - 50u - now));
  DWORD before = GetTickCount();
  EXPECT_GT(before, 0xFFFFFF00u);
  Sleep(120);
  DWORD after = GetTickCount();
  lurplat_reset_hooks();
  EXPECT_LT(after, 0x10000u);  // wrapped
  DWORD elapsed = after - before;  // unsigned difference, as callers compute it
  // One below the 120 ms slept, because both readings are cut to whole milliseconds. The upper
  // bound is wide so that a loaded machine passes.
  EXPECT_GE(elapsed, 119u);
  EXPECT_LT(elapsed, 5000u);
}

TEST(TickCountTest, CountsMilliseconds) {
  DWORD before = GetTickCount();
  Sleep(60);
  DWORD elapsed = GetTickCount() - before;
  EXPECT_GE(elapsed, 59u);
  EXPECT_LT(elapsed, 5000u);
}

// The year alone is compared with the C library; the other fields are checked for their ranges.
// wMonth counts from 1, unlike tm_mon, and wDayOfWeek runs from 0 to 6.
TEST(LocalTimeTest, MatchesTheCLibrary) {
  SYSTEMTIME st;
  time_t before = time(nullptr);
  GetLocalTime(&st);
  struct tm tm;
  localtime_r(&before, &tm);
  EXPECT_EQ(st.wYear, tm.tm_year + 1900);
  EXPECT_GE(st.wMonth, 1);
  EXPECT_LE(st.wMonth, 12);
  EXPECT_GE(st.wDay, 1);
  EXPECT_LE(st.wDay, 31);
  EXPECT_LE(st.wHour, 23);
  EXPECT_LE(st.wMinute, 59);
  EXPECT_LE(st.wSecond, 59);
  EXPECT_LE(st.wMilliseconds, 999);
  EXPECT_LE(st.wDayOfWeek, 6);
}

// Answers an empty string when getcwd fails, for instance when the path does not fit the buffer.
std::string cwd() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

struct FullPathCase {
  const char *input;
  std::string expected;  // relative to the current folder unless it starts with '/'
  const char *file_part;  // null when the path ends with a separator
};

class FullPathTest : public ::testing::TestWithParam<FullPathCase> {};

TEST_P(FullPathTest, ResolvesAgainstTheCurrentFolder) {
  const FullPathCase &c = GetParam();
  std::string expected = c.expected[0] == '/' ? c.expected : cwd() + "/" + c.expected;
  char buffer[MAX_PATH];
  // Starts non-null, so that a null found after the call proves the call stored it.
  LPSTR file_part = buffer;
  DWORD n = GetFullPathNameA(c.input, sizeof buffer, buffer, &file_part);
  // On success the answer is the length without the terminating 0; a buffer that is too small gets
  // the length with it, as the next test checks.
  EXPECT_EQ(n, expected.size());
  EXPECT_EQ(std::string(buffer), expected);
  if (c.file_part) {
    ASSERT_NE(file_part, nullptr);
    EXPECT_STREQ(file_part, c.file_part);
  } else {
    EXPECT_EQ(file_part, nullptr);
  }
}

// "a/b/../c.txt" loses b to the "..", while "/../.." stops at the root. Backslashes come out as
// slashes, and a final separator is kept but leaves no file part.
INSTANTIATE_TEST_SUITE_P(Paths, FullPathTest,
                         ::testing::Values(FullPathCase{"app.log", "app.log", "app.log"},
                                           FullPathCase{"a/b/../c.txt", "a/c.txt", "c.txt"},
                                           FullPathCase{"/x/./y//z.so", "/x/y/z.so", "z.so"},
                                           FullPathCase{"\\tmp\\logs\\f.log", "/tmp/logs/f.log", "f.log"},
                                           FullPathCase{"/a/b/", "/a/b/", nullptr},
                                           FullPathCase{"/../..", "/", nullptr}));

// The name has 18 characters, so both the 8-byte buffer and the size query get 19, and the short
// buffer keeps its old text. An empty or null name answers 0.
TEST(FullPathTest, SmallBufferGetsTheSizeNeeded) {
  const char *name = "/tmp/some/file.log";
  char buffer[8] = "unused";
  DWORD n = GetFullPathNameA(name, sizeof buffer, buffer, nullptr);
  EXPECT_EQ(n, strlen(name) + 1);
  EXPECT_STREQ(buffer, "unused");
  EXPECT_EQ(GetFullPathNameA(name, 0, nullptr, nullptr), strlen(name) + 1);
  EXPECT_EQ(GetFullPathNameA("", sizeof buffer, buffer, nullptr), 0u);
  EXPECT_EQ(GetFullPathNameA(nullptr, sizeof buffer, buffer, nullptr), 0u);
}

TEST(VersionTest, ReportsAWindowsNtPlatform) {
  OSVERSIONINFOA info;
  memset(&info, 0, sizeof info);
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, (DWORD)VER_PLATFORM_WIN32_NT);
  // The call reads this field to learn which structure it was given; 10 matches none, so it must
  // refuse.
  info.dwOSVersionInfoSize = 10;
  EXPECT_FALSE(GetVersionExA(&info));
}

}  // namespace

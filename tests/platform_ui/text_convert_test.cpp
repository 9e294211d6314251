// The kernel32 text conversions that the dialogs rely on: the ANSI code page
// is 1252, and a WCHAR element holds one UTF-16 unit.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// One conversion from wide text: the bytes expected without their terminating 0, and whether a
// character had to be replaced. used_default is not compared in the UTF-8 cases.
struct ToAnsiCase {
  const char *name;
  std::wstring wide;
  UINT code_page;
  std::string bytes;
  BOOL used_default;
};

class ToAnsi : public ::testing::TestWithParam<ToAnsiCase> {};

TEST_P(ToAnsi, ConvertsAsWindows) {
  const ToAnsiCase &c = GetParam();
  char out[32] = {};
  // Neither TRUE nor FALSE, so a flag that the call leaves untouched is noticed.
  BOOL used = -1;
  // Windows refuses the used-default pointer for CP_UTF8, so it is passed for the ANSI page alone.
  const bool ansi = c.code_page != CP_UTF8;
  int n = WideCharToMultiByte(c.code_page, 0, c.wide.c_str(), -1, out, sizeof out, nullptr, ansi ? &used : nullptr);
  EXPECT_EQ(n, static_cast<int>(c.bytes.size()) + 1) << "with the terminating 0";
  EXPECT_EQ(std::string(out), c.bytes);
  if (ansi) {
    EXPECT_EQ(used, c.used_default);
  }
}

// U+3042 has no place in 1252 and becomes '?'. The surrogates D83D DE00 form the one character
// U+1F600, which takes four bytes in UTF-8. The literal after \xe7 is split because the 'a' that
// follows would be read as another hex digit.
const ToAnsiCase kToAnsi[] = {
    {"ascii", L"abc", CP_ACP, "abc", FALSE},
    {"latin1", L"Fran\u00e7ais", CP_ACP, "Fran\xe7" "ais", FALSE},
    {"cp1252_high", L"\u20ac\u2026", CP_ACP, "\x80\x85", FALSE},
    {"outside_1252", L"x\u3042", CP_ACP, "x?", TRUE},
    {"utf8", L"\u00e9\u3042", CP_UTF8, "\xc3\xa9\xe3\x81\x82", FALSE},
    {"utf8_surrogates", std::wstring{0xD83D, 0xDE00}, CP_UTF8, "\xf0\x9f\x98\x80", FALSE},
};
INSTANTIATE_TEST_SUITE_P(Text, ToAnsi, ::testing::ValuesIn(kToAnsi),
                         [](const ::testing::TestParamInfo<ToAnsiCase> &i) { return std::string(i.param.name); });

TEST(TextConvert, SizesShortBuffersAndBackAgain) {
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"abc", -1, nullptr, 0, nullptr, nullptr), 4) << "size query";
  char two[2];
  SetLastError(0);
  // With an explicit length no terminating 0 is added, so 3 bytes are needed and 2 are too few. A
  // length of 0 is a wrong parameter, not an empty text.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"abc", 3, two, sizeof two, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"abc", 0, two, sizeof two, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  WCHAR wide[8] = {};
  // Two characters and the terminating 0, since the length is -1; the UTF-8 call below gives its
  // length and gets no 0 counted.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x80z", -1, wide, 8), 3);
  EXPECT_EQ(std::wstring(wide), L"\u20acz");
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xf0\x9f\x98\x80", 4, wide, 8), 2) << "a surrogate pair";
  EXPECT_EQ(wide[0], static_cast<WCHAR>(0xD83D));
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

}  // namespace

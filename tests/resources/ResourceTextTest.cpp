// zelvek3's resources under Wine with the real user32 and gdi32: every
// language carries every resource, its mnemonics are unique within each
// dialog, and every text of every template fits its control when measured
// with the dialog's own font (the titles with the wizard's bold title font).
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "Languages.h"
#include "ResourceText.h"

namespace {

using zvres::kDialogIds;
using zvres::kLanguages;
using zvres::kStringIds;

constexpr int kTitleId = 2103;

const auto kRtDialog = MAKEINTRESOURCEW(5);
const auto kRtGroupIcon = MAKEINTRESOURCEW(14);

std::string Narrow(const std::wstring& text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size > 0 ? size : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], size, nullptr, nullptr);
  out.resize(out.size() - 1);
  return out;
}

std::wstring WindowText(HWND window) {
  WCHAR text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

std::wstring ClassOf(HWND window) {
  WCHAR name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// The mnemonic of a control text ('&' before a character, "&&" being a
// literal '&'), folded to lower case; 0 when there is none.
wchar_t Mnemonic(const std::wstring& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == L'&') {
      if (text[i + 1] != L'&') {
        WCHAR key = text[i + 1];
        CharLowerBuffW(&key, 1);
        return key;
      }
      ++i;
    }
  }
  return 0;
}

INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class ResourcesByLanguage : public ::testing::TestWithParam<zvres::Language> {
 protected:
  void SetUp() override {
    module_ = zvres::ResourceModule();
    ASSERT_NE(module_, nullptr) << "cannot load " << ZVRES_MODULE;
  }

  // The dialog `id` of this language, made from its template (hidden) under
  // a hidden parent window for the wizard pages.
  HWND MakeDialog(WORD id) {
    const void* tmpl = zvres::LockExact(module_, kRtDialog, id, GetParam().id);
    if (tmpl == nullptr) {
      return nullptr;
    }
    HWND parent = nullptr;
    if (zvres::IsWizardPage(id)) {
      parent = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
      parents_.push_back(parent);
    }
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), static_cast<LPCDLGTEMPLATEW>(tmpl), parent,
                                      QuietProc, 0);
  }

  void TearDown() override {
    for (HWND parent : parents_) {
      DestroyWindow(parent);
    }
  }

  HMODULE module_ = nullptr;
  std::vector<HWND> parents_;
};

TEST_P(ResourcesByLanguage, CarriesEveryResourceInItsOwnLanguage) {
  const LANGID lang = GetParam().id;
  for (WORD id : kDialogIds) {
    EXPECT_NE(zvres::LockExact(module_, kRtDialog, id, lang), nullptr) << "dialog " << id;
  }
  EXPECT_NE(zvres::LockExact(module_, kRtGroupIcon, 2001, lang), nullptr) << "icon group 2001";
  for (WORD id : kStringIds) {
    std::wstring text;
    ASSERT_TRUE(zvres::LoadExactString(module_, id, lang, &text)) << "string " << id;
    EXPECT_FALSE(text.empty()) << "string " << id;
    // Only 4103 is a format; it takes the printer's name exactly once.
    size_t percents = 0;
    for (size_t at = text.find(L'%'); at != std::wstring::npos; at = text.find(L'%', at + 1)) {
      ++percents;
      EXPECT_EQ(text.compare(at, 2, L"%s"), 0) << "string " << id << ": " << Narrow(text);
    }
    EXPECT_EQ(percents, id == 4103 ? 1u : 0u) << "string " << id << ": " << Narrow(text);
  }
}

TEST_P(ResourcesByLanguage, MnemonicsAreUniqueWithinEachDialog) {
  for (WORD id : kDialogIds) {
    HWND dialog = MakeDialog(id);
    ASSERT_NE(dialog, nullptr) << "dialog " << id;
    std::map<wchar_t, std::wstring> seen;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      if ((GetWindowLongW(child, GWL_STYLE) & SS_NOPREFIX) && ClassOf(child) == L"Static") {
        continue;
      }
      const std::wstring text = WindowText(child);
      const wchar_t key = Mnemonic(text);
      if (key == 0) {
        continue;
      }
      auto [at, fresh] = seen.emplace(key, text);
      EXPECT_TRUE(fresh) << "dialog " << id << ": \"" << Narrow(text) << "\" and \"" << Narrow(at->second) << "\"";
    }
    DestroyWindow(dialog);
  }
}

// What a template says about itself (DLGTEMPLATEEX): its head, font and
// items, read as the dialog manager reads them.
struct TemplateItem {
  DWORD style = 0;
  int id = 0;
  WORD kind = 0;  // class ordinal: 0x80 button, 0x81 edit, 0x82 static, 0x83 list box
};
struct TemplateHead {
  DWORD style = 0;
  short cx = 0, cy = 0;
  WORD points = 0;
  std::wstring face;
  std::vector<TemplateItem> items;
};

const WORD* SkipSzOrOrd(const WORD* at, WORD* ordinal = nullptr) {
  if (*at == 0xFFFF) {
    if (ordinal != nullptr) *ordinal = at[1];
    return at + 2;
  }
  while (*at++ != 0) {
  }
  return at;
}

const WORD* AlignDword(const WORD* at) {
  return reinterpret_cast<const WORD*>((reinterpret_cast<UINT_PTR>(at) + 3) & ~static_cast<UINT_PTR>(3));
}

bool ReadTemplate(const void* bytes, TemplateHead* head) {
  const auto* words = static_cast<const WORD*>(bytes);
  if (words[0] != 1 || words[1] != 0xFFFF) {
    return false;  // not a DLGTEMPLATEEX
  }
  head->style = *reinterpret_cast<const DWORD*>(words + 6);
  const WORD count = words[8];
  head->cx = static_cast<short>(words[11]);
  head->cy = static_cast<short>(words[12]);
  const WORD* at = SkipSzOrOrd(SkipSzOrOrd(SkipSzOrOrd(words + 13)));  // menu, class, caption
  head->points = at[0];
  head->face.assign(reinterpret_cast<const WCHAR*>(at + 3));
  at = SkipSzOrOrd(at + 3);
  for (WORD i = 0; i < count; ++i) {
    at = AlignDword(at);
    TemplateItem item;
    item.style = *reinterpret_cast<const DWORD*>(at + 4);
    item.id = static_cast<int>(*reinterpret_cast<const DWORD*>(at + 10));
    at = SkipSzOrOrd(SkipSzOrOrd(at + 12, &item.kind));  // class, title
    at = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(at + 1) + *at);  // creation data
    head->items.push_back(item);
  }
  return true;
}

struct DialogShape {
  WORD id;
  short cx, cy;
  DWORD style;  // bits the template must carry
};
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION;
constexpr DWORD kPopupStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DialogShape kShapes[] = {
    {3002, 317, 179, kPageStyle},  {3003, 317, 179, kPageStyle}, {3004, 317, 179, kPageStyle},
    {3101, 195, 139, kPopupStyle}, {3102, 130, 62, kPopupStyle | DS_CENTER},
    {3103, 160, 62, kPopupStyle | DS_CENTER},
};

// Every control the code uses, with its kind: class, the style bits it must
// carry (the low four bits being the button or static type) and the ones it
// must not.
constexpr WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83;
struct ControlShape {
  WORD dialog;
  int id;
  WORD kind;
  DWORD style;
  DWORD without;
};
constexpr ControlShape kControls[] = {
    {3002, 2103, kStatic, SS_LEFT, 0},
    {3002, 2104, kStatic, SS_LEFT, 0},
    {3002, 2105, kStatic, SS_LEFT, 0},
    {3002, 3202, kButton, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0},
    {3002, 3203, kButton, BS_AUTORADIOBUTTON, WS_GROUP},
    {3002, 3201, kButton, BS_PUSHBUTTON | WS_TABSTOP, 0},
    {3002, 3307, kStatic, SS_LEFT, 0},
    {3002, 3308, kStatic, SS_LEFT, 0},
    {3002, 3309, kEdit, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, ES_PASSWORD | ES_NUMBER},
    {3003, 2103, kStatic, SS_LEFT, 0},
    {3003, 2104, kStatic, SS_LEFT, 0},
    {3003, 2105, kStatic, SS_LEFT, 0},
    {3003, 2106, kStatic, SS_LEFT, 0},
    {3003, 3401, kListBox, WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_USETABSTOPS, LBS_SORT},
    {3004, 2103, kStatic, SS_LEFT, 0},
    {3004, 2104, kStatic, SS_LEFT, 0},
    {3004, 2105, kStatic, SS_LEFT, 0},
    {3004, 3204, kButton, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0},
    {3004, 3205, kButton, BS_AUTORADIOBUTTON, WS_GROUP},
    {3004, 3350, kEdit, WS_BORDER | ES_AUTOHSCROLL, ES_NUMBER | ES_UPPERCASE},
    {3004, 3305, kEdit, WS_BORDER | ES_UPPERCASE, 0},
    {3004, 3306, kEdit, WS_BORDER | ES_UPPERCASE, 0},
    {3004, 2107, kStatic, SS_LEFT, 0},
    {3004, 3355, kButton, BS_AUTOCHECKBOX | WS_TABSTOP, 0},
    {3101, 3204, kButton, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0},
    {3101, 3205, kButton, BS_AUTORADIOBUTTON, 0},
    {3101, 3206, kButton, BS_AUTOCHECKBOX | WS_TABSTOP, 0},
    {3101, 3301, kEdit, WS_BORDER | ES_NUMBER, 0},
    {3101, 3302, kEdit, WS_BORDER | ES_NUMBER, 0},
    {3101, 3303, kEdit, WS_BORDER | ES_NUMBER, 0},
    {3101, 3304, kEdit, WS_BORDER | ES_NUMBER, 0},
    {3101, IDOK, kButton, BS_DEFPUSHBUTTON, 0},
    {3101, IDCANCEL, kButton, BS_PUSHBUTTON, 0},
    {3102, -1, kStatic, SS_CENTER, 0},
    {3102, IDCANCEL, kButton, BS_PUSHBUTTON, 0},
    {3103, -1, kStatic, SS_CENTER, 0},
    {3103, IDCANCEL, kButton, BS_PUSHBUTTON, 0},
};

TEST_P(ResourcesByLanguage, TemplatesCarryTheirSizeFontAndControls) {
  const bool japanese = GetParam().id == 1041;
  for (const DialogShape& shape : kShapes) {
    TemplateHead head;
    const void* bytes = zvres::LockExact(module_, kRtDialog, shape.id, GetParam().id);
    ASSERT_NE(bytes, nullptr) << "dialog " << shape.id;
    ASSERT_TRUE(ReadTemplate(bytes, &head)) << "dialog " << shape.id;
    EXPECT_EQ(head.cx, shape.cx) << "dialog " << shape.id;
    EXPECT_EQ(head.cy, shape.cy) << "dialog " << shape.id;
    EXPECT_EQ(head.style & shape.style, shape.style) << "dialog " << shape.id;
    EXPECT_EQ(head.points, japanese ? 9 : 8) << "dialog " << shape.id;
    EXPECT_EQ(Narrow(head.face), japanese ? "MS UI Gothic" : "MS Shell Dlg") << "dialog " << shape.id;
    for (const ControlShape& control : kControls) {
      if (control.dialog != shape.id) {
        continue;
      }
      const TemplateItem* item = nullptr;
      for (const TemplateItem& candidate : head.items) {
        if (candidate.id == control.id && candidate.kind == control.kind) {
          item = &candidate;
          break;
        }
      }
      ASSERT_NE(item, nullptr) << "dialog " << shape.id << " control " << control.id;
      const DWORD typeBits = control.kind == kButton || control.kind == kStatic ? 0x0Fu : 0u;
      EXPECT_EQ(item->style & typeBits, control.style & typeBits) << "dialog " << shape.id << " control " << control.id;
      EXPECT_EQ(item->style & control.style & ~typeBits, control.style & ~typeBits)
          << "dialog " << shape.id << " control " << control.id;
      EXPECT_EQ(item->style & control.without, 0u) << "dialog " << shape.id << " control " << control.id;
    }
  }
}

// The ANSI code page of `language`: the one zelvek3's ANSI dialogs and
// formatted messages are shown in on a system of that language.
UINT AnsiCodePage(LANGID language) {
  UINT codePage = 0;
  GetLocaleInfoW(MAKELCID(language, SORT_DEFAULT), LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                 reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR));
  return codePage;
}

// Whether every character of `text` has its own form in `codePage` (no "?"
// and no look-alike stands in).
bool FitsCodePage(const std::wstring& text, UINT codePage) {
  if (text.empty()) {
    return true;
  }
  BOOL defaulted = FALSE;
  const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, &defaulted);
  return size > 0 && !defaulted;
}

TEST_P(ResourcesByLanguage, EveryTextHasItsFormInTheLanguagesAnsiCodePage) {
  const UINT codePage = AnsiCodePage(GetParam().id);
  ASSERT_NE(codePage, 0u);
  for (WORD id : kStringIds) {
    std::wstring text;
    ASSERT_TRUE(zvres::LoadExactString(module_, id, GetParam().id, &text)) << "string " << id;
    EXPECT_TRUE(FitsCodePage(text, codePage)) << "string " << id << " in code page " << codePage << ": "
                                              << Narrow(text);
  }
  for (WORD id : kDialogIds) {
    HWND dialog = MakeDialog(id);
    ASSERT_NE(dialog, nullptr) << "dialog " << id;
    EXPECT_TRUE(FitsCodePage(WindowText(dialog), codePage)) << "dialog " << id << " caption";
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      const std::wstring text = WindowText(child);
      EXPECT_TRUE(FitsCodePage(text, codePage))
          << "dialog " << id << " control " << GetDlgCtrlID(child) << " in code page " << codePage << ": "
          << Narrow(text);
    }
    DestroyWindow(dialog);
  }
}

// Room the control leaves for its text, in pixels, and whether the text may
// wrap onto several lines.
struct TextRoom {
  bool measured = false;
  bool wraps = false;
  RECT box{};
};

TextRoom RoomOf(HWND control) {
  TextRoom room;
  RECT client{};
  GetClientRect(control, &client);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  const std::wstring kind = ClassOf(control);
  if (kind == L"Static") {
    const LONG type = style & SS_TYPEMASK;
    if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
      room = {true, true, client};
    }
  } else if (kind == L"Button") {
    const LONG type = style & BS_TYPEMASK;
    // A check box or radio button draws its box (13 pixels at 96 dpi) and a
    // gap before the text; a push button keeps a margin on each side.
    if (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON || type == BS_AUTOCHECKBOX || type == BS_CHECKBOX) {
      client.right -= 18;
      room = {true, false, client};
    } else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
      InflateRect(&client, -4, -3);
      room = {true, false, client};
    }
  }
  return room;
}

// The box the text needs, drawn as the control draws it in `font`.
RECT Needed(HFONT font, const std::wstring& text, const TextRoom& room, bool noPrefix) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  RECT need = {0, 0, room.box.right - room.box.left, 0};
  UINT flags = DT_CALCRECT | DT_EXPANDTABS | (room.wraps ? DT_WORDBREAK : DT_SINGLELINE) | (noPrefix ? DT_NOPREFIX : 0);
  DrawTextW(dc, text.c_str(), -1, &need, flags);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return need;
}

TEST_P(ResourcesByLanguage, EveryTextFitsItsControl) {
  HFONT title = zvres::CreateWizardTitleFont();
  ASSERT_NE(title, nullptr);
  for (WORD id : kDialogIds) {
    HWND dialog = MakeDialog(id);
    ASSERT_NE(dialog, nullptr) << "dialog " << id;
    const auto dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(dialogFont, nullptr) << "dialog " << id;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      const std::wstring text = WindowText(child);
      const TextRoom room = RoomOf(child);
      if (!room.measured || text.empty()) {
        continue;
      }
      const int control = GetDlgCtrlID(child);
      const bool noPrefix = ClassOf(child) == L"Static" && (GetWindowLongW(child, GWL_STYLE) & SS_NOPREFIX);
      const HFONT font = zvres::IsWizardPage(id) && control == kTitleId ? title : dialogFont;
      const RECT need = Needed(font, text, room, noPrefix);
      const LONG width = room.box.right - room.box.left;
      const LONG height = room.box.bottom - room.box.top;
      EXPECT_LE(need.right - need.left, width) << "dialog " << id << " control " << control << " too narrow: \""
                                               << Narrow(text) << "\"";
      EXPECT_LE(need.bottom - need.top, height) << "dialog " << id << " control " << control << " too low ("
                                                << need.bottom - need.top << " > " << height << "): \""
                                                << Narrow(text) << "\"";
    }
    DestroyWindow(dialog);
  }
  DeleteObject(title);
}

// A pop-up dialog's caption fits its title bar beside the close button.
TEST_P(ResourcesByLanguage, EveryCaptionFitsItsTitleBar) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  HFONT captionFont = CreateFontIndirectW(&metrics.lfCaptionFont);
  ASSERT_NE(captionFont, nullptr);
  for (WORD id : kDialogIds) {
    if (zvres::IsWizardPage(id)) {
      continue;  // a page's caption is the wizard's, whose frame is wider
    }
    HWND dialog = MakeDialog(id);
    ASSERT_NE(dialog, nullptr) << "dialog " << id;
    RECT frame{};
    GetWindowRect(dialog, &frame);
    TextRoom room{true, false, {0, 0, frame.right - frame.left, 0}};
    // Frame edges, the close button and a gap before it.
    room.box.right -= 2 * GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CXSIZE) + 12;
    const std::wstring caption = WindowText(dialog);
    const RECT need = Needed(captionFont, caption, room, true);
    EXPECT_LE(need.right - need.left, room.box.right) << "dialog " << id << " caption: \"" << Narrow(caption) << "\"";
    DestroyWindow(dialog);
  }
  DeleteObject(captionFont);
}

// The two radio buttons of one choice are one group, so that choosing one
// clears the other: no item from the first up to the second starts a group.
struct RadioPair {
  WORD dialog;
  int first, second;
};
constexpr RadioPair kRadioPairs[] = {{3002, 3202, 3203}, {3004, 3204, 3205}, {3101, 3204, 3205}};

TEST_P(ResourcesByLanguage, RadioButtonsOfOneChoiceShareAGroup) {
  for (const RadioPair& pair : kRadioPairs) {
    TemplateHead head;
    ASSERT_TRUE(ReadTemplate(zvres::LockExact(module_, kRtDialog, pair.dialog, GetParam().id), &head));
    bool inGroup = false, reached = false;
    for (const TemplateItem& item : head.items) {
      if (item.id == pair.first) {
        inGroup = true;
      } else if (inGroup && (item.style & WS_GROUP)) {
        break;
      } else if (inGroup && item.id == pair.second) {
        reached = true;
        break;
      }
    }
    EXPECT_TRUE(reached) << "dialog " << pair.dialog << ": " << pair.second << " is not in the group of "
                         << pair.first;
  }
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, ResourcesByLanguage, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<zvres::Language>& param) {
                           return "lang" + std::to_string(param.param.id);
                         });

}  // namespace

// Shows zelvek3's dialogs and message boxes in one language, one after the
// other, for tools/pictures.sh to photograph.  They are shown as zelvek3
// shows them: the wizard pages inside an ANSI property-sheet wizard with
// the bold title font, the other dialogs by DialogBoxIndirectParamA, the
// messages by MessageBoxW (4103 formatted and shown by MessageBoxA).
//
//   zelvek3_dialog_shot LANGID [ID...]      (all dialogs and messages by default)
//
// For each item it writes "SHOT id left top right bottom" to standard output
// once the window is drawn, and closes the window when a line arrives on
// standard input; "FAIL id" when the window does not appear.  Exit code 0
// when every item was shown.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Languages.h"
#include "ResourceText.h"

namespace {

constexpr int kTitleId = 2103;
constexpr DWORD kAppearLimitMs = 10000;
constexpr DWORD kDrawSettleMs = 400;
const auto kRtDialog = MAKEINTRESOURCEW(5);

// Messages: the caption and icon zelvek3's device uses for each of them.
struct MessageKind {
  WORD id;
  bool error;
};
constexpr MessageKind kMessages[] = {{4003, true},  {4004, true},  {4005, true},  {4006, false}, {4101, false},
                                     {4102, false}, {4103, false}, {4104, false}, {4105, false}, {4106, false}};
// The printer name that takes the place of %s in 4103.
constexpr char kPrinterName[] = "PR-4100";

HMODULE g_module = nullptr;
LANGID g_language = 0;
HFONT g_titleFont = nullptr;

std::wstring LoadText(WORD id) {
  std::wstring text;
  zvres::LoadExactString(g_module, id, g_language, &text);
  return text;
}

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)) {
    EndDialog(window, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    HWND title = GetDlgItem(window, kTitleId);
    if (title != nullptr && g_titleFont != nullptr) {
      SendMessageA(title, WM_SETFONT, reinterpret_cast<WPARAM>(g_titleFont), TRUE);
    }
    return TRUE;
  }
  return FALSE;
}

struct Item {
  WORD id = 0;
  DWORD thread = 0;
};

// The first visible top-level window of `thread`.
HWND FindShown(DWORD thread) {
  HWND found = nullptr;
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM out) -> BOOL {
        if (IsWindowVisible(window)) {
          *reinterpret_cast<HWND*>(out) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Waits for the item's window, reports it, waits for the go-ahead line and
// closes it.
DWORD WINAPI Photographer(LPVOID parameter) {
  const Item* item = static_cast<const Item*>(parameter);
  HWND window = nullptr;
  for (DWORD waited = 0; window == nullptr && waited < kAppearLimitMs; waited += 50) {
    Sleep(50);
    window = FindShown(item->thread);
  }
  if (window == nullptr) {
    std::printf("FAIL %u\n", item->id);
    std::fflush(stdout);
    return 1;
  }
  SetWindowPos(window, HWND_TOP, 16, 16, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetForegroundWindow(window);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Sleep(kDrawSettleMs);
  RECT box{};
  GetWindowRect(window, &box);
  std::printf("SHOT %u %ld %ld %ld %ld\n", item->id, box.left, box.top, box.right, box.bottom);
  std::fflush(stdout);
  char line[64];
  if (std::fgets(line, sizeof line, stdin) == nullptr) {
    // The caller went away: close anyway so that the program ends.
  }
  if (zvres::IsWizardPage(item->id)) {
    PostMessageA(window, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
  } else {
    // Every dialog and message box here has a Cancel or OK button.
    PostMessageA(window, WM_COMMAND, item->id >= 4000 ? IDOK : IDCANCEL, 0);
  }
  return 0;
}

// Shows item `id` modally on this thread; false when it could not be shown.
bool Show(WORD id) {
  if (id >= 4000) {
    const bool error = [id] {
      for (const MessageKind& kind : kMessages) {
        if (kind.id == id) return kind.error;
      }
      return false;
    }();
    const UINT flags = (error ? MB_ICONERROR : MB_ICONWARNING) | MB_SETFOREGROUND;
    const std::wstring caption = LoadText(error ? 4002 : 4001);
    const std::wstring text = LoadText(id);
    if (text.empty()) {
      return false;
    }
    if (id == 4103) {
      char format[1024] = {}, captionA[512] = {}, shown[1024] = {};
      WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, format, sizeof format - 1, nullptr, nullptr);
      WideCharToMultiByte(CP_ACP, 0, caption.c_str(), -1, captionA, sizeof captionA - 1, nullptr, nullptr);
      wsprintfA(shown, format, kPrinterName);
      return MessageBoxA(nullptr, shown, captionA, flags) != 0;
    }
    return MessageBoxW(nullptr, text.c_str(), caption.c_str(), flags) != 0;
  }
  const void* tmpl = zvres::LockExact(g_module, kRtDialog, id, g_language);
  if (tmpl == nullptr) {
    return false;
  }
  if (!zvres::IsWizardPage(id)) {
    return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), static_cast<LPCDLGTEMPLATEA>(tmpl), nullptr,
                                   DialogProc, 0) != -1;
  }
  PROPSHEETPAGEA page{};
  page.dwSize = PROPSHEETPAGEA_V1_SIZE;
  page.dwFlags = PSP_DLGINDIRECT;
  page.hInstance = GetModuleHandleA(nullptr);
  page.pResource = static_cast<LPCDLGTEMPLATEA>(tmpl);
  page.pfnDlgProc = PageProc;
  HPROPSHEETPAGE handle = CreatePropertySheetPageA(&page);
  if (handle == nullptr) {
    return false;
  }
  PROPSHEETHEADERA sheet{};
  sheet.dwSize = PROPSHEETHEADERA_V1_SIZE;
  sheet.dwFlags = PSH_WIZARD;
  sheet.hInstance = GetModuleHandleA(nullptr);
  sheet.nPages = 1;
  sheet.phpage = &handle;
  return PropertySheetA(&sheet) != -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s LANGID [ID...]\n", argv[0]);
    return 2;
  }
  g_language = static_cast<LANGID>(std::strtoul(argv[1], nullptr, 10));
  g_module = zvres::ResourceModule();
  if (g_module == nullptr) {
    std::fprintf(stderr, "cannot load %s\n", ZVRES_MODULE);
    return 2;
  }
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  g_titleFont = zvres::CreateWizardTitleFont();

  std::vector<WORD> ids;
  for (int i = 2; i < argc; ++i) {
    ids.push_back(static_cast<WORD>(std::strtoul(argv[i], nullptr, 10)));
  }
  if (ids.empty()) {
    ids.assign(std::begin(zvres::kDialogIds), std::end(zvres::kDialogIds));
    for (const MessageKind& kind : kMessages) {
      ids.push_back(kind.id);
    }
  }
  int status = 0;
  for (WORD id : ids) {
    Item item{id, GetCurrentThreadId()};
    HANDLE photographer = CreateThread(nullptr, 0, Photographer, &item, 0, nullptr);
    if (photographer == nullptr || !Show(id)) {
      std::printf("FAIL %u\n", id);
      std::fflush(stdout);
      status = 1;
    }
    if (photographer != nullptr) {
      WaitForSingleObject(photographer, INFINITE);
      DWORD code = 0;
      GetExitCodeThread(photographer, &code);
      status |= static_cast<int>(code);
      CloseHandle(photographer);
    }
  }
  DeleteObject(g_titleFont);
  return status;
}

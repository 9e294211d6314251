// Shows zelvek3's printer search wizard at work in one language, for
// tools/pictures.sh to photograph.  The program is a printer driver in
// small: it loads zelvek3 through its exports, gives the device a language
// and a community, and selects in mode 1 by a port that the address
// resolution does not know, so the wizard comes up.  A second thread then
// works the wizard through standard Win32 calls, as a person would: the
// community field, the search details, a search that lists the printers of
// the network, a search that finds nothing, a typed address, and every
// warning the pages give on the way.
//
//   zelvek3_wizard_shot LANGID PORT FAILING UNREACHABLE QUIET_BROADCAST HOST
//
//   PORT             a port name that the address resolution leaves unresolved
//   FAILING          the address of a listed printer that stops answering
//                    once the list has been photographed (the caller stops it)
//   UNREACHABLE      an address where no printer answers
//   QUIET_BROADCAST  a broadcast address that no printer answers
//   HOST             a printer's host name, typed on the address page
//
// The protocol is the dialog program's: "SHOT name left top right bottom"
// once a state is drawn (the wizard's rectangle; for a dialog or message over
// the wizard, its rectangle follows), then it waits for a line on standard
// input; "FAIL name" when a state did not come.  Exit code 0 when every state was shown and the
// selection by the typed host name succeeded.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "JomvekToolApi.h"
#include "TIQSupportedModel.h"
#include "resource.h"

namespace {

// Upper bounds: one state to come (a search or a failing read included),
// the wizard to end after the last Finish.
constexpr DWORD kStateLimitMs = 30000;
constexpr DWORD kDriverLimitMs = 20 * kStateLimitMs;
constexpr DWORD kPollMs = 50;
constexpr DWORD kDrawSettleMs = 400;
constexpr int kGapPixels = 16;
// The message boxes' text control, as user32 makes it.
constexpr int kMessageTextId = 0xFFFF;
constexpr char kDisplayName[] = "Varnel 2600";

struct Arguments {
  LANGID language = 0;
  const char* port = nullptr;
  const char* failing = nullptr;
  const char* unreachable = nullptr;
  const char* quietBroadcast = nullptr;
  const char* host = nullptr;
};

bool IsDialog(HWND window) {
  char name[16] = "";
  GetClassNameA(window, name, sizeof name);
  return std::strcmp(name, "#32770") == 0 && IsWindowVisible(window);
}

HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

struct Search {
  HWND sheet;
  HWND found;
};

// The visible property sheet of `thread`.
HWND FindSheet(DWORD thread) {
  Search search{nullptr, nullptr};
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM parameter) -> BOOL {
        Search* s = reinterpret_cast<Search*>(parameter);
        if (IsDialog(window) && CurrentPage(window) != nullptr) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A visible dialog of `thread` other than the sheet: a message box, a
// progress dialog or the search details.
HWND FindOther(DWORD thread, HWND sheet) {
  Search search{sheet, nullptr};
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM parameter) -> BOOL {
        Search* s = reinterpret_cast<Search*>(parameter);
        if (window != s->sheet && IsDialog(window)) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool IsMessageBox(HWND window) { return GetDlgItem(window, kMessageTextId) != nullptr; }

template <typename Condition>
bool WaitUntil(Condition condition) {
  for (DWORD waited = 0; waited < kStateLimitMs; waited += kPollMs) {
    if (condition()) return true;
    Sleep(kPollMs);
  }
  return condition();
}

class CWizardDriver {
 public:
  CWizardDriver(DWORD uiThread, const Arguments& arguments) : m_thread(uiThread), m_args(arguments) {}

  // Works the wizard from its first page to the successful Finish; false
  // (after "FAIL step") when a state did not come.
  bool Run();
  // Closes whatever is left open, so that the selection returns.
  void CloseAll();

 private:
  bool Fail(const char* step) {
    std::printf("FAIL %s\n", step);
    std::fflush(stdout);
    return false;
  }
  // The page of the sheet that holds control `id`, waited for.
  HWND WaitForPage(int controlId);
  // A message box (or another dialog) over the sheet, waited for.
  HWND WaitForMessage();
  HWND WaitForDialog();
  bool WaitWithoutOthers();
  // Reports `name` with the sheet and `over` (may be null) and waits for
  // the go-ahead line.
  void Shot(const char* name, HWND over);
  // Photographs the message box that comes next and answers it.
  bool ShotMessage(const char* name);
  void Press(int button) { PostMessageA(m_sheet, PSM_PRESSBUTTON, button, 0); }
  static void Click(HWND control) { SendMessageA(control, BM_CLICK, 0, 0); }
  static void Type(HWND edit, const char* text) {
    SetWindowTextA(edit, "");
    for (const char* c = text; *c != '\0'; ++c) SendMessageA(edit, WM_CHAR, static_cast<BYTE>(*c), 1);
  }

  DWORD m_thread;
  const Arguments& m_args;
  HWND m_sheet = nullptr;
};

HWND CWizardDriver::WaitForPage(int controlId) {
  HWND page = nullptr;
  WaitUntil([&] {
    page = CurrentPage(m_sheet);
    return page != nullptr && GetDlgItem(page, controlId) != nullptr && IsWindowVisible(page) &&
           FindOther(m_thread, m_sheet) == nullptr;
  });
  return page != nullptr && GetDlgItem(page, controlId) != nullptr ? page : nullptr;
}

HWND CWizardDriver::WaitForMessage() {
  HWND box = nullptr;
  WaitUntil([&] {
    box = FindOther(m_thread, m_sheet);
    return box != nullptr && IsMessageBox(box);
  });
  return box != nullptr && IsMessageBox(box) ? box : nullptr;
}

HWND CWizardDriver::WaitForDialog() {
  HWND dialog = nullptr;
  WaitUntil([&] { return (dialog = FindOther(m_thread, m_sheet)) != nullptr; });
  return dialog;
}

bool CWizardDriver::WaitWithoutOthers() {
  return WaitUntil([&] { return FindOther(m_thread, m_sheet) == nullptr; });
}

void CWizardDriver::Shot(const char* name, HWND over) {
  RECT box{};
  GetWindowRect(m_sheet, &box);
  RECT other{};
  if (over != nullptr) {
    // Under Wine's virtual desktop a window over the wizard is not drawn
    // where it overlaps it: it is photographed below the wizard, and the
    // caller puts it over the wizard's middle.
    SetWindowPos(over, nullptr, box.left, box.bottom + kGapPixels, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(over, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    GetWindowRect(over, &other);
  }
  Sleep(kDrawSettleMs);
  if (over != nullptr) {
    std::printf("SHOT %s %ld %ld %ld %ld %ld %ld %ld %ld\n", name, box.left, box.top, box.right, box.bottom, other.left,
                other.top, other.right, other.bottom);
  } else {
    std::printf("SHOT %s %ld %ld %ld %ld\n", name, box.left, box.top, box.right, box.bottom);
  }
  std::fflush(stdout);
  char line[64];
  if (std::fgets(line, sizeof line, stdin) == nullptr) {
    // The caller went away: go on, so that the program ends.
  }
}

bool CWizardDriver::ShotMessage(const char* name) {
  HWND box = WaitForMessage();
  if (box == nullptr) return Fail(name);
  Shot(name, box);
  Click(GetDlgItem(box, IDOK));
  return WaitWithoutOthers() || Fail(name);
}

bool CWizardDriver::Run() {
  if (!WaitUntil([&] { return (m_sheet = FindSheet(m_thread)) != nullptr; })) return Fail("wizard");
  SetWindowPos(m_sheet, nullptr, kGapPixels, kGapPixels, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetForegroundWindow(m_sheet);

  // Page 1 with the driver's community, then a community with a character
  // outside its ranges: 4106, and the driver's text is put back.
  HWND page = WaitForPage(IDC_COMMUNITY);
  if (page == nullptr) return Fail("wizard-1-method");
  Shot("wizard-1-method", nullptr);
  // A character that the ANSI code page of every language holds.
  char bad[8] = "";
  for (WCHAR c : {L'\u00A7', L'\u0E01'}) {
    BOOL lost = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &c, 1, bad, sizeof bad - 1, nullptr, &lost);
    if (n > 0 && !lost) {
      bad[n] = '\0';
      break;
    }
    bad[0] = '\0';
  }
  // Typed, then the character put in whole (it may take two bytes).
  HWND community = GetDlgItem(page, IDC_COMMUNITY);
  Type(community, "pub");
  SendMessageA(community, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(bad));
  Press(PSBTN_NEXT);
  if (!ShotMessage("wizard-1-4106")) return false;

  // A search of the whole network: its progress dialog, then the list.
  Press(PSBTN_NEXT);
  HWND progress = WaitForDialog();
  if (progress == nullptr || IsMessageBox(progress)) return Fail("wizard-2-searching");
  Shot("wizard-2-searching", progress);
  page = WaitForPage(IDC_PRINTER_LIST);
  HWND list = page != nullptr ? GetDlgItem(page, IDC_PRINTER_LIST) : nullptr;
  if (list == nullptr || SendMessageA(list, LB_GETCOUNT, 0, 0) <= 0) return Fail("wizard-2-found");
  Shot("wizard-2-found", nullptr);

  // Finish without a line: 4105; on the line of the printer that no longer
  // answers: 4101, and the page stays.
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  Press(PSBTN_FINISH);
  if (!ShotMessage("wizard-2-4105")) return false;
  const std::string line = std::string(m_args.failing) + "\t";
  const LRESULT at = SendMessageA(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(line.c_str()));
  if (at == LB_ERR) return Fail("wizard-2-4101");
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
  Press(PSBTN_FINISH);
  if (!ShotMessage("wizard-2-4101")) return false;

  // Back on page 1, the search details with a broadcast address that no
  // printer answers: 4103 with the printer's name, back to page 1.
  Press(PSBTN_BACK);
  page = WaitForPage(IDC_SEARCH_DETAILS);
  if (page == nullptr) return Fail("wizard-1-details");
  PostMessageA(GetDlgItem(page, IDC_SEARCH_DETAILS), BM_CLICK, 0, 0);
  HWND details = WaitForDialog();
  if (details == nullptr || GetDlgItem(details, IDC_SPECIFY_BROADCAST) == nullptr) return Fail("wizard-1-details");
  if (IsDlgButtonChecked(details, IDC_SPECIFY_BROADCAST) != BST_CHECKED) {
    Click(GetDlgItem(details, IDC_SPECIFY_BROADCAST));
  }
  std::string octets = m_args.quietBroadcast;
  for (int id = IDC_OCTET1; id <= IDC_OCTET4; ++id) {
    const size_t dot = octets.find('.');
    Type(GetDlgItem(details, id), octets.substr(0, dot).c_str());
    octets = dot == std::string::npos ? std::string() : octets.substr(dot + 1);
  }
  Shot("wizard-1-details", details);
  Click(GetDlgItem(details, IDOK));
  if (!WaitWithoutOthers()) return Fail("wizard-1-details");
  Press(PSBTN_NEXT);
  if (!ShotMessage("wizard-2-4103")) return false;

  // Page 3: Finish with no address (4104), with an address where nothing
  // answers (4102), then the printer's host name, which ends the wizard.
  page = WaitForPage(IDC_SPECIFY_ADDRESS);
  if (page == nullptr) return Fail("wizard-3-address");
  Click(GetDlgItem(page, IDC_SPECIFY_ADDRESS));
  Press(PSBTN_NEXT);
  page = WaitForPage(IDC_ADDRESS);
  if (page == nullptr) return Fail("wizard-3-address");
  HWND address = GetDlgItem(page, IDC_ADDRESS);
  Press(PSBTN_FINISH);
  if (!ShotMessage("wizard-3-4104")) return false;
  Type(address, m_args.unreachable);
  Press(PSBTN_FINISH);
  if (!ShotMessage("wizard-3-4102")) return false;
  Type(address, m_args.host);
  Shot("wizard-3-address", nullptr);
  Press(PSBTN_FINISH);
  if (!WaitUntil([&] { return !IsWindow(m_sheet); })) return Fail("finish");
  return true;
}

void CWizardDriver::CloseAll() {
  WaitUntil([&] {
    HWND sheet = FindSheet(m_thread);
    HWND other = FindOther(m_thread, sheet);
    if (other != nullptr) {
      PostMessageA(other, WM_COMMAND, IsMessageBox(other) ? IDOK : IDCANCEL, 0);
    } else if (sheet != nullptr) {
      PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    }
    Sleep(10 * kPollMs);
    return sheet == nullptr && other == nullptr;
  });
}

struct DriverStart {
  DWORD uiThread;
  const Arguments* arguments;
};

DWORD WINAPI DriveWizard(LPVOID parameter) {
  const DriverStart* start = static_cast<const DriverStart*>(parameter);
  CWizardDriver driver(start->uiThread, *start->arguments);
  const bool ok = driver.Run();
  if (!ok) driver.CloseAll();
  return ok ? 0 : 1;
}

bool SetNumber(const JomvekToolApi& api, JOMVEK_DEVICE device, const char* key, int32_t value) {
  return api.SetAttribute(device, key, &value) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s LANGID PORT FAILING UNREACHABLE QUIET_BROADCAST HOST\n", argv[0]);
    return 2;
  }
  Arguments arguments;
  arguments.language = static_cast<LANGID>(std::strtoul(argv[1], nullptr, 10));
  arguments.port = argv[2];
  arguments.failing = argv[3];
  arguments.unreachable = argv[4];
  arguments.quietBroadcast = argv[5];
  arguments.host = argv[6];

  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  JomvekToolApi api;
  std::string error;
  if (!jomvektool_bind(&api, "zelvek3.dll", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  JOMVEK_DEVICE device = api.OpenDevice("addreso.dll", "zeltrak5.dll");
  if (device == nullptr) {
    std::fprintf(stderr, "JOMVEK_OpenDevice gave no device\n");
    return 2;
  }
  // Short network waits keep the searches and the failing reads brief; the
  // progress dialogs still stay long enough to be photographed.
  const int16_t mode = kVekSelectByPort;
  const uint16_t language = arguments.language;
  bool set = api.SetAttribute(device, JOMVEK_ATTR_MODE, &mode) == 0 &&
             api.SetAttribute(device, JOMVEK_ATTR_LANG_ID, &language) == 0 &&
             api.SetAttribute(device, JOMVEK_ATTR_COMMUNITY, "public") == 0 &&
             SetNumber(api, device, JOMVEK_ATTR_FIND_TIMEOUT, 1) && SetNumber(api, device, JOMVEK_ATTR_FIND_RETRIES, 0) &&
             SetNumber(api, device, JOMVEK_ATTR_RETR_TIMEOUT, 1) && SetNumber(api, device, JOMVEK_ATTR_RETR_RETRIES, 0);
  int status = set ? 0 : 2;
  if (set) {
    DriverStart start{GetCurrentThreadId(), &arguments};
    HANDLE driver = CreateThread(nullptr, 0, DriveWizard, &start, 0, nullptr);
    if (driver == nullptr) {
      api.CloseDevice(device);
      return 2;
    }
    const int32_t selected =
        api.SelectDevice(device, nullptr, arguments.port, kDisplayName, kTIQSupportedOidPrefix);
    std::printf("selection answered %d\n", static_cast<int>(selected));
    WaitForSingleObject(driver, kDriverLimitMs);
    DWORD code = 1;
    GetExitCodeThread(driver, &code);
    CloseHandle(driver);
    status = code == 0 && selected == kVekSuccess ? 0 : 1;
  }
  api.CloseDevice(device);
  jomvektool_unbind(&api);
  // The device ends on a thread of zelvek3, which then unloads the module.
  for (DWORD waited = 0; waited < kStateLimitMs && GetModuleHandleA("zelvek3.dll") != nullptr; waited += kPollMs) {
    Sleep(kPollMs);
  }
  std::fflush(stdout);
  return status;
}

// The progress dialog of a set-up and the worker behind it, against slowtiq,
// whose set-up takes as long as LUR_SLOWTIQ_DELAY_MS says (read at the
// start of each set-up): the UI time-out, the late set-up that still makes
// its printer current (and not after a newer selection), cancel, the close
// that answers while a worker runs, value calls while a late set-up
// replaces the current printer.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "UiTestSupport.h"
#include "VekDeviceFixture.h"

namespace {

class VekWorker : public VekDeviceFixture {
protected:
    void SetUp() override
    {
        VekDeviceFixture::SetUp();
        SetDelay(0);
    }
    void TearDown() override
    {
        SetDelay(0);
        SetEnvironment("LUR_SLOWTIQ_NO_TRANSPORT", "0");
        VekDeviceFixture::TearDown();
    }
    static void SetDelay(int ms) { SetEnvironment("LUR_SLOWTIQ_DELAY_MS", std::to_string(ms)); }

    // A device on slowtiq in mode 1 with a UI time-out of `seconds`.
    JOMVEK_DEVICE OpenSlow(int32_t seconds)
    {
        JOMVEK_DEVICE device = Open("addreso.dll", "slowtiq.dll");
        vek.SetInt(device, JOMVEK_ATTR_UI_TIMEOUT, seconds);
        return device;
    }
    bool CurrentIs(JOMVEK_DEVICE device, const std::string &address)
    {
        return WaitFor([&] { return StringValue(device, JOMVEK_OPT_NETWORK_ADDRESS) == address; });
    }
};

DWORD Milliseconds(DWORD since)
{
    return GetTickCount() - since;
}

// The dialog ends at the time-out, the set-up goes on and its late success
// makes the printer current; the close answers at once and its thread waits
// for the worker.
TEST_F(VekWorker, TimedOutSetUpStillBecomesCurrent)
{
    JOMVEK_DEVICE device = OpenSlow(1);
    SetDelay(2500);
    const DWORD start = GetTickCount();
    EXPECT_EQ(SelectCancellingWizard(device, "IP_192.0.2.21"), kVekCancelled);
    EXPECT_LT(Milliseconds(start), 2400u) << "the dialog waited for the set-up";
    EXPECT_GE(Milliseconds(start), 950u) << "the time-out is given in seconds";
    EXPECT_EQ(StringValue(device, JOMVEK_OPT_NETWORK_ADDRESS), "");
    EXPECT_TRUE(CurrentIs(device, "192.0.2.21"));
    EXPECT_EQ(StringValue(device, "SysName"), "192.0.2.21");
    Close(device);
}

TEST_F(VekWorker, CloseAnswersWhileAWorkerRuns)
{
    JOMVEK_DEVICE device = OpenSlow(1);
    SetDelay(3000);
    const DWORD start = GetTickCount();
    EXPECT_EQ(SelectCancellingWizard(device, "IP_192.0.2.22"), kVekCancelled);
    const DWORD closing = GetTickCount();
    CloseNow(device);
    EXPECT_LT(Milliseconds(closing), 500u);
    EXPECT_EQ(ResolverCalls("WaitForRunningThreads"), 0) << "the device ended before its worker";
    EXPECT_TRUE(WaitFor([&] { return ResolverCalls("WaitForRunningThreads") == 1; }));
    EXPECT_GE(Milliseconds(start), 2900u);
}

// A selection that began after the late set-up started wins: the late
// printer is released instead of replacing the newer one.
TEST_F(VekWorker, LateSetUpYieldsToANewerSelection)
{
    JOMVEK_DEVICE device = OpenSlow(1);
    SetDelay(2500);
    EXPECT_EQ(SelectCancellingWizard(device, "IP_192.0.2.23"), kVekCancelled);
    SetDelay(0);
    vek.SetShort(device, JOMVEK_ATTR_MODE, kVekSelectByTryAddress);
    vek.SetText(device, JOMVEK_ATTR_TRY_ADDRESS, "192.0.2.24");
    EXPECT_EQ(SelectWithoutDialogs(device, nullptr), kVekSuccess);
    Sleep(2500);  // the late set-up has ended
    EXPECT_EQ(StringValue(device, JOMVEK_OPT_NETWORK_ADDRESS), "192.0.2.24");
    EXPECT_EQ(StringValue(device, "SysName"), "192.0.2.24");

    // A newer selection that selects nothing also stops the late one.
    vek.SetShort(device, JOMVEK_ATTR_MODE, kVekSelectByPort);
    SetDelay(2500);
    EXPECT_EQ(SelectCancellingWizard(device, "IP_192.0.2.25"), kVekCancelled);
    vek.SetShort(device, JOMVEK_ATTR_MODE, kVekSelectByTryAddress);
    vek.SetText(device, JOMVEK_ATTR_TRY_ADDRESS, "");
    EXPECT_EQ(SelectWithoutDialogs(device, nullptr), kVekInternalError);
    Sleep(2500);
    int16_t boolean = 0;
    EXPECT_EQ(vek.GetValueBoolean(device, "Duplex", 0, &boolean), kVekNoPrinter);
    Close(device);
}

// Cancel ends the dialog at once; the set-up stops at its checkpoint and
// never makes its printer current.
TEST_F(VekWorker, CancelledSetUpNeverBecomesCurrent)
{
    JOMVEK_DEVICE device = OpenSlow(0);
    SetDelay(2000);
    DWORD cancelled = 0;
    DWORD returned = 0;
    RunWithDriver(
        [&] {
            const int32_t result = Select(device, "IP_192.0.2.26");
            returned = GetTickCount();
            return static_cast<INT_PTR>(result);
        },
        [&](DWORD ui) {
            HWND dialog = WaitForDialog(ui, "Get Printer Information");
            ASSERT_NE(dialog, nullptr);
            cancelled = GetTickCount();
            SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
            CancelWizard(ui);
        });
    EXPECT_LT(returned - cancelled, 1000u);
    Sleep(2500);
    int16_t boolean = 0;
    EXPECT_EQ(vek.GetValueBoolean(device, "Duplex", 0, &boolean), kVekNoPrinter);
    Close(device);
}

// The driver's value calls go on while a late set-up replaces the current
// printer: each answers either "no printer" or the new printer's values,
// never anything of a released handle (the sanitizers watch the handles).
TEST_F(VekWorker, ValueCallsWhileALateSetUpReplacesThePrinter)
{
    JOMVEK_DEVICE device = OpenSlow(1);
    SetDelay(1500);
    EXPECT_EQ(SelectCancellingWizard(device, "IP_192.0.2.27"), kVekCancelled);
    const DWORD start = GetTickCount();
    int selected = 0;
    while (Milliseconds(start) < 2000) {
        int16_t boolean = 0;
        char text[256] = "";
        const int32_t flag = vek.GetValueBoolean(device, "Duplex", 0, &boolean);
        const int32_t name = vek.GetValueString(device, JOMVEK_OPT_HOST_NAME, 0, text);
        ASSERT_TRUE(flag == kVekNoPrinter || (flag == 0 && boolean == 1)) << flag;
        ASSERT_TRUE(name == kVekNoPrinter || (name == 0 && std::string(text) == "192.0.2.27")) << name;
        selected += name == 0;
    }
    EXPECT_GT(selected, 0);
    Close(device);
}

// Without any transport the selection shows its message and answers 5,
// with no wizard.
TEST_F(VekWorker, NoTransportShowsItsMessage)
{
    SetEnvironment("LUR_SLOWTIQ_NO_TRANSPORT", "1");
    struct Row {
        int16_t mode;
        const char *text;
    } rows[] = {
        {kVekSelectByPort, "No network connection. Unable to get printer information."},
        {kVekSelectForBrowser, "Use the web browser to view the printer status. \nThe current PC environment is unable to display "
                                 "Printer Status. \nCheck the network settings of Windows."},
    };
    for (const Row &row : rows) {
        JOMVEK_DEVICE device = OpenSlow(1);
        vek.SetShort(device, JOMVEK_ATTR_MODE, row.mode);
        Box box = SelectAnsweringBox(device, "IP_192.0.2.28", "Error");
        EXPECT_EQ(box.result, kVekNoNetwork) << row.mode;
        EXPECT_EQ(box.text, row.text) << row.mode;
        Close(device);
    }
}

// The try address keeps its first 41 characters; mode 3 reads the printer
// on the caller's thread, without a dialog.
TEST_F(VekWorker, TryAddressKeepsFortyOneCharacters)
{
    JOMVEK_DEVICE device = Open("addreso.dll", "slowtiq.dll");
    vek.SetShort(device, JOMVEK_ATTR_MODE, kVekSelectByTryAddress);
    const std::string address = "1.2.3." + std::string(54, '4');
    vek.SetText(device, JOMVEK_ATTR_TRY_ADDRESS, address.c_str());
    EXPECT_EQ(SelectWithoutDialogs(device, nullptr), kVekSuccess);
    EXPECT_EQ(StringValue(device, JOMVEK_OPT_NETWORK_ADDRESS), address.substr(0, 41));
    Close(device);
}

}  // namespace

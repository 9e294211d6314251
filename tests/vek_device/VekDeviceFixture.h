// The fixture of the zelvek3 tests: the exports, devices opened with the
// English language, the resolver fixture's call log, and selections run on
// the test's thread while a second thread answers or watches the windows.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <prsht.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <string>

#include "UiTestSupport.h"
#include "LurTestEnvironment.h"
#include "VekExports.h"

class VekDeviceFixture : public ::testing::Test {
protected:
    struct Box {
        int32_t result = -100;
        std::string text;
    };

    void SetUp() override
    {
        ASSERT_TRUE(vek.Load()) << "zelvek3 or one of its exports is missing";
        const char *tmp = getenv("TMPDIR");
        const std::string folder = tmp != nullptr ? tmp : (getenv("TEMP") ? getenv("TEMP") : "/tmp");
        log_ = folder + "/vek_device_" + std::to_string(GetCurrentProcessId()) + ".log";
        remove(log_.c_str());
        SetEnvironment("LUR_RESOLVER_LOG", log_);
    }
    void TearDown() override
    {
        remove(log_.c_str());
        if (vek.module != nullptr)
            FreeLibrary(vek.module);
    }

    static void SetEnvironment(const char *name, const std::string &value) { lur_test_set_environment(name, value); }

    JOMVEK_DEVICE Open(const char *resolver = "addreso.dll", const char *management = "zeltrak5.dll")
    {
        JOMVEK_DEVICE device = vek.OpenDevice(resolver, management);
        if (device != nullptr)
            vek.SetShort(device, JOMVEK_ATTR_LANG_ID, 1033);
        return device;
    }
    // Answers at once; the close thread ends the device.
    void CloseNow(JOMVEK_DEVICE device) { EXPECT_EQ(vek.CloseDevice(device), 0); }
    // Closes and waits up to 5 s for the close thread's resolver wait (or
    // 300 ms when the device has no resolver), so that no device outlives
    // its test.
    void Close(JOMVEK_DEVICE device)
    {
        const int before = ResolverCalls("WaitForRunningThreads");
        CloseNow(device);
        if (!WaitFor([&] { return ResolverCalls("WaitForRunningThreads") > before; }))
            Sleep(300);
    }

    std::string StringValue(JOMVEK_DEVICE device, const char *option)
    {
        char text[256] = "unset";
        const int32_t result = vek.GetValueString(device, option, 0, text);
        return result == 0 ? std::string(text) : "status " + std::to_string(result);
    }

    // Lines of the resolver's call log that name `call`.
    int ResolverCalls(const char *call)
    {
        std::ifstream in(log_);
        std::string line;
        int count = 0;
        while (std::getline(in, line))
            count += line.find(call) != std::string::npos;
        return count;
    }

    int32_t Select(JOMVEK_DEVICE device, const char *port)
    {
        return vek.SelectDevice(device, nullptr, port, "Varnel 2600", "1.3.6.1.4.1");
    }
    // A selection that shows no window the test must answer: a dialog still
    // open after it fails the test and is closed.
    int32_t SelectWithoutDialogs(JOMVEK_DEVICE device, const char *port)
    {
        return static_cast<int32_t>(RunWithDriver([&] { return Select(device, port); }, [](DWORD) {}));
    }
    // A selection that leads to the printer search wizard, cancelled as soon
    // as it shows; any other window left open fails the test.
    int32_t SelectCancellingWizard(JOMVEK_DEVICE device, const char *port)
    {
        return static_cast<int32_t>(
            RunWithDriver([&] { return Select(device, port); }, [](DWORD ui) { CancelWizard(ui); }));
    }
    static void CancelWizard(DWORD ui)
    {
        HWND wizard = WaitForWizard(ui);
        ASSERT_NE(wizard, nullptr) << "no wizard";
        PostMessageA(wizard, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    }
    // A selection that shows one message box captioned `caption`, answered
    // with OK.
    Box SelectAnsweringBox(JOMVEK_DEVICE device, const char *port, const char *caption)
    {
        Box box;
        box.result = static_cast<int32_t>(RunWithDriver([&] { return Select(device, port); }, [&](DWORD ui) {
            HWND window = WaitForDialog(ui, caption);
            ASSERT_NE(window, nullptr) << "no box captioned " << caption;
            box.text = WindowText(GetDlgItem(window, 0xFFFF));
            SendMessageA(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
        }));
        return box;
    }

    VekExports vek;
    std::string log_;
};

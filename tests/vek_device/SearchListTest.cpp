// The list lines of the search job through the device's objects, on the
// stand-in management library slowtiq, whose searches find the addresses
// they are given: a printer whose host name cannot be read on its probe
// handle gets no line while the others do, and a search that lists no
// printer answers "not found".
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include "CVekDevice.h"
#include "LurTestEnvironment.h"
#include "VekHeap.h"

namespace {

std::set<std::string> Lines(HWND list)
{
    std::set<std::string> lines;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[512] = "";
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        lines.insert(text);
    }
    return lines;
}

TEST(VekSearchList, PrinterWhoseHostNameCannotBeReadIsLeftOut)
{
    ASSERT_TRUE(g_hHeap != nullptr || VekCreateHeap());
    struct Row {
        const char *found;
        const char *nameless;
        std::set<std::string> lines;
        EVekJobResult result;
    } rows[] = {
        {"192.0.2.11 192.0.2.12 192.0.2.13", "192.0.2.12", {"192.0.2.11\t192.0.2.11", "192.0.2.13\t192.0.2.13"},
         kVekJobOk},
        {"192.0.2.12", "192.0.2.12", {}, kVekJobNotFound},
    };
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_POPUP | LBS_HASSTRINGS, 0, 0, 400, 300, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    for (const Row &row : rows) {
        lur_test_set_environment("LUR_SLOWTIQ_FOUND", row.found);
        lur_test_set_environment("LUR_SLOWTIQ_NAMELESS", row.nameless);
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        CVekDevice *device = new CVekDevice("no-such-resolver.dll", "slowtiq.dll");
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->Tiq().Load());
        EXPECT_EQ(device->SearchDevices(nullptr, "255.255.255.255", kTIQTransportIPv4, list), row.result)
            << row.found;
        EXPECT_EQ(Lines(list), row.lines) << row.found;
        delete device;
    }
    lur_test_set_environment("LUR_SLOWTIQ_FOUND", "");
    lur_test_set_environment("LUR_SLOWTIQ_NAMELESS", "");
    DestroyWindow(list);
}

}  // namespace

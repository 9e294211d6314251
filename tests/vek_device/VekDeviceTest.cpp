// zelvek3 through its exports, without a network: argument checks,
// attributes, pseudo-options, the answers without a printer or without
// zeltrak5, the messages of a selection that cannot start, the selections
// that need no printer of the network (stand-in management libraries), and
// the end of a device (resolver wait, module reference).
#include <gtest/gtest.h>

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "VekDeviceFixture.h"

namespace {

const char *const kNoLibrary = "no-such-library.dll";

class VekDevice : public VekDeviceFixture {};

TEST_F(VekDevice, NullArgumentsAnswerInvalidParameter)
{
    JOMVEK_DEVICE device = Open();
    ASSERT_NE(device, nullptr);
    int16_t boolean = 0;
    int32_t integer = 0;
    uint32_t unsignedValue = 0;
    char text[256];
    TIQInputTrayInfo tray;
    TIQInputTrayInfoEx trayEx;
    const VekExports &x = vek;
    struct Row {
        const char *call;
        std::function<int32_t()> run;
    } rows[] = {
        {"CloseDevice", [&] { return x.CloseDevice(nullptr); }},
        {"SelectDevice device", [&] { return x.SelectDevice(nullptr, nullptr, "IP_192.0.2.1", "P", "1.3"); }},
        {"SelectDevice name", [&] { return x.SelectDevice(device, nullptr, "IP_192.0.2.1", nullptr, "1.3"); }},
        {"SelectDevice prefix", [&] { return x.SelectDevice(device, nullptr, "IP_192.0.2.1", "P", nullptr); }},
        {"SetAttribute device", [&] { return x.SetAttribute(nullptr, JOMVEK_ATTR_MODE, &integer); }},
        {"SetAttribute key", [&] { return x.SetAttribute(device, nullptr, &integer); }},
        {"SetAttribute value", [&] { return x.SetAttribute(device, JOMVEK_ATTR_MODE, nullptr); }},
        {"Boolean device", [&] { return x.GetValueBoolean(nullptr, "A", 0, &boolean); }},
        {"Boolean option", [&] { return x.GetValueBoolean(device, nullptr, 0, &boolean); }},
        {"Boolean value", [&] { return x.GetValueBoolean(device, "A", 0, nullptr); }},
        {"Integer option", [&] { return x.GetValueInteger(device, nullptr, 0, &integer); }},
        {"Integer value", [&] { return x.GetValueInteger(device, JOMVEK_OPT_SNMP_VERSION, 0, nullptr); }},
        {"UInteger device", [&] { return x.GetValueUInteger(nullptr, "A", 0, &unsignedValue); }},
        {"UInteger value", [&] { return x.GetValueUInteger(device, "A", 0, nullptr); }},
        {"String option", [&] { return x.GetValueString(device, nullptr, 0, text); }},
        {"String value", [&] { return x.GetValueString(device, JOMVEK_OPT_COMMUNITY, 0, nullptr); }},
        {"Trays device", [&] { return x.GetNumberOfInputTrayInfo(nullptr, &integer); }},
        {"Trays count", [&] { return x.GetNumberOfInputTrayInfo(device, nullptr); }},
        {"Tray device", [&] { return x.GetInputTrayInfo(nullptr, 0, &tray); }},
        {"Tray record", [&] { return x.GetInputTrayInfo(device, 0, nullptr); }},
        {"TraysEx count", [&] { return x.GetNumberOfInputTrayInfoEx(device, nullptr); }},
        {"TrayEx device", [&] { return x.GetInputTrayInfoEx(nullptr, 0, &trayEx); }},
        {"TrayEx record", [&] { return x.GetInputTrayInfoEx(device, 0, nullptr); }},
    };
    for (const Row &row : rows)
        EXPECT_EQ(row.run(), kVekInvalidParameter) << row.call;
    EXPECT_EQ(vek.OpenDevice(nullptr, "zeltrak5.dll"), nullptr);
    EXPECT_EQ(vek.OpenDevice("addreso.dll", nullptr), nullptr);
    Close(device);
}

TEST_F(VekDevice, AttributeKeysAndLimits)
{
    JOMVEK_DEVICE device = Open();
    const std::string longest(32, 'c');
    struct Row {
        const char *key;
        std::string text;  // a text value; else the integer 1
        int32_t result;
    } rows[] = {
        {JOMVEK_ATTR_LANG_ID, "", 0},
        {JOMVEK_ATTR_UI_TIMEOUT, "", 0},
        {JOMVEK_ATTR_FIND_TIMEOUT, "", 0},
        {JOMVEK_ATTR_FIND_RETRIES, "", 0},
        {JOMVEK_ATTR_RETR_TIMEOUT, "", 0},
        {JOMVEK_ATTR_RETR_RETRIES, "", 0},
        {JOMVEK_ATTR_MODE, "", 0},
        {JOMVEK_ATTR_TRY_ADDRESS, std::string(60, '1'), 0},
        {JOMVEK_ATTR_SNMP_VERSION, "", 0},
        {"_jomvek_mode", "", kVekUnknownName},
        {"_JOMVEK_Mode ", "", kVekUnknownName},
        {"", "", kVekUnknownName},
        {JOMVEK_ATTR_COMMUNITY, longest, 0},
        {JOMVEK_ATTR_COMMUNITY, longest + "x", kVekInvalidParameter},
        {JOMVEK_ATTR_EXCLUDE_FILTER, std::string(255, 'f'), 0},
        {JOMVEK_ATTR_EXCLUDE_FILTER, std::string(256, 'f'), kVekInvalidParameter},
    };
    for (const Row &row : rows) {
        const int32_t one = 1;
        const void *value = row.text.empty() ? static_cast<const void *>(&one) : row.text.c_str();
        EXPECT_EQ(vek.SetAttribute(device, row.key, value), row.result) << row.key << " " << row.text.size();
    }
    // The refused community changed nothing.
    EXPECT_EQ(StringValue(device, JOMVEK_OPT_COMMUNITY), longest);

    // 256 filters are kept; the 257th is refused.
    for (int i = 1; i < 256; ++i)
        ASSERT_EQ(vek.SetText(device, JOMVEK_ATTR_EXCLUDE_FILTER, "1.3.6.1.4.1.1"), 0) << i;
    EXPECT_EQ(vek.SetText(device, JOMVEK_ATTR_EXCLUDE_FILTER, "1.3.6.1.4.1.1"), kVekInvalidParameter);
    Close(device);
}

TEST_F(VekDevice, SnmpVersionRules)
{
    struct Row {
        std::vector<int32_t> set;
        int32_t answer;
    } rows[] = {
        {{}, 1}, {{0}, 1}, {{2}, 2}, {{2, 0}, 2}, {{2, 3}, 1}, {{2, 1}, 1}, {{-1}, 1},
    };
    for (const Row &row : rows) {
        JOMVEK_DEVICE device = Open();
        for (int32_t version : row.set)
            EXPECT_EQ(vek.SetInt(device, JOMVEK_ATTR_SNMP_VERSION, version), 0);
        int32_t answer = 0;
        EXPECT_EQ(vek.GetValueInteger(device, JOMVEK_OPT_SNMP_VERSION, 0, &answer), 0);
        EXPECT_EQ(answer, row.answer) << row.set.size();
        Close(device);
    }
}

TEST_F(VekDevice, ValuesWithoutPrinter)
{
    JOMVEK_DEVICE device = Open();
    int16_t boolean = 0;
    int32_t integer = 0;
    uint32_t unsignedValue = 0;
    char text[256] = "x";
    EXPECT_EQ(vek.GetValueBoolean(device, "Duplex", 0, &boolean), kVekNoPrinter);
    EXPECT_EQ(vek.GetValueInteger(device, "Copies", 0, &integer), kVekNoPrinter);
    EXPECT_EQ(vek.GetValueUInteger(device, "Memory", 0, &unsignedValue), kVekNoPrinter);
    EXPECT_EQ(vek.GetValueString(device, "SysName", 0, text), kVekNoPrinter);
    EXPECT_EQ(vek.GetValueString(device, JOMVEK_OPT_HOST_NAME, 0, text), kVekNoPrinter);
    EXPECT_EQ(vek.GetValueString(device, JOMVEK_OPT_MEDIA_COLOR, 0, text), kVekNoPrinter);
    EXPECT_EQ(StringValue(device, JOMVEK_OPT_NETWORK_ADDRESS), "");
    EXPECT_EQ(StringValue(device, JOMVEK_OPT_COMMUNITY), "");
    Close(device);
}

// Tray calls without a printer: zeltrak5 refuses the null handle (2); a
// zeltrak5 that cannot be loaded gives library status -1 (1).
TEST_F(VekDevice, TrayCallsWithoutPrinter)
{
    struct Row {
        const char *library;
        int32_t result;
    } rows[] = {{"zeltrak5.dll", kVekInvalidParameter}, {kNoLibrary, kVekInternalError}};
    for (const Row &row : rows) {
        JOMVEK_DEVICE device = Open("addreso.dll", row.library);
        int32_t count = 0;
        TIQInputTrayInfo tray;
        TIQInputTrayInfoEx trayEx;
        EXPECT_EQ(vek.GetNumberOfInputTrayInfo(device, &count), row.result) << row.library;
        EXPECT_EQ(vek.GetInputTrayInfo(device, 0, &tray), row.result) << row.library;
        EXPECT_EQ(vek.GetNumberOfInputTrayInfoEx(device, &count), row.result) << row.library;
        EXPECT_EQ(vek.GetInputTrayInfoEx(device, 0, &trayEx), row.result) << row.library;
        Close(device);
    }
}

// A selection that cannot start shows the internal-error message with no
// owner and answers 1.
TEST_F(VekDevice, SelectionThatCannotStartShowsInternalError)
{
    struct Row {
        const char *library;
        int16_t mode;
    } rows[] = {{"zeltrak5.dll", 7}, {"zeltrak5.dll", 0}, {kNoLibrary, 3}};
    for (const Row &row : rows) {
        JOMVEK_DEVICE device = Open("addreso.dll", row.library);
        vek.SetShort(device, JOMVEK_ATTR_MODE, row.mode);
        Box box = SelectAnsweringBox(device, "IP_192.0.2.1", "Error");
        EXPECT_EQ(box.result, kVekInternalError) << row.library << " mode " << row.mode;
        EXPECT_EQ(box.text, "An internal error has occurred.");
        Close(device);
    }
}

// Mode 3 reads only a numeric try address; any other answers 1 at once,
// with neither dialog nor wizard.
TEST_F(VekDevice, TryAddressThatIsNotNumeric)
{
    const std::string addresses[] = {"", "printer.example", "192.0.2", std::string(60, '9')};
    for (const std::string &text : addresses) {
        const char *address = text.c_str();
        JOMVEK_DEVICE device = Open("addreso.dll", "slowtiq.dll");
        vek.SetShort(device, JOMVEK_ATTR_MODE, kVekSelectByTryAddress);
        vek.SetText(device, JOMVEK_ATTR_TRY_ADDRESS, address);
        EXPECT_EQ(SelectWithoutDialogs(device, nullptr), kVekInternalError) << address;
        Close(device);
    }
}

// Mode 2 skips the option refresh, so faketiq (no refresh, no model test)
// selects; the IPv6 address loses its zone index for good and is answered
// in brackets in mode 2 only.
TEST_F(VekDevice, BrowserModeAddressWithZoneIndex)
{
    struct Row {
        const char *port;
        const char *mode2;
        const char *mode1;
    } rows[] = {
        {"IP_fe80::1%2", "[fe80::1]", "fe80::1"},
        {"IP_192.0.2.11", "192.0.2.11", "192.0.2.11"},
        {"IP_2001:db8::7", "[2001:db8::7]", "2001:db8::7"},
    };
    for (const Row &row : rows) {
        JOMVEK_DEVICE device = Open("addreso.dll", "faketiq.dll");
        vek.SetShort(device, JOMVEK_ATTR_MODE, kVekSelectForBrowser);
        EXPECT_EQ(SelectWithoutDialogs(device, row.port), kVekSuccess) << row.port;
        EXPECT_EQ(StringValue(device, JOMVEK_OPT_NETWORK_ADDRESS), row.mode2);
        vek.SetShort(device, JOMVEK_ATTR_MODE, kVekSelectByPort);
        EXPECT_EQ(StringValue(device, JOMVEK_OPT_NETWORK_ADDRESS), row.mode1);
        int32_t version = 0;
        EXPECT_EQ(vek.GetValueInteger(device, JOMVEK_OPT_SNMP_VERSION, 0, &version), 0);
        EXPECT_EQ(version, 1);
        // faketiq has no option calls: library status -1.
        char text[256];
        EXPECT_EQ(vek.GetValueString(device, JOMVEK_OPT_HOST_NAME, 0, text), kVekInternalError);
        Close(device);
    }
}

// Without the refresh entry point a set-up in mode 1 fails (no message);
// the wizard that follows is answered as cancelled.
TEST_F(VekDevice, PortModeFailureGoesOnToTheWizard)
{
    JOMVEK_DEVICE device = Open("addreso.dll", "faketiq.dll");
    EXPECT_EQ(SelectCancellingWizard(device, "IP_192.0.2.11"), kVekCancelled);
    int16_t boolean = 0;
    EXPECT_EQ(vek.GetValueBoolean(device, "Duplex", 0, &boolean), kVekNoPrinter);
    Close(device);
}

TEST_F(VekDevice, ResolverWaitsOncePerDeviceAndNeverWhenMissing)
{
    JOMVEK_DEVICE first = Open();
    JOMVEK_DEVICE second = Open();
    JOMVEK_DEVICE missing = Open(kNoLibrary, "zeltrak5.dll");
    ASSERT_NE(missing, nullptr);
    vek.SetShort(missing, JOMVEK_ATTR_MODE, kVekSelectByPort);
    // A port that no missing resolver resolves: the wizard follows.
    EXPECT_EQ(SelectCancellingWizard(missing, "IP_192.0.2.1"), kVekCancelled);
    Close(missing);
    EXPECT_EQ(ResolverCalls("WaitForRunningThreads"), 0);
    Close(first);
    EXPECT_EQ(ResolverCalls("WaitForRunningThreads"), 1);
    Close(second);
    EXPECT_EQ(ResolverCalls("WaitForRunningThreads"), 2);
}

// Each device holds one reference on zelvek3 and its close thread drops
// exactly that one: with the test's own reference gone, the module stays
// loaded for the device; after the device's end the test's new reference is
// the last.  (A caller of JOMVEK_CloseDevice holds the module itself: it is
// running in it.)
TEST_F(VekDevice, DeviceHoldsItsOwnModuleReference)
{
    JOMVEK_DEVICE device = Open();
    ASSERT_NE(device, nullptr);
    FreeLibrary(vek.module);
    EXPECT_NE(GetModuleHandleA("zelvek3.dll"), nullptr);
    vek.module = LoadLibraryA("zelvek3.dll");
    Close(device);
    FreeLibrary(vek.module);
    vek.module = nullptr;
    EXPECT_TRUE(WaitFor([] { return GetModuleHandleA("zelvek3.dll") == nullptr; }));
}

}  // namespace

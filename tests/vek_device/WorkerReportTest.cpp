// A progress dialog that cannot be shown (no dialog template in the module
// the UI tools read) ends as an internal error: message 4003 and device
// status 1, never success.
#include <gtest/gtest.h>

#include <windows.h>

#include "CInfoRetriever.h"
#include "CVekDevice.h"
#include "UiTestSupport.h"
#include "VekHeap.h"

namespace {

TEST(VekWorkerReport, DialogThatCannotBeShownIsAnInternalError)
{
    ASSERT_TRUE(g_hHeap != nullptr || VekCreateHeap());
    // Without InitModule the tools read the test program, which has no
    // templates and no strings.
    CVekDevice *device = new CVekDevice("no-such-resolver.dll", "no-such-library.dll");
    ASSERT_NE(device, nullptr);
    device->SetStatus(kVekSuccess);
    CInfoRetriever *retriever = new CInfoRetriever(device, "192.0.2.1", kTIQTransportIPv4);
    ASSERT_NE(retriever, nullptr);
    bool boxShown = false;
    const INT_PTR ok = RunWithDriver([&] { return static_cast<INT_PTR>(retriever->RunWithMessage(nullptr, -1)); },
                                     [&](DWORD ui) {
                                         HWND box = WaitForDialog(ui);
                                         boxShown = box != nullptr;
                                         if (box != nullptr)
                                             SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
                                     });
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(boxShown) << "no message";
    EXPECT_EQ(device->Status(), kVekInternalError);
    EXPECT_FALSE(retriever->IsRunning());
    device->KeepWorker(retriever);  // never started: destroyed at once
    delete device;
}

}  // namespace

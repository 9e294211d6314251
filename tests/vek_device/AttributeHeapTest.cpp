// An exclude filter whose copy cannot be allocated from the module's heap
// answers 6 and changes nothing: afterwards the device still takes all of
// its filters, and refuses the one after them.
#include <gtest/gtest.h>

#include <windows.h>

#include "CVekDevice.h"
#include "SmallHeapScope.h"
#include "VekHeap.h"

namespace {

TEST(VekAttributeHeap, ExcludeFilterWithoutRoomForItsCopyChangesNothing)
{
    ASSERT_TRUE(g_hHeap != nullptr || VekCreateHeap());
    const char *const filter = "1.3.6.1.4.1.1";
    CVekDevice *device = new CVekDevice("no-such-resolver.dll", "no-such-library.dll");
    ASSERT_NE(device, nullptr);
    {
        CSmallHeapScope heap;
        ASSERT_TRUE(heap.Active());
        heap.Fill();
        EXPECT_EQ(device->SetAttribute(JOMVEK_ATTR_EXCLUDE_FILTER, filter), kVekOutOfMemory);
    }
    for (int i = 0; i < CVekDevice::kMaxExcludeFilters; ++i)
        ASSERT_EQ(device->SetAttribute(JOMVEK_ATTR_EXCLUDE_FILTER, filter), kVekSuccess) << i;
    EXPECT_EQ(device->SetAttribute(JOMVEK_ATTR_EXCLUDE_FILTER, filter), kVekInvalidParameter);
    delete device;
}

}  // namespace

// Handles made, used and released on many threads at once, through the
// library loaded by name: the registry of handles keeps them apart and
// refuses foreign pointers while it changes.  Nothing reaches the network
// (the set-ups use the transport without a protocol).  Also run under
// ThreadSanitizer (label tsan).
#include <gtest/gtest.h>

#include <string.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "TIQApiLoader.h"

namespace {

const int kThreads = 8;
const int kRounds = 200;

TEST(TIQHandleThreadTest, HandlesOfManyThreadsStayApart)
{
    TIQ_REQUIRE_API(api);
    std::atomic<int> ready{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // A pointer of the thread's own that never is a handle; its bytes
            // must stay as they are.
            unsigned char foreign[512];
            memset(foreign, 0x5A, sizeof foreign);
            const std::string community = "community-" + std::to_string(t);
            ++ready;
            for (int spin = 0; spin < 1000000 && ready.load() < kThreads; ++spin)
                std::this_thread::yield();
            for (int round = 0; round < kRounds; ++round) {
                TIQHandle handle = nullptr;
                int32_t count = 0;
                bool ok = api->TIQInit(&handle) == 0 && handle != nullptr;
                ok = ok && api->TIQCommandString(handle, "CmdSetCommunityGetOption", community.c_str()) == 0;
                ok = ok && api->TIQRefreshOptions(handle) == -8;
                // Refused by the option reader's Init: a reader, no
                // device-information reader.
                ok = ok && api->TIQInitDevice(handle, "192.0.2.1", 3, 100, 0) == -2;
                ok = ok && api->TIQIsSupportedOID(handle, "") == 1;
                ok = ok && api->TIQGetNumberOfStorageInfo(handle, &count) == -8;
                ok = ok && api->TIQFindAddFilter(foreign, "1.3") == -2;
                ok = ok && api->TIQGetNumberOfTonerInfo(foreign, &count) == -2;
                api->TIQUnInit(foreign);
                api->TIQUnInit(handle);
                if (!ok)
                    ++failures;
            }
            for (unsigned char byte : foreign) {
                if (byte != 0x5A) {
                    ++failures;
                    break;
                }
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(0, failures.load());
}

}  // namespace

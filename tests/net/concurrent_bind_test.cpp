// Eight threads that bind at once load each system library once: one
// set_api per binder, and one module reference each.  Runs in a process of
// its own (it drops the binders' references at the end).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include "LogRecorder.h"
#include "LurSocketUtility.h"
#include "NLurAdvapiAPI.h"
#include "NLurIpHelpAPI.h"
#include "NLurSocketAPI.h"

namespace {

TEST(ConcurrentBinding, EachLibraryIsLoadedOnce)
{
    log_recorder().clear();
    const int kThreads = 8;
    std::atomic<int> waiting(0);
    std::atomic<bool> go(false);
    std::atomic<int> bound(0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            ++waiting;
            // Bounded: at most about five seconds for the others to arrive.
            for (int spin = 0; spin < 500000 && !go.load(); ++spin)
                std::this_thread::sleep_for(std::chrono::microseconds(10));
            bool ok = NLurSocketAPI::has_addrinfo();
            ok = NLurIpHelpAPI::load() == kLurOk && ok;
            ok = NLurAdvapiAPI::load() && ok;
            ok = lur_socket_utility() == kLurOk && ok;
            bound += ok;
        });
    }
    for (int spin = 0; spin < 5000 && waiting.load() < kThreads; ++spin)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    go = true;
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(kThreads, bound.load());
    EXPECT_EQ(1, log_recorder().count("[NLurSocketAPI::set_api] enter.")) << log_recorder().all();
    EXPECT_EQ(1, log_recorder().count("[NLurIpHelpAPI::set_api] enter.")) << log_recorder().all();

    // One reference each: a single FreeLibrary unloads the module.
    for (const char *name : {"ws2_32.dll", "iphlpapi.dll", "advapi32.dll"}) {
        HMODULE m = GetModuleHandleA(name);
        ASSERT_NE(nullptr, m) << name;
        EXPECT_TRUE(FreeLibrary(m)) << name;
        EXPECT_EQ(nullptr, GetModuleHandleA(name)) << name << " was loaded more than once";
    }
}

}  // namespace

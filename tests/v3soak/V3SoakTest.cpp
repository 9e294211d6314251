// SNMPv3 requests for a long time: after a warm-up, what the process keeps
// stays flat, and (under the sanitizers) LeakSanitizer finds nothing lost by
// the library's start and stop.  No leak suppression is linked into
// this program.  LUS_V3_SOAK_REQUESTS sets the number of measured requests
// (200 by default).
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <iostream>
#include <string>

#include "NetNamespaceScope.h"
#include "V3NetAgents.h"

#if defined(__SANITIZE_ADDRESS__)
#define LUS_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUS_SOAK_ASAN 1
#endif
#endif

#ifdef LUS_SOAK_ASAN
// The allocator's count of heap bytes in use (its public interface).
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
// Freed memory is reused at once instead of being held back.
extern "C" const char *__asan_default_options() { return "quarantine_size_mb=0:detect_leaks=1"; }
#endif

namespace {

const int kClient = 0;
const int kAgent = 1;

long resident_kib()
{
    FILE *f = fopen("/proc/self/statm", "r");
    if (f == nullptr)
        return -1;
    long size = 0, resident = 0;
    int n = fscanf(f, "%ld %ld", &size, &resident);
    fclose(f);
    return n == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// What the program keeps: its resident size; under AddressSanitizer, whose
// allocator and shadow memory let the resident size creep by a bounded few
// hundred KiB in a long run, the heap bytes in use instead.
long kept_kib()
{
#ifdef LUS_SOAK_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return resident_kib();
#endif
}

int requests_to_measure()
{
    const char *text = getenv("LUS_V3_SOAK_REQUESTS");
    int n = text != nullptr ? atoi(text) : 0;
    return n > 0 ? n : 200;
}

TEST(V3Soak, ResidentSizeStaysFlatOverManyRequests)
{
    LUR_REQUIRE_NET_HARNESS();
    CV3Network network(2);
    std::string error;
    ASSERT_TRUE(network.start(&error)) << error;
    ASSERT_TRUE(network.start_agent(kAgent, {"PrivShaAes"}, &error)) << error;
    CNamespaceScope client(network.net().host_namespace(kClient));
    ASSERT_TRUE(client.entered());
    const CV3User &user = lus_v3_user("PrivShaAes");
    const std::string address = network.net().ipv4(kAgent);
    auto request = [&]() {
        CPduPtr pdu = lus_test_request({kV3SysName, kV3Writable});
        CTargetPtr target = lus_v3_target(user, address, 161, 1000, 1);
        return lus_v3_send(pdu.get(), target.get());
    };
    // The warm-up fills the allocator's caches; a leak shows as growth in
    // the second half of the measured run, which the first half's one-time
    // growth does not hide.
    auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(kLurOk, request()) << "request " << i;
            // The agent's output pipe must not fill up.
            if (i % 100 == 0)
                network.agent_output(kAgent);
        }
    };
    run(100);
    const int count = requests_to_measure();
    const long before = kept_kib(), rss_before = resident_kib();
    run(count / 2);
    const long middle = kept_kib();
    run(count - count / 2);
    const long after = kept_kib(), rss_after = resident_kib();
    std::cout << "[ FIGURE   ] kept " << before << " KiB after the warm-up, " << middle << " KiB after " << count / 2
              << " more requests, " << after << " KiB after " << count << "; resident size " << rss_before << " -> "
              << rss_after << " KiB\n";
    ASSERT_GT(before, 0);
    // One lost library start per request was 4.8 KB: 100 requests would
    // have kept almost 500 KB more.
    EXPECT_LT(after - middle, 128) << "KiB grown over the last " << count - count / 2 << " requests";
}

}  // namespace

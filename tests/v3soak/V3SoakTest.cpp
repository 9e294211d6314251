// SNMPv3 requests for a long time: after a warm-up, the process's resident
// size stays flat, and (under the sanitizers) LeakSanitizer finds nothing
// lost by the library's start and stop.  No leak suppression is linked into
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
// Freed memory is reused at once instead of being held back, so that the
// resident size shows what the program keeps.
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
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(kLurOk, request());
    const long before = resident_kib();
    const int count = requests_to_measure();
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(kLurOk, request()) << "request " << i;
        // The agent logs every message; its output pipe must not fill up.
        if (i % 100 == 0)
            network.agent_output(kAgent);
    }
    const long after = resident_kib();
    std::cout << "[ FIGURE   ] resident size " << before << " KiB after the warm-up, " << after << " KiB after "
              << count << " more requests\n";
    ASSERT_GT(before, 0);
    // One lost library start per request was 4.8 KB, so 200 requests would
    // have grown by almost 1 MB.
    EXPECT_LT(after - before, 192) << "KiB grown over " << count << " requests";
}

}  // namespace

// The TIQ interface against a hostile printer: hostile_agent.py serves the
// varnel2600 profile on another host and twists its answers by one mode a
// row; a third host is the stranger that sends from another address.  Every
// TIQ call runs on the client host (HostileNetwork.h), so every datagram
// stays in the test's network.  Each row says what the measured call answers
// and within how many milliseconds; a call whose requests time out takes at
// most (retries + 1) x time-out per request.
#include <gtest/gtest.h>

#include <stdio.h>
#include <chrono>
#include <memory>
#include <string>
#include <vector>
#include "HostileNetwork.h"
#include "TIQApiLoader.h"

namespace {

const uint32_t kTimeoutMs = 500;
const uint32_t kRetries = 1;
// One request that is never answered: every try waits its whole time-out.
const uint32_t kOneRequestMs = (kRetries + 1) * kTimeoutMs;
// What scheduling and process start may add to a bound.
const uint32_t kSlackMs = 250;
const int32_t kMemoryKBytes = 1048064;   // hrMemorySize of the profile

// The call a row measures.  Refresh, Storage and Memory first set the
// device up (through the same agent, unmeasured).
enum ECall {
    kSetUp,     // TIQInitDevice
    kRefresh,   // TIQRefreshOptions
    kStorage,   // TIQGetNumberOfStorageInfo (one table walk)
    kMemory,    // TIQRefreshOptions, then MemorySizeInKByte must be the profile's
    kFind,      // TIQFindDeviceSNMP to 255.255.255.255; value: the devices found
};

struct CAttackRow {
    const char *mode;
    ECall call;
    int32_t expected;   // what the call answers
    int32_t value;      // kFind: devices found; otherwise unused
    uint32_t max_ms;    // the call ends within this
    const char *wine_skip = nullptr;   // why the row does not run under Wine
};

class HostileAgentTest : public ::testing::TestWithParam<CAttackRow> {
protected:
    static void SetUpTestSuite() { s_ready = hostile_network::open(&s_skip, &s_error); }
    static void TearDownTestSuite() { hostile_network::close(); }

    void SetUp() override
    {
        if (!s_skip.empty())
            GTEST_SKIP() << s_skip;
        ASSERT_TRUE(s_ready) << s_error;
        m_api = tiq_api(&s_error);
        ASSERT_NE(nullptr, m_api) << s_error;
    }

    const CTIQApi *m_api = nullptr;

    static bool s_ready;
    static std::string s_skip;
    static std::string s_error;
};

bool HostileAgentTest::s_ready = false;
std::string HostileAgentTest::s_skip;
std::string HostileAgentTest::s_error;

uint64_t now_ms()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

TEST_P(HostileAgentTest, AnswersWithinTheBound)
{
    const CAttackRow &row = GetParam();
#ifdef _WIN32
    if (row.wine_skip != nullptr)
        GTEST_SKIP() << row.wine_skip;
#endif
    std::string error;
    std::unique_ptr<CHostileRow> agent = hostile_network::begin_row(row.mode, kTimeoutMs, kRetries, &error);
    ASSERT_NE(nullptr, agent) << error;
    CTIQHandleScope h(m_api);
    ASSERT_EQ(0, h.status());
    std::string address = hostile_network::agent_address();

    if (row.call != kSetUp && row.call != kFind) {
        ASSERT_EQ(0, m_api->TIQInitDevice(h.get(), address.c_str(), kTIQTransportIPv4, kTimeoutMs, kRetries))
            << row.mode << ": set-up";
    }
    int32_t status = -1;
    int32_t found = -1;
    int32_t count = -1;
    uint64_t begin = now_ms();
    switch (row.call) {
    case kSetUp:
        status = m_api->TIQInitDevice(h.get(), address.c_str(), kTIQTransportIPv4, kTimeoutMs, kRetries);
        break;
    case kRefresh:
    case kMemory:
        status = m_api->TIQRefreshOptions(h.get());
        break;
    case kStorage:
        status = m_api->TIQGetNumberOfStorageInfo(h.get(), &count);
        break;
    case kFind:
        status = m_api->TIQFindDeviceSNMP(h.get(), "255.255.255.255", kTIQTransportIPv4, kTimeoutMs, kRetries,
                                          &found);
        break;
    }
    uint64_t took = now_ms() - begin;
    EXPECT_EQ(row.expected, status) << row.mode;
    EXPECT_LE(took, row.max_ms) << row.mode;
    if (row.call == kFind) {
        EXPECT_EQ(row.value, found) << row.mode;
    }
    if (row.call == kMemory && status == 0) {
        int32_t memory = -1;
        EXPECT_EQ(0, m_api->TIQGetOptionValueInteger(h.get(), "MemorySizeInKByte", 0, &memory)) << row.mode;
        EXPECT_EQ(kMemoryKBytes, memory) << row.mode;
    }
    // The printer's time in the log of the run, for the figures of the table.
    std::printf("[ figure ] %s: %d in %llu ms\n", row.mode, static_cast<int>(status),
                static_cast<unsigned long long>(took));
}

std::string row_name(const ::testing::TestParamInfo<CAttackRow> &info)
{
    static const char *const calls[] = {"SetUp", "Refresh", "Storage", "Memory", "Find"};
    return std::string(info.param.mode) + "_" + calls[info.param.call];
}

const uint32_t kTimedOut = kOneRequestMs + kSlackMs;
// A discovery waits every try's whole time-out.
const uint32_t kDiscovery = kOneRequestMs + kSlackMs;
// A refresh makes many exchanges, each answered at once.
const uint32_t kRefreshMs = 5000;
// A walk to its row bound makes some four thousand exchanges, each on a
// socket of its own.  Under Wine every socket call passes through the
// wineserver: measured 1.2 to 11 ms an exchange, varying with the machine's
// load, against 0.35 ms on Linux.
#ifdef _WIN32
const uint32_t kWalkCost = 12;
#else
const uint32_t kWalkCost = 1;
#endif

INSTANTIATE_TEST_SUITE_P(
    Modes, HostileAgentTest,
    ::testing::Values(
        CAttackRow{"truthful", kSetUp, 0, 0, kSlackMs},
        CAttackRow{"truthful", kMemory, 0, 0, kRefreshMs},
        CAttackRow{"truthful", kFind, 0, 1, kDiscovery},
        // Attacks that already fail safely: the answer is dropped, the wait
        // goes on and ends by time-out.
        CAttackRow{"other_source", kSetUp, -203, 0, kTimedOut},
        CAttackRow{"wrong_id", kSetUp, -203, 0, kTimedOut},
        CAttackRow{"truncated", kSetUp, -203, 0, kTimedOut},
        CAttackRow{"lying_length", kSetUp, -203, 0, kTimedOut},
        CAttackRow{"late", kSetUp, -203, 0, kTimedOut},
        CAttackRow{"duplicates", kMemory, 0, 0, kRefreshMs},
        CAttackRow{"stalling_walk", kStorage, 0, 0, kSlackMs},
        CAttackRow{"cycling_walk", kStorage, 0, 0, kSlackMs},
        // A column that never ends: the walk stops at its bound.
        CAttackRow{"endless_column", kStorage, 0, 0, 10000 * kWalkCost},
        CAttackRow{"endless_column", kRefresh, 0, 0, 60000 * kWalkCost,
                   "walks every table to its row bound: 40 to 250 s under Wine, each exchange on a socket of "
                   "its own; the Storage row walks the same column to the bound"},
        // Datagrams too large to receive.
        CAttackRow{"oversized_stranger", kMemory, 0, 0, kRefreshMs},
        CAttackRow{"oversized_target", kSetUp, -204, 0, kSlackMs},
        CAttackRow{"find_oversized_stranger", kFind, 0, 1, kDiscovery},
        // Forged discovery answers.
        CAttackRow{"find_wrong_id", kFind, 0, 0, kDiscovery},
        CAttackRow{"find_get_pdu", kFind, 0, 0, kDiscovery},
        CAttackRow{"find_other_community", kFind, 0, 0, kDiscovery},
        CAttackRow{"find_other_object", kFind, 0, 0, kDiscovery},
        CAttackRow{"find_octet_string", kFind, 0, 0, kDiscovery},
        CAttackRow{"find_forged_then_genuine", kFind, 0, 1, kDiscovery},
        // Numbers and lengths that do not fit, each followed by the truth.
        CAttackRow{"int_2_40", kMemory, 0, 0, kRefreshMs},
        CAttackRow{"int_plus_2_31", kMemory, 0, 0, kRefreshMs},
        CAttackRow{"int_empty", kMemory, 0, 0, kRefreshMs},
        CAttackRow{"length_5_bytes", kMemory, 0, 0, kRefreshMs}),
    row_name);

}  // namespace

/*
 * Checks the process-wide counter behind request ids: its start, its step of one, its wrap-around
 * and its use from several threads. All tests draw from the same counter, so they either set it
 * first or compare ids with one another, except for the very first id, which is taken during
 * static initialisation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdint.h>
#include <thread>
#include <vector>

#include "LurRequestId.h"
#include "LurRequestIdTesting.h"

namespace {

// Taken while the program starts, before any test can move the counter.
const int32_t g_first_id = lur_next_request_id();

TEST(LurRequestIdTest, FirstIdOfTheProcessIsZero)
{
    EXPECT_EQ(0, g_first_id);
}

TEST(LurRequestIdTest, CountsUpByOne)
{
    int32_t a = lur_next_request_id();
    int32_t b = lur_next_request_id();
    // The sum is formed in unsigned arithmetic because signed overflow is undefined.
    EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(a) + 1u), b);
}

TEST(LurRequestIdTest, WrapsAroundInTwosComplement)
{
    // The value set counts as the last id given: after 2147483646 comes 2147483647, then
    // INT32_MIN.
    lur_set_request_id_counter(2147483646);
    EXPECT_EQ(2147483647, lur_next_request_id());
    EXPECT_EQ(INT32_MIN, lur_next_request_id());
    EXPECT_EQ(INT32_MIN + 1, lur_next_request_id());
    lur_set_request_id_counter(-2);
    EXPECT_EQ(-1, lur_next_request_id());
    EXPECT_EQ(0, lur_next_request_id());
    EXPECT_EQ(1, lur_next_request_id());
}

TEST(LurRequestIdTest, EightThreadsGetDistinctConsecutiveIds)
{
    const int kThreads = 8;
    const int kIds = 20000;
    std::vector<std::vector<int32_t>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&taken, t] {
            // Each thread fills its own vector, and the outer one is sized before the threads
            // start, so no lock is needed.
            taken[t].reserve(kIds);
            for (int i = 0; i < kIds; ++i)
                taken[t].push_back(lur_next_request_id());
        });
    }
    for (std::thread &t : threads)
        t.join();

    std::vector<int64_t> all;
    for (const std::vector<int32_t> &ids : taken) {
        // Each thread sees its own ids rising.
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        all.insert(all.end(), ids.begin(), ids.end());
    }
    std::sort(all.begin(), all.end());
    ASSERT_EQ(static_cast<size_t>(kThreads * kIds), all.size());
    EXPECT_EQ(all.end(), std::adjacent_find(all.begin(), all.end()));
    // 160000 ids without duplicates whose ends lie 159999 apart leave no gap.
    EXPECT_EQ(all.front() + kThreads * kIds - 1, all.back());
}

} // namespace

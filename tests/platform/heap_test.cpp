// Private heaps and the allocation-failure hook.
#include <gtest/gtest.h>
#include <lurplat_test.h>
#include <windows.h>

#include <string.h>

namespace {

// Exercises private heaps and the hook that makes allocations fail after a given number of
// successes. Each test gets a new growable heap from SetUp. TearDown resets the hook first,
// because its setting is not tied to one heap and would reach into the next test, and then
// destroys the heap along with any blocks the test left in it.
class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heap = HeapCreate(0, 65536, 0);
    ASSERT_NE(heap, nullptr);
  }
  void TearDown() override {
    lurplat_reset_hooks();
    if (heap) {
      EXPECT_TRUE(HeapDestroy(heap));
    }
  }
  HANDLE heap = nullptr;
};

TEST_F(HeapTest, ZeroMemoryFlagClearsTheBlock) {
  const SIZE_T size = 4096;
  unsigned char *dirty = static_cast<unsigned char *>(HeapAlloc(heap, 0, size));
  ASSERT_NE(dirty, nullptr);
  // Soils a block of the same size and frees it, so that a reused block would show 0xAB if the
  // flag did not clear it.
  memset(dirty, 0xAB, size);
  EXPECT_TRUE(HeapFree(heap, 0, dirty));
  unsigned char *block = static_cast<unsigned char *>(HeapAlloc(heap, HEAP_ZERO_MEMORY, size));
  ASSERT_NE(block, nullptr);
  for (SIZE_T i = 0; i < size; ++i) ASSERT_EQ(block[i], 0) << i;
  EXPECT_EQ(HeapSize(heap, 0, block), size);
  EXPECT_TRUE(HeapFree(heap, 0, block));
}

TEST_F(HeapTest, FailHookLetsTheGivenNumberSucceedThenFails) {
  lurplat_fail_heap_alloc_after(2);
  void *first = HeapAlloc(heap, 0, 16);
  void *second = HeapAlloc(heap, HEAP_ZERO_MEMORY, 16);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  // The two allocations above used up the allowance of 2, so this third one fails.
  EXPECT_EQ(HeapAlloc(heap, 0, 16), nullptr);
  // A request for zero bytes normally succeeds, so null here comes from the hook.
  EXPECT_EQ(HeapAlloc(heap, 0, 0), nullptr);
  // A failed reallocation leaves the old block valid, which is why first can still be freed below.
  EXPECT_EQ(HeapReAlloc(heap, 0, first, 64), nullptr);
  // The process heap is not a private heap; releases keep working.
  void *process_block = HeapAlloc(GetProcessHeap(), 0, 16);
  EXPECT_NE(process_block, nullptr);
  EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, process_block));
  EXPECT_TRUE(HeapFree(heap, 0, first));

  lurplat_reset_hooks();
  void *again = HeapAlloc(heap, 0, 16);
  EXPECT_NE(again, nullptr);
  // The remaining blocks go with the heap.
}

TEST_F(HeapTest, FailHookAtZeroFailsAtOnce) {
  lurplat_fail_heap_alloc_after(0);
  EXPECT_EQ(HeapAlloc(heap, 0, 1), nullptr);
  // A negative count lifts the limit again without a full reset.
  lurplat_fail_heap_alloc_after(-1);
  void *block = HeapAlloc(heap, 0, 1);
  EXPECT_NE(block, nullptr);
  EXPECT_TRUE(HeapFree(heap, 0, block));
}

TEST_F(HeapTest, BlockOfAnotherHeapIsRefused) {
  HANDLE other = HeapCreate(0, 0, 0);
  ASSERT_NE(other, nullptr);
  void *block = HeapAlloc(other, 0, 32);
  ASSERT_NE(block, nullptr);
  SetLastError(0);
  EXPECT_FALSE(HeapFree(heap, 0, block));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  // The refused free left the block untouched in its own heap, so its owner can still release it.
  EXPECT_TRUE(HeapFree(other, 0, block));
  EXPECT_TRUE(HeapFree(heap, 0, nullptr));
  EXPECT_TRUE(HeapDestroy(other));
  SetLastError(0);
  // The handle is stale now; it has to be recognized as such and not followed.
  EXPECT_EQ(HeapAlloc(other, 0, 8), nullptr);
  EXPECT_FALSE(HeapDestroy(other));
  EXPECT_FALSE(HeapDestroy(GetProcessHeap()));
}

TEST_F(HeapTest, FixedSizeHeapRefusesWhatDoesNotFit) {
  // A nonzero maximum makes the heap fixed in size: 1000 bytes fit into 1024, but 100 more do not
  // until the first block is freed.
  HANDLE small = HeapCreate(0, 0, 1024);
  ASSERT_NE(small, nullptr);
  void *fits = HeapAlloc(small, 0, 1000);
  EXPECT_NE(fits, nullptr);
  EXPECT_EQ(HeapAlloc(small, 0, 100), nullptr);
  EXPECT_TRUE(HeapFree(small, 0, fits));
  fits = HeapAlloc(small, 0, 100);
  EXPECT_NE(fits, nullptr);
  EXPECT_TRUE(HeapDestroy(small));
}

TEST_F(HeapTest, ReAllocKeepsTheContentAndZeroesTheGrowth) {
  char *block = static_cast<char *>(HeapAlloc(heap, 0, 4));
  ASSERT_NE(block, nullptr);
  memcpy(block, "abcd", 4);
  char *grown = static_cast<char *>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, block, 64));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(memcmp(grown, "abcd", 4), 0);
  // Only the growth, bytes 4 to 63, is zeroed; the first four keep "abcd".
  for (int i = 4; i < 64; ++i) ASSERT_EQ(grown[i], 0) << i;
  EXPECT_TRUE(HeapFree(heap, 0, grown));
}

}  // namespace

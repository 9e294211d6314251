#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include "ILurByteBuffer.h"

namespace {

class ByteBufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ELurStatus err = kLurFailed;
        buffer = lur_create_byte_buffer(&err);
        ASSERT_NE(nullptr, buffer);
        ASSERT_EQ(kLurOk, err);
    }
    void TearDown() override
    {
        if (buffer != nullptr)
            buffer->release();
    }
    ILurByteBuffer *buffer = nullptr;
};

TEST_F(ByteBufferTest, NewBufferHoldsNothing)
{
    EXPECT_EQ(nullptr, buffer->data());
    EXPECT_EQ(nullptr, static_cast<const ILurByteBuffer *>(buffer)->data());
    EXPECT_EQ(nullptr, buffer->start());
    EXPECT_EQ(0u, buffer->size());
    EXPECT_EQ(0u, buffer->remaining());
    buffer->set_start(0);
    EXPECT_EQ(0u, buffer->remaining());
    buffer->free();
}

TEST_F(ByteBufferTest, AllocateAndMoveTheStart)
{
    ASSERT_TRUE(buffer->allocate(100));
    ASSERT_NE(nullptr, buffer->data());
    memset(buffer->data(), 0x30, 100);
    EXPECT_EQ(100u, buffer->size());
    EXPECT_EQ(buffer->data(), buffer->start());
    EXPECT_EQ(100u, buffer->remaining());
    buffer->set_start(40);
    EXPECT_EQ(buffer->data() + 40, buffer->start());
    EXPECT_EQ(60u, buffer->remaining());
    buffer->set_start(100);
    EXPECT_EQ(0u, buffer->remaining());
    // An offset beyond the end stops at the end: remaining never wraps.
    buffer->set_start(1000);
    EXPECT_EQ(buffer->data() + 100, buffer->start());
    EXPECT_EQ(0u, buffer->remaining());

    // A second allocate replaces the first block (freed: see the leak checks).
    ASSERT_TRUE(buffer->allocate(10));
    EXPECT_EQ(10u, buffer->size());
    EXPECT_EQ(buffer->data(), buffer->start());
}

TEST_F(ByteBufferTest, AttachKindsAndDetach)
{
    unsigned char lent[16] = {1, 2, 3};
    buffer->attach(lent, sizeof lent, ILurByteBuffer::kNotOwned);
    EXPECT_EQ(lent, buffer->data());
    EXPECT_EQ(lent, buffer->start());
    EXPECT_EQ(16u, buffer->size());
    buffer->free();   // lent memory is not freed, only forgotten
    EXPECT_EQ(nullptr, buffer->data());
    EXPECT_EQ(0u, buffer->size());
    EXPECT_EQ(1, lent[0]);

    void *block = malloc(32);
    ASSERT_NE(nullptr, block);
    buffer->attach(block, 32, ILurByteBuffer::kOwnedMalloc);
    buffer->set_start(8);
    EXPECT_EQ(24u, buffer->remaining());
    size_t size = 0;
    unsigned char *taken = buffer->detach(&size);
    EXPECT_EQ(block, taken);
    EXPECT_EQ(32u, size);
    EXPECT_EQ(nullptr, buffer->data());
    EXPECT_EQ(nullptr, buffer->start());
    EXPECT_EQ(0u, buffer->size());
    EXPECT_EQ(nullptr, buffer->detach(nullptr));
    // The detached block is ours: releasing the object must not free it.
    buffer->release();
    buffer = nullptr;
    memset(taken, 0, 32);
    free(taken);
}

TEST_F(ByteBufferTest, AttachingTheHeldBufferAgainKeepsIt)
{
    ASSERT_TRUE(buffer->allocate(20));
    unsigned char *held = buffer->data();
    buffer->set_start(5);
    buffer->attach(held, 12, ILurByteBuffer::kOwnedNew);
    EXPECT_EQ(held, buffer->data());
    EXPECT_EQ(held, buffer->start());
    EXPECT_EQ(12u, buffer->size());
    memset(buffer->data(), 0x55, 12);   // still valid memory
}

TEST_F(ByteBufferTest, ReleaseFreesMallocBlock)
{
    // Freed with free(): the sanitizer build reports a mismatch or a leak.
    void *block = malloc(64);
    ASSERT_NE(nullptr, block);
    buffer->attach(block, 64, ILurByteBuffer::kOwnedMalloc);
    buffer->release();
    buffer = nullptr;
}

} // namespace

namespace {

struct HeldBlockCase {
    const char *label;
    int32_t kind;
};

class ByteBufferHeldBlock : public ByteBufferTest, public ::testing::WithParamInterface<HeldBlockCase> {};

}  // namespace

// Message-sized blocks that the buffers free may be kept for the next
// allocation; only memory a buffer owns as new[] may come back that way: a
// lent block is never handed out again, nor one from malloc (freed with
// free, never with delete[]).
TEST_P(ByteBufferHeldBlock, OnlyOwnedNewBlocksComeBack)
{
    const size_t n = 1400;
    const HeldBlockCase &c = GetParam();
    static unsigned char lent[n];
    unsigned char *block = c.kind == ILurByteBuffer::kNotOwned ? lent
                         : c.kind == ILurByteBuffer::kOwnedMalloc ? static_cast<unsigned char *>(malloc(n))
                                                                  : new unsigned char[n];
    ASSERT_NE(nullptr, block);
    buffer->attach(block, n, c.kind);
    buffer->free();
    ILurByteBuffer *other = lur_create_byte_buffer();
    ASSERT_NE(nullptr, other);
    ASSERT_TRUE(other->allocate(n));
    // (A malloc block may well come back from the allocator itself; one
    // that went through the spare would be freed with delete[] at last,
    // which the sanitizer build reports.)
    if (c.kind == ILurByteBuffer::kNotOwned) {
        EXPECT_NE(block, other->data()) << c.label;
    }
    memset(other->data(), 0x5A, n);
    EXPECT_EQ(n, other->size());
    EXPECT_EQ(other->data(), other->start());
    // A block of another size is never given for it.
    ASSERT_TRUE(buffer->allocate(n + 1));
    memset(buffer->data(), 0xA5, n + 1);
    EXPECT_EQ(n + 1, buffer->size());
    EXPECT_NE(other->data(), buffer->data());
    // A detached block is the caller's, to be freed with delete[].
    size_t size = 0;
    delete[] other->detach(&size);
    EXPECT_EQ(n, size);
    other->release();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ByteBufferHeldBlock,
                         ::testing::Values(HeldBlockCase{"lent", ILurByteBuffer::kNotOwned},
                                           HeldBlockCase{"malloc", ILurByteBuffer::kOwnedMalloc},
                                           HeldBlockCase{"new", ILurByteBuffer::kOwnedNew}));

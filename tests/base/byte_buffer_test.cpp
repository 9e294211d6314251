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

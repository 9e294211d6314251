// Behaviour when the allocator answers null, and who frees which block.
#include <gtest/gtest.h>

#include <string.h>
#include <string>

#include "CLurAutoRelease.h"
#include "CLurByteString.h"
#include "CLurPtrVector.h"
#include "CLurText.h"
#include "ILurByteBuffer.h"
#include "ILurList.h"
#include "LurTestAllocHook.h"

namespace {

class AllocTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so a failure that was armed but not used does not reach the
    // next test.
    void TearDown() override { lur_test_alloc::allow_all(); }
};

TEST_F(AllocTest, TextThatCannotGetABufferBecomesEmpty)
{
    CLurText t("abc");
    lur_test_alloc::fail_one();
    // The failure is already armed here. That works because std::string allocates with the
    // throwing operator new, which does not use it up.
    std::string big(100, 'b');
    t.assign(big.data(), big.size());
    EXPECT_EQ(0u, t.length());
    EXPECT_EQ(0u, t.alloc_size());
    EXPECT_STREQ("", t.c_str());

    // An append that fits needs no allocation; one that does not discards
    // the old content too.
    t.assign("0123456789", 10);
    // One armed failure serves both appends: the one-byte append must leave it unused, and the
    // 100-byte append then meets it.
    lur_test_alloc::fail_one();
    t.append("x", 1);
    EXPECT_STREQ("0123456789x", t.c_str());
    t.append(big.data(), big.size());
    EXPECT_EQ(0u, t.length());
    EXPECT_EQ(0u, t.alloc_size());
    // An equal pointer means that the failed text is back on the empty string that a new CLurText
    // also points to, not on a buffer of its own.
    EXPECT_EQ(CLurText().c_str(), t.c_str());
}

TEST_F(AllocTest, ByteStringKeepsOldContentOnFailure)
{
    ILurByteString *s = lur_create_byte_string("keep", 4);
    ASSERT_NE(nullptr, s);
    lur_test_alloc::fail_one();
    // Unlike the text class above, the byte string reports the failure and keeps its bytes, so the
    // old buffer may not be given up before the new one is obtained.
    EXPECT_EQ(kLurNoMemory, s->assign("other"));
    EXPECT_STREQ("keep", s->data());
    lur_test_alloc::fail_one();
    EXPECT_EQ(kLurNoMemory, s->append("more"));
    EXPECT_STREQ("keep", s->data());
    EXPECT_EQ(4u, s->length());

    // Clone: the object itself, then its copy of the bytes.
    for (int skip = 0; skip < 2; ++skip) {
        // Starts non-null, so the null check below proves that clone itself clears the result on
        // failure.
        ILurByteString *copy = s;
        // Both counts are taken right around the call and kept in locals, because the assertion
        // macros may allocate and disturb them.
        int64_t before = lur_test_alloc::live_blocks();
        // With skip 1 the new object already exists when its bytes cannot be had; equal counts
        // then show that the half-made object was freed again.
        lur_test_alloc::fail_one(skip);
        ELurStatus status = s->clone(&copy);
        int64_t after = lur_test_alloc::live_blocks();
        EXPECT_EQ(kLurNoMemory, status) << skip;
        EXPECT_EQ(nullptr, copy) << skip;
        EXPECT_EQ(before, after) << skip;
    }

    ELurStatus err = kLurOk;
    // Skip 1 lets the object through and fails its bytes, the later of the factory's two
    // allocations.
    lur_test_alloc::fail_one(1);
    EXPECT_EQ(nullptr, lur_create_byte_string("abc", 3, &err));
    EXPECT_EQ(kLurNoMemory, err);
    s->destroy();
}

TEST_F(AllocTest, ByteStringDestroyFreesItsData)
{
    int64_t before = lur_test_alloc::live_blocks();
    ILurByteString *s = lur_create_byte_string("abc", 3);
    int64_t with_string = lur_test_alloc::live_blocks();
    s->destroy();
    int64_t after = lur_test_alloc::live_blocks();
    // Two blocks: the string object and its separate character buffer.
    EXPECT_EQ(before + 2, with_string);
    EXPECT_EQ(before, after);
}

// Counts destroy calls and frees nothing, so elements can live on the stack and a second destroy
// would show up as 2.
struct Element {
    void destroy() { ++destroyed; }
    int destroyed = 0;
};

TEST_F(AllocTest, ListFailuresLeaveListAndElementUnchanged)
{
    ELurStatus err = kLurOk;
    lur_test_alloc::fail_one();
    EXPECT_EQ(nullptr, lur_create_owning_list<Element>(&err));
    EXPECT_EQ(kLurNoMemory, err);

    ILurList<Element> *list = lur_create_owning_list<Element>(&err);
    ASSERT_NE(nullptr, list);
    Element a, b;
    ASSERT_EQ(kLurOk, list->add_back(&a));
    lur_test_alloc::fail_one();
    // A failed add does not take ownership: b is neither linked nor destroyed, and the caller
    // still has to deal with it.
    EXPECT_EQ(kLurNoMemory, list->add_back(&b));
    lur_test_alloc::fail_one();
    EXPECT_EQ(kLurNoMemory, list->add_front(&b));
    EXPECT_EQ(1u, list->count());
    EXPECT_EQ(0, b.destroyed);

    err = kLurOk;
    lur_test_alloc::fail_one();
    EXPECT_EQ(nullptr, list->create_iterator(&err));
    EXPECT_EQ(kLurNoMemory, err);
    // The failure was spent on the call above, so the same request now succeeds and the list is
    // shown to be intact.
    ILurListIterator *it = list->create_iterator(&err);
    EXPECT_EQ(kLurOk, err);
    EXPECT_EQ(&a, list->get_at(it));
    list->release_iterator(it);

    // The iterator is released before this count, so it plays no part in the difference of two. A
    // node left over from the failed adds would make the difference larger.
    int64_t before = lur_test_alloc::live_blocks();
    list->destroy();
    int64_t after = lur_test_alloc::live_blocks();
    EXPECT_EQ(before - 2, after);   // the node and the list
    EXPECT_EQ(1, a.destroyed);
    EXPECT_EQ(0, b.destroyed);
}

TEST_F(AllocTest, VectorThatCannotGrowLeavesTheElementWithTheCaller)
{
    CLurPtrVector<Element, CLurOwningPolicy<Element>> v;
    Element a;
    lur_test_alloc::fail_one();
    EXPECT_FALSE(v.push_back(&a));
    EXPECT_EQ(0u, v.size());
    // The same element is offered again after the refusal. The single destroy at clear() shows
    // that the failed push left no entry behind.
    EXPECT_TRUE(v.push_back(&a));
    EXPECT_EQ(1u, v.size());
    v.clear();
    EXPECT_EQ(1, a.destroyed);
}

TEST_F(AllocTest, ScopedBufferReportsFailureAsNull)
{
    lur_test_alloc::fail_one();
    // A constructor returns no status, so a null get() is how the caller learns of the failure.
    CLurScopedBuffer buffer(32);
    EXPECT_EQ(nullptr, buffer.get());
    lur_test_alloc::fail_one();
    EXPECT_EQ(nullptr, buffer.reset(16));
    // A failed reset leaves the holder usable: the next one obtains a block as usual.
    EXPECT_NE(nullptr, buffer.reset(16));

    int64_t before = lur_test_alloc::live_blocks();
    // Size 0 frees the held block and allocates none, hence the drop of exactly one.
    buffer.reset(0);
    int64_t after = lur_test_alloc::live_blocks();
    EXPECT_EQ(before - 1, after);
}

TEST_F(AllocTest, ByteBufferFailures)
{
    ELurStatus err = kLurOk;
    lur_test_alloc::fail_one();
    EXPECT_EQ(nullptr, lur_create_byte_buffer(&err));
    EXPECT_EQ(kLurNoMemory, err);

    ILurByteBuffer *buffer = lur_create_byte_buffer(&err);
    ASSERT_NE(nullptr, buffer);
    ASSERT_TRUE(buffer->allocate(8));
    unsigned char *held = buffer->data();
    lur_test_alloc::fail_one();
    EXPECT_FALSE(buffer->allocate(64));
    // The held block is replaced only once the new one exists, so after the failed request for 64
    // bytes the old pointer and the size 8 still stand.
    EXPECT_EQ(held, buffer->data());
    EXPECT_EQ(8u, buffer->size());
    buffer->release();
}

TEST_F(AllocTest, ByteBufferFreesOnlyWhatItOwns)
{
    ILurByteBuffer *buffer = lur_create_byte_buffer();
    ASSERT_NE(nullptr, buffer);

    // Attach over kind-1 memory frees that memory first.
    ASSERT_TRUE(buffer->allocate(16));
    unsigned char lent[8] = {};
    int64_t before = lur_test_alloc::live_blocks();
    // The lent array is on the stack and never enters the count, so the drop of one is the 16-byte
    // block.
    buffer->attach(lent, sizeof lent, ILurByteBuffer::kNotOwned);
    int64_t after_attach = lur_test_alloc::live_blocks();
    EXPECT_EQ(before - 1, after_attach);

    // Kind-1 memory given by the caller is freed with the object.
    unsigned char *owned = new (std::nothrow) unsigned char[24];
    ASSERT_NE(nullptr, owned);
    buffer->attach(owned, 24, ILurByteBuffer::kOwnedNew);
    before = lur_test_alloc::live_blocks();
    buffer->free();
    int64_t after_free = lur_test_alloc::live_blocks();
    EXPECT_EQ(before - 1, after_free);

    // A detached block survives the object.
    ASSERT_TRUE(buffer->allocate(16));
    size_t size = 0;
    unsigned char *taken = buffer->detach(&size);
    // Counted after detach, while the block is still alive; had release() freed that block too,
    // the count would fall by two.
    before = lur_test_alloc::live_blocks();
    buffer->release();
    int64_t after_release = lur_test_alloc::live_blocks();
    EXPECT_EQ(before - 1, after_release);   // only the object itself
    EXPECT_EQ(16u, size);
    delete[] taken;
}

} // namespace

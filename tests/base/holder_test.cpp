/*
 * Checks the guards that end an object when a block is left, and the scoped buffer that owns raw
 * memory. The guarded objects live on the stack and merely count calls, so after the guard is gone
 * a test can read which operation ran and how often. The ways out of a block include its normal
 * end, a detached or null guard, and an exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string.h>

#include "CLurAutoRelease.h"

namespace {

// Slot 0 destroy, slot 1 release, as the held interfaces have them.
class ICounted {
public:
    virtual void destroy() = 0;
    virtual void release() = 0;
protected:
    // Protected and non-virtual, so an object cannot be deleted through the interface; it has to
    // be ended with destroy or release.
    ~ICounted() {}
};

struct Counted final : ICounted {
    void destroy() override { ++destroyed; }
    void release() override { ++released; }
    int destroyed = 0;
    int released = 0;
};

// An object reached through a virtual base, as the SMI values are.
class IValueBase {
public:
    virtual void destroy() = 0;
    virtual void release() = 0;
protected:
    ~IValueBase() {}
};
class IValueA : public virtual IValueBase {};
class IValueB : public virtual IValueBase {};
// Both interfaces share one IValueBase because they inherit it virtually. Converting a Value to
// that base can change the address, and a call through the base must change it back.
struct Value final : IValueA, IValueB {
    void destroy() override { ++destroyed; }
    void release() override
    {
        ++released;
        // Kept so that the test can compare it with the address of the complete object.
        seen_this = this;
    }
    int destroyed = 0;
    int released = 0;
    const void *seen_this = nullptr;
    char payload[24] = {};
};

TEST(CLurAutoReleaseTest, EndOfBlockCallsTheFamilyOperation)
{
    Counted a, b;
    {
        // CLurAutoRelease ends its object with destroy, despite its name; the Value form below
        // calls release.
        CLurAutoRelease<Counted> hold(&a);
        EXPECT_EQ(&a, hold.get());
        EXPECT_EQ(&a, hold.operator->());
        CLurAutoReleaseValue<Counted> value(&b);
    }
    EXPECT_EQ(1, a.destroyed);
    EXPECT_EQ(0, a.released);
    EXPECT_EQ(0, b.destroyed);
    EXPECT_EQ(1, b.released);

    Value v;
    {
        CLurAutoReleaseVirtualBase<Value, IValueBase> hold(&v);
    }
    EXPECT_EQ(1, v.released);
    EXPECT_EQ(0, v.destroyed);
    EXPECT_EQ(&v, v.seen_this);

    {
        // The template arguments set the path: convert to IValueB, then call destroy. The count
        // was still 0 after the block above, so the 1 comes from this guard.
        CLurAutoReleaseT<Value, CLurViaBase<IValueB, CLurCallDestroy>> hold(&v);
    }
    EXPECT_EQ(1, v.destroyed);
}

TEST(CLurAutoReleaseTest, DetachAndNullReleaseNothing)
{
    Counted a;
    {
        CLurAutoRelease<Counted> hold(&a);
        // detach returns the pointer and empties the guard, which leaves its destructor nothing to
        // end.
        EXPECT_EQ(&a, hold.detach());
        EXPECT_EQ(nullptr, hold.get());
    }
    {
        CLurAutoRelease<Counted> empty(nullptr);
        CLurAutoReleaseValue<Counted> empty_value(nullptr);
    }
    EXPECT_EQ(0, a.destroyed + a.released);
}

TEST(CLurAutoReleaseTest, UnwindingReleases)
{
    Counted a;
    try {
        CLurAutoRelease<Counted> hold(&a);
        // Unwinding destroys hold before the handler is entered, so the element has been ended by
        // the time the test goes on.
        throw std::runtime_error("unwind");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(1, a.destroyed);
}

TEST(CLurScopedBufferTest, AllocatesResetsAndFrees)
{
    CLurScopedBuffer none;
    EXPECT_EQ(nullptr, none.get());
    CLurScopedBuffer zero(0);
    EXPECT_EQ(nullptr, zero.get());

    CLurScopedBuffer buffer(64);
    ASSERT_NE(nullptr, buffer.get());
    memset(buffer.get(), 0xAB, 64);
    void *bigger = buffer.reset(4096);
    ASSERT_NE(nullptr, bigger);
    EXPECT_EQ(bigger, buffer.get());
    // Filling all 4096 bytes lets a memory checker notice if reset had kept the 64-byte block.
    memset(bigger, 0xCD, 4096);
    EXPECT_EQ(nullptr, buffer.reset(0));
    EXPECT_EQ(nullptr, buffer.get());
    EXPECT_NE(nullptr, buffer.reset(8));
}

} // namespace

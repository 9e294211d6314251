// Scope holders: one pointer that is released when the block ends (also when
// unwinding) unless it was detached.
//
//   CLurAutoRelease<T>                  calls slot 0, destroy (addresses, sockets,
//                                       byte strings, lists, request objects ...)
//   CLurAutoReleaseValue<T>             calls slot 1, release (SMI values ...)
//   CLurAutoReleaseVirtualBase<T, I>    holds the most derived class T and calls
//                                       release of its interface I, reached
//                                       through the virtual-base offset
//
// Further instances name the interface and the operation:
//   CLurAutoReleaseT<CLurLogger, CLurViaBase<ILurLogger, CLurCallDestroy>>
//
// CLurScopedBuffer: a heap block of n bytes freed when the block ends.
#pragma once
#include <stddef.h>

struct CLurCallDestroy {
    template <class T> static void apply(T *p) { p->destroy(); }
};
struct CLurCallRelease {
    template <class T> static void apply(T *p) { p->release(); }
};
template <class I, class Op> struct CLurViaBase {
    template <class T> static void apply(T *p) { Op::apply(static_cast<I *>(p)); }
};

template <class T, class Op> class CLurAutoReleaseT {
public:
    explicit CLurAutoReleaseT(T *p = nullptr) : m_p(p) {}
    ~CLurAutoReleaseT()
    {
        if (m_p != nullptr)
            Op::apply(m_p);
    }
    T *get() const { return m_p; }
    T *operator->() const { return m_p; }
    // Hands the pointer back; nothing is released at the end of the block.
    T *detach()
    {
        T *p = m_p;
        m_p = nullptr;
        return p;
    }

private:
    CLurAutoReleaseT(const CLurAutoReleaseT &) = delete;
    CLurAutoReleaseT &operator=(const CLurAutoReleaseT &) = delete;
    T *m_p;
};

template <class T> using CLurAutoRelease = CLurAutoReleaseT<T, CLurCallDestroy>;
template <class T> using CLurAutoReleaseValue = CLurAutoReleaseT<T, CLurCallRelease>;
template <class T, class I>
using CLurAutoReleaseVirtualBase = CLurAutoReleaseT<T, CLurViaBase<I, CLurCallRelease>>;

class CLurScopedBuffer {
public:
    // 0 bytes gives no block; a failed allocation gives null, which users test.
    explicit CLurScopedBuffer(size_t n = 0);
    ~CLurScopedBuffer();
    void *get() const { return m_block; }
    // Frees the present block, then allocates n bytes (none for 0); the new
    // pointer, or null.
    void *reset(size_t n);

private:
    CLurScopedBuffer(const CLurScopedBuffer &) = delete;
    CLurScopedBuffer &operator=(const CLurScopedBuffer &) = delete;
    void *m_block;
};

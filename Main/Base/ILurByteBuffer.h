// ILurByteBuffer: a raw byte block with a movable start and an ownership kind.
// It carries an encoded SNMP message from the codec to the sessions (which send
// the remaining() bytes from start) and a received datagram back to the
// decoders.  Freed with release.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "ELurStatus.h"

class ILurByteBuffer {
public:
    // How the buffer held is freed.
    enum EOwnership : int32_t {
        kNotOwned = 0,       // lent: never freed by the buffer object
        kOwnedNew = 1,       // new (std::nothrow) unsigned char[n]; freed with delete[]
        kOwnedMalloc = 2,    // malloc; freed with free
    };

    virtual void release() = 0;                                             // 0
    // Frees a buffer already held, then takes the new one (start at its first
    // byte).  Attaching the buffer already held keeps it.
    virtual void attach(void *data, size_t size, int32_t kind) = 0;        // 1
    // Gives up the buffer without freeing it; the kind stays as it was.
    virtual unsigned char *detach(size_t *size_out) = 0;                    // 2
    virtual void free() = 0;                                                // 3
    virtual unsigned char *data() = 0;                                      // 4
    virtual const unsigned char *data() const = 0;                          // 5
    virtual size_t size() const = 0;                                        // 6
    // Allocates n bytes with new (std::nothrow) and attaches them with kind 1;
    // false, nothing changed, when the allocation fails.
    virtual bool allocate(size_t n) = 0;                                    // 7
    virtual unsigned char *start() const = 0;                               // 8
    virtual void set_start(size_t offset) = 0;                              // 9
    virtual size_t remaining() const = 0;                                   // 10

protected:
    ~ILurByteBuffer() {}
};

// A new empty buffer object (kind 1, no data); null and kLurNoMemory on failure.
ILurByteBuffer *lur_create_byte_buffer(ELurStatus *err = nullptr);

// ILurByteString: a heap object holding a counted byte string, handed across
// interfaces as an object of its own and freed by its receiver with destroy.
#pragma once
#include <stddef.h>
#include "ELurStatus.h"

class ILurByteString {
public:
    virtual void destroy() = 0;                                         // 0
    virtual size_t length() const = 0;                                  // 1
    virtual const char *data() const = 0;                               // 2: null when empty
    virtual ELurStatus assign(const char *bytes, size_t n) = 0;         // 3
    virtual ELurStatus assign(const char *text) = 0;                    // 4
    virtual ELurStatus append(const char *bytes, size_t n) = 0;         // 5
    virtual ELurStatus append(const char *text) = 0;                    // 6
    virtual ELurStatus append(const ILurByteString *other) = 0;         // 7
    virtual ELurStatus clone(ILurByteString **out) const = 0;           // 8
    virtual bool equals(const char *bytes, size_t n) const = 0;         // 9
    virtual bool equals(const char *text) const = 0;                    // 10
    virtual bool equals(const ILurByteString *other) const = 0;         // 11

protected:
    ~ILurByteString() {}
};

// ILurObject: the root of every logger and log-output interface, and the
// text ids by which those interfaces are asked for.
//
// An id is the 36-character lower-case 8-4-4-4-12 form of a GUID.  Only the
// exact lower-case text matches; ids never leave zeltrak5.
#pragma once
#include "ELurStatus.h"

inline constexpr char kLurIidObject[] = "5b7c2e10-8d41-4f6a-9c3e-0a1b2c3d4e01";
inline constexpr char kLurIidLogger[] = "5b7c2e10-8d41-4f6a-9c3e-0a1b2c3d4e02";
inline constexpr char kLurIidLoggerControl[] = "5b7c2e10-8d41-4f6a-9c3e-0a1b2c3d4e03";
inline constexpr char kLurIidLoggerGroup[] = "5b7c2e10-8d41-4f6a-9c3e-0a1b2c3d4e04";
inline constexpr char kLurClsidLoggerGroup[] = "5b7c2e10-8d41-4f6a-9c3e-0a1b2c3d4e05";
inline constexpr char kLurIidLogOutput[] = "5b7c2e10-8d41-4f6a-9c3e-0a1b2c3d4e06";
inline constexpr char kLurIidFileLogOutput[] = "5b7c2e10-8d41-4f6a-9c3e-0a1b2c3d4e07";

// True when the two ids are the same text.  The comparison covers an id and
// its NUL (37 bytes) but stops at the first difference, so a shorter text is
// never read past its end.
bool lur_same_interface_id(const char *a, const char *b);

class ILurObject {
public:
    // 0 and the interface in out; kLurNoInterface and null in out for an id
    // the object does not implement; kLurBadArgument when id or out is null.
    virtual ELurStatus query_interface(const char *iid, void **out) = 0;   // 0
    // The same query through a second entry.
    virtual ELurStatus query_interface_alt(const char *iid, void **out)    // 1
    {
        return query_interface(iid, out);
    }
    virtual ELurStatus reserved() { return kLurNotSupported; }            // 2
    // Frees the object; a no-op for embedded and static objects.
    virtual void destroy() = 0;                                            // 3

protected:
    ~ILurObject() = default;
};

// ILusSnmpTarget: where and how a PDU travels: version, time-out per try,
// retries, maximum message size, local port and an own copy of the peer's
// network address.  The kinds add the security of the message
// (ILusCommunityTarget, ILusUsmTarget).  Setters store without checking.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "ELurStatus.h"

class ILurNetworkAddress;
class ILusTargetVisitor;

enum ELusSnmpVersion : int32_t {
    kSnmpVersionUnset = -1,
    kSnmpV1 = 0,
    kSnmpV2c = 1,
    kSnmpV3 = 2,
};

// The kind of a target; also the kind a decoder creates for an answer
// (kTargetKindNone: none is to be created).
enum ELusTargetKind : int32_t {
    kTargetKindNone = -1,
    kCommunityTarget = 0,
    kUsmTarget = 1,
};

// Views handed out by ILusSnmpTarget::query.
enum ELusTargetView : int32_t {
    kTargetViewTarget = 0,          // ILusSnmpTarget
    kTargetViewObject = 1,          // CLusSnmpTarget
    kTargetViewCommunity = 2,       // 2 and 3: ILusCommunityTarget
    kTargetViewCommunityAlt = 3,
    kTargetViewUsm = 4,             // 4 and 5: ILusUsmTarget
    kTargetViewUsmAlt = 5,
};

class ILusSnmpTarget {
public:
    virtual ELurStatus accept(ILusTargetVisitor *visitor) = 0;                  // 0
    virtual void release() = 0;                                                 // 1
    virtual void clear() = 0;                                                   // 2
    virtual ILusSnmpTarget *clone(ELurStatus *err = nullptr) const = 0;         // 3
    virtual ELurStatus copy_from(const ILusSnmpTarget *other) = 0;              // 4
    // Compares only the fields of the kind.
    virtual bool equals(const ILusSnmpTarget *other) const = 0;                 // 5
    virtual ELusTargetKind get_kind() const = 0;                                // 6
    // Nothing happens for a null out; unknown views give null.
    virtual void query(int32_t view, void **out) const = 0;                     // 7
    virtual void set_version(ELusSnmpVersion version) = 0;                      // 8
    virtual void set_timeout(int32_t milliseconds) = 0;                         // 9
    virtual void set_retries(int32_t retries) = 0;                              // 10
    virtual void set_max_message_size(size_t bytes) = 0;                        // 11
    virtual void set_local_port(uint16_t port) = 0;                             // 12
    virtual ELusSnmpVersion get_version() const = 0;                            // 13
    virtual int32_t get_timeout() const = 0;                                    // 14
    virtual int32_t get_retries() const = 0;                                    // 15
    virtual size_t get_max_message_size() const = 0;                            // 16
    virtual uint16_t get_local_port() const = 0;                                // 17
    // Keeps a clone of the address (null: none); a failing clone leaves the
    // target without address and answers the clone's status.
    virtual ELurStatus set_address(const ILurNetworkAddress *address) = 0;      // 18
    virtual ILurNetworkAddress *get_address() const = 0;                        // 19: lent

protected:
    ~ILusSnmpTarget() {}
};

// Kind 0 makes a community target; any other kind null and kLurBadArgument.
ILusSnmpTarget *lus_create_target(ELusTargetKind kind, ELurStatus *err = nullptr);

// ILusCommunityTarget: the target of SNMPv1 and SNMPv2c messages.
#pragma once
#include "ILusSnmpTarget.h"

class ILusCommunityTarget : public virtual ILusSnmpTarget {
public:
    // A heap copy of the text (null: no community); on kLurNoMemory the
    // target has no community.
    virtual ELurStatus set_community(const char *community) = 0;    // 0
    virtual const char *get_community() const = 0;                  // 1: lent, null when none
    virtual void release_community_target() = 0;                    // 2: destroys the target

protected:
    ~ILusCommunityTarget() {}
};

ILusCommunityTarget *lus_create_community_target(ELurStatus *err = nullptr);

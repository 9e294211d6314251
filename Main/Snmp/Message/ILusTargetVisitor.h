// ILusTargetVisitor: what ILusSnmpTarget::accept calls, one operation per kind
// of target.  The codec translators and the SNMPv3 packet visitor begin with
// these two operations.
#pragma once
#include "ELurStatus.h"

class ILusCommunityTarget;
class ILusUsmTarget;

class ILusTargetVisitor {
public:
    virtual ELurStatus visit_community_target(ILusCommunityTarget *target) = 0;   // 0
    virtual ELurStatus visit_usm_target(ILusUsmTarget *target) = 0;               // 1

protected:
    ~ILusTargetVisitor() {}
};

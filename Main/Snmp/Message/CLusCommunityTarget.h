// CLusCommunityTarget: a community-based target (SNMPv1, SNMPv2c).
#pragma once
#include "CLusSnmpTarget.h"
#include "ILusCommunityTarget.h"

// Joins the community interface to the fields of CLusSnmpTarget, which implements the common
// getters, setters and release for both bases. The class itself adds one owned string.
class CLusCommunityTarget final : public ILusCommunityTarget, public CLusSnmpTarget {
public:
    CLusCommunityTarget();

    ELurStatus accept(ILusTargetVisitor *visitor) override;
    void clear() override;
    ILusSnmpTarget *clone(ELurStatus *err) const override;
    ELurStatus copy_from(const ILusSnmpTarget *other) override;
    bool equals(const ILusSnmpTarget *other) const override;
    ELusTargetKind get_kind() const override { return kCommunityTarget; }
    void query(int32_t view, void **out) const override;

    ELurStatus set_community(const char *community) override;
    // Lent: the pointer ends with the next set_community, clear or release, so callers copy what
    // they keep.
    const char *get_community() const override { return m_community; }
    void release_community_target() override;

    ~CLusCommunityTarget() override;

private:
    char *m_community;   // heap copy, null when none
};

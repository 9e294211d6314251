/*
 * Holds the community string of a target and supplies the operations that depend on the target's
 * kind, while the base class keeps the address and the numeric fields. Cloning makes an empty
 * target and fills it through copy_from, which takes the common fields first and then the string
 * through set_community. The string is a private heap copy throughout, so no two targets share
 * one.
 */
#include "CLusCommunityTarget.h"

#include <string.h>
#include <new>
#include "ILusTargetVisitor.h"

ILusCommunityTarget *lus_create_community_target(ELurStatus *err)
{
    CLusCommunityTarget *target = new (std::nothrow) CLusCommunityTarget();
    lur_set_status(err, target != nullptr ? kLurOk : kLurNoMemory);
    return target;
}

ILusSnmpTarget *lus_create_target(ELusTargetKind kind, ELurStatus *err)
{
    // Decoders can only make community targets.
    if (kind != kCommunityTarget) {
        lur_set_status(err, kLurBadArgument);
        return nullptr;
    }
    return lus_create_community_target(err);
}

CLusCommunityTarget::CLusCommunityTarget() : m_community(nullptr) {}

CLusCommunityTarget::~CLusCommunityTarget()
{
    delete[] m_community;
}

void CLusCommunityTarget::release_community_target()
{
    release();
}

ELurStatus CLusCommunityTarget::accept(ILusTargetVisitor *visitor)
{
    // The visitor learns the kind from the method called, so it needs no get_kind test or cast.
    if (visitor == nullptr)
        return kLurBadArgument;
    return visitor->visit_community_target(this);
}

void CLusCommunityTarget::clear()
{
    delete[] m_community;
    // Null keeps the destructor from freeing the string twice. The fields of the base class are
    // not touched.
    m_community = nullptr;
}

ILusSnmpTarget *CLusCommunityTarget::clone(ELurStatus *err) const
{
    return finish_clone(new (std::nothrow) CLusCommunityTarget(), err);
}

ELurStatus CLusCommunityTarget::copy_from(const ILusSnmpTarget *other)
{
    ILusCommunityTarget *community = nullptr;
    // The common fields are already replaced when other turns out to have no community view, so
    // kLurBadArgument can leave this target partly changed.
    ELurStatus status = copy_common_from(other, kTargetViewCommunityAlt, reinterpret_cast<void **>(&community));
    if (status != kLurOk)
        return status;
    if (community == this)
        return kLurOk;
    return set_community(community->get_community());
}

bool CLusCommunityTarget::equals(const ILusSnmpTarget *other) const
{
    const ILusCommunityTarget *community = static_cast<const ILusCommunityTarget *>(
        view_of_kind(other, kCommunityTarget, kTargetViewCommunityAlt));
    if (community == nullptr)
        return false;
    const char *theirs = community->get_community();
    // An absent community equals only another absent one; null and "" differ.
    if (m_community == nullptr || theirs == nullptr)
        return m_community == theirs;
    return strcmp(m_community, theirs) == 0;
}

void CLusCommunityTarget::query(int32_t view, void **out) const
{
    // The cast comes before the conversion to void, because query's caller turns the pointer back
    // into exactly this interface.
    query_kind(view, out, kTargetViewCommunity, kTargetViewCommunityAlt,
               static_cast<const ILusCommunityTarget *>(this));
}

ELurStatus CLusCommunityTarget::set_community(const char *community)
{
    char *copy = nullptr;
    ELurStatus status = kLurOk;
    if (community != nullptr) {
        // The copy includes the terminating zero: "public" has length 6 and takes 7 bytes.
        size_t n = strlen(community);
        copy = new (std::nothrow) char[n + 1];
        if (copy != nullptr)
            memcpy(copy, community, n + 1);
        else
            status = kLurNoMemory;
    }
    // The old string goes only after the copy is made, so community may point into it. When memory
    // runs out the target ends with no community.
    delete[] m_community;
    m_community = copy;
    return status;
}

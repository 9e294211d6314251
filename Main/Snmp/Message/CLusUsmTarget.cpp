/*
 * Holds the user-based security settings of a target: names, pass phrases, protocol numbers and an
 * engine ID kept in a separately allocated byte string. Objects are made through create, which
 * gives out only targets whose engine ID buffer exists; the other methods use that buffer without
 * testing it. Copying runs through the setters, so their checks and failures apply there too, and
 * cloning adds the release of a copy that could not be completed.
 */
#include "CLusUsmTarget.h"

#include <string.h>
#include <new>
#include "CLurByteString.h"
#include "ILusTargetVisitor.h"

namespace {

// CLurText empties itself when it cannot get a buffer; a text that should
// hold something and holds nothing afterwards is reported.
ELurStatus assign_text(CLurText &field, const char *text)
{
    // Null and "" are stored alike, as an empty text.
    if (text == nullptr)
        text = "";
    size_t n = strlen(text);
    field.assign(text, n);
    // An empty text passes, since 0 equals 0; only a text with characters can fail.
    return field.length() == n ? kLurOk : kLurNoMemory;
}

}  // namespace

ILusUsmTarget *lus_create_usm_target(ELurStatus *err)
{
    CLusUsmTarget *target = CLusUsmTarget::create();
    lur_set_status(err, target != nullptr ? kLurOk : kLurNoMemory);
    return target;
}

CLusUsmTarget *CLusUsmTarget::create()
{
    CLusUsmTarget *target = new (std::nothrow) CLusUsmTarget();
    // A constructor cannot return a status, so a failed inner allocation is detected here and the
    // half-built target released.
    if (target != nullptr && target->m_engine_id == nullptr) {
        target->release();
        target = nullptr;
    }
    return target;
}

CLusUsmTarget::CLusUsmTarget()
    : m_security_level(0), m_auth_protocol(0), m_priv_protocol(0),
      m_engine_id(new (std::nothrow) CLurByteString())
{
}

CLusUsmTarget::~CLusUsmTarget()
{
    // Null is possible only for a target that create is discarding.
    if (m_engine_id != nullptr)
        m_engine_id->destroy();
}

void CLusUsmTarget::release_usm_target()
{
    release();
}

ELurStatus CLusUsmTarget::accept(ILusTargetVisitor *visitor)
{
    if (visitor == nullptr)
        return kLurBadArgument;
    return visitor->visit_usm_target(this);
}

ILusSnmpTarget *CLusUsmTarget::clone(ELurStatus *err) const
{
    // A null from create is passed on, and finish_clone turns it into kLurNoMemory.
    return finish_clone(create(), err);
}

ELurStatus CLusUsmTarget::copy_from(const ILusSnmpTarget *other)
{
    ILusUsmTarget *usm = nullptr;
    ELurStatus status = copy_common_from(other, kTargetViewUsmAlt, reinterpret_cast<void **>(&usm));
    if (status != kLurOk)
        return status;
    // A self-copy stops here, before the setters would be given texts from the very fields they
    // assign.
    if (usm == this)
        return kLurOk;
    // The chain stops at the first failure and returns its status; fields set before it keep their
    // new values. A name that is refused, for example, leaves all the later fields as they were.
    if ((status = set_security_name(usm->get_security_name())) != kLurOk ||
        (status = set_security_level(usm->get_security_level())) != kLurOk ||
        (status = set_auth_protocol(usm->get_auth_protocol())) != kLurOk ||
        (status = set_priv_protocol(usm->get_priv_protocol())) != kLurOk ||
        (status = set_auth_pass_phrase(usm->get_auth_pass_phrase())) != kLurOk ||
        (status = set_priv_pass_phrase(usm->get_priv_pass_phrase())) != kLurOk ||
        (status = set_context_name(usm->get_context_name())) != kLurOk)
        return status;
    const CLurByteString *engine_id = usm->get_engine_id();
    // The bytes go with their length, because an engine ID is binary and may contain zeros.
    return set_engine_id(reinterpret_cast<const unsigned char *>(engine_id->data()),
                         engine_id->length());
}

bool CLusUsmTarget::equals(const ILusSnmpTarget *other) const
{
    const ILusUsmTarget *usm =
        static_cast<const ILusUsmTarget *>(view_of_kind(other, kUsmTarget, kTargetViewUsmAlt));
    // Also covers a community target: it has another kind, so it is unequal whatever its common
    // fields hold.
    if (usm == nullptr)
        return false;
    // The engine ID is learnt from the agent and not part of the identity.
    return m_security_name == usm->get_security_name() &&
           m_security_level == usm->get_security_level() &&
           m_auth_protocol == usm->get_auth_protocol() &&
           m_priv_protocol == usm->get_priv_protocol() &&
           m_auth_pass_phrase == usm->get_auth_pass_phrase() &&
           m_priv_pass_phrase == usm->get_priv_pass_phrase() &&
           m_context_name == usm->get_context_name();
}

void CLusUsmTarget::query(int32_t view, void **out) const
{
    // Both view numbers yield the same ILusUsmTarget pointer.
    query_kind(view, out, kTargetViewUsm, kTargetViewUsmAlt, static_cast<const ILusUsmTarget *>(this));
}

ELurStatus CLusUsmTarget::set_security_name(const char *name)
{
    // The length is tested before the assignment, so a name that is too long leaves the old one in
    // place. A name of exactly kLusMaxSecurityName characters is accepted.
    if (name != nullptr && strlen(name) > kLusMaxSecurityName)
        return kLurBadArgument;
    return assign_text(m_security_name, name);
}

ELurStatus CLusUsmTarget::set_security_level(int32_t level)
{
    // The number is stored as given and the answer is kLurOk; the status lets copy_from chain this
    // setter with those that can fail.
    m_security_level = level;
    return kLurOk;
}

ELurStatus CLusUsmTarget::set_auth_protocol(int32_t protocol)
{
    m_auth_protocol = protocol;
    return kLurOk;
}

ELurStatus CLusUsmTarget::set_priv_protocol(int32_t protocol)
{
    m_priv_protocol = protocol;
    return kLurOk;
}

ELurStatus CLusUsmTarget::set_auth_pass_phrase(const char *text)
{
    return assign_text(m_auth_pass_phrase, text);
}

ELurStatus CLusUsmTarget::set_priv_pass_phrase(const char *text)
{
    return assign_text(m_priv_pass_phrase, text);
}

ELurStatus CLusUsmTarget::set_context_name(const char *text)
{
    return assign_text(m_context_name, text);
}

ELurStatus CLusUsmTarget::set_engine_id(const unsigned char *bytes, size_t n)
{
    // A null pointer or a zero length clears the engine ID, whichever of the two is given. Copying
    // from a target with an empty engine ID takes this path.
    if (bytes == nullptr || n == 0)
        return m_engine_id->assign(nullptr, 0);
    return m_engine_id->assign(reinterpret_cast<const char *>(bytes), n);
}

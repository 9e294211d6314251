/*
 * Passes a logger's settings and outputs down to a set of child loggers. Each setter applies the
 * value to the group and then forwards it to the children, while add_child replays the stored
 * values and outputs to a newcomer, so early and late children are given the same configuration.
 * Both paths run under m_lock, so a new setting cannot slip in between the replay and the moment
 * the child joins the list.
 */
#include "CLurLoggerGroup.h"

CLurLoggerGroup::CLurLoggerGroup(const char *name) : CLurLogger(name) {}

CLurLoggerGroup::~CLurLoggerGroup() {}

ELurStatus CLurLoggerGroup::query_interface(const char *iid, void **out)
{
    if (iid == nullptr || out == nullptr)
        return kLurBadArgument;
    // ILurLoggerGroup is a second base, so the cast is needed to put the right address into the
    // untyped out; other ids go to the base class.
    if (lur_same_interface_id(iid, kLurIidLoggerGroup) ||
        lur_same_interface_id(iid, kLurClsidLoggerGroup)) {
        *out = static_cast<ILurLoggerGroup *>(this);
        return kLurOk;
    }
    return CLurLogger::query_interface(iid, out);
}

ELurStatus CLurLoggerGroup::add_output(ILurLogOutput *output)
{
    if (output == nullptr)
        return kLurBadArgument;
    CLurLockGuard guard(m_lock);
    // A repeat, by pointer or by name, ends here with success and is not passed to the children.
    if (m_outputs.contains(output) || has_output_named(output->get_name()))
        return kLurOk;
    if (!m_outputs.push_back(output))
        return kLurNoMemory;
    ELurStatus status = kLurOk;
    // A failing child neither stops the loop nor undoes the attachment; the caller sees the last
    // failure.
    for (size_t i = 0; i < m_children.size(); ++i) {
        ELurStatus s = m_children.at(i)->add_output(output);
        if (s != kLurOk)
            status = s;
    }
    return status;
}

void CLurLoggerGroup::set_mask(uint32_t mask)
{
    CLurLockGuard guard(m_lock);
    CLurLogger::set_mask(mask);
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children.at(i)->set_mask(mask);
}

void CLurLoggerGroup::set_indent(uint32_t level)
{
    CLurLockGuard guard(m_lock);
    CLurLogger::set_indent(level);
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children.at(i)->set_indent(level);
}

ELurStatus CLurLoggerGroup::set_flags(uint32_t flags)
{
    CLurLockGuard guard(m_lock);
    CLurLogger::set_flags(flags);
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children.at(i)->set_flags(flags);
    return kLurOk;
}

ELurStatus CLurLoggerGroup::set_radix(uint32_t radix)
{
    CLurLockGuard guard(m_lock);
    m_radix = radix;
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children.at(i)->set_radix(radix);
    return kLurOk;
}

ELurStatus CLurLoggerGroup::reserved_word(uint32_t, uintptr_t)
{
    return kLurNotAvailable;
}

ELurStatus CLurLoggerGroup::print(uint32_t, const char *, ...)
{
    return kLurNotAvailable;
}

ELurStatus CLurLoggerGroup::vprint(uint32_t, const char *, va_list)
{
    return kLurNotAvailable;
}

void CLurLoggerGroup::reset()
{
    CLurLockGuard guard(m_lock);
    m_children.clear();
    CLurLogger::reset();
}

ELurStatus CLurLoggerGroup::add_child(ILurLogger *child)
{
    // A group among its own children would hand every setting to itself
    // without end.
    if (child == nullptr || child == static_cast<ILurLogger *>(this))
        return kLurBadArgument;
    CLurLockGuard guard(m_lock);
    if (m_children.contains(child))
        return kLurOk;
    // The child is listed only after its settings and outputs are in. If an output fails, it stays
    // out of the group but keeps what it was already given.
    child->set_mask(m_mask);
    child->set_flags(m_flags);
    child->set_radix(m_radix);
    child->set_indent(m_indent);
    for (size_t i = 0; i < m_outputs.size(); ++i) {
        ELurStatus s = child->add_output(m_outputs.at(i));
        if (s != kLurOk)
            return s;
    }
    return m_children.push_back(child) ? kLurOk : kLurNoMemory;
}

ILurLogger *CLurLoggerGroup::remove_child(ILurLogger *child)
{
    CLurLockGuard guard(m_lock);
    return m_children.remove(child) ? child : nullptr;
}

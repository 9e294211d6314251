/*
 * Pairs a PDU with the target it belongs to and owns both, either of which may be absent. Setters
 * take over the object given and release the one replaced, while detach methods pass ownership to
 * the caller, so the parts can outlive the packet. Cloning and comparing are left to the parts
 * themselves.
 */
#include "CLusSnmpPacket.h"

#include <new>
#include "ILusPdu.h"
#include "ILusSnmpTarget.h"

ILusSnmpPacket *lus_create_packet(ELurStatus *err)
{
    CLusSnmpPacket *packet = new (std::nothrow) CLusSnmpPacket();
    lur_set_status(err, packet != nullptr ? kLurOk : kLurNoMemory);
    return packet;
}

ILusSnmpPacketList *lus_create_packet_list(ELurStatus *err)
{
    return lur_create_list<ILusSnmpPacket, CLurReleasingPolicy<ILusSnmpPacket>>(err);
}

CLusSnmpPacket::CLusSnmpPacket() : m_pdu(nullptr), m_target(nullptr) {}

CLusSnmpPacket::~CLusSnmpPacket()
{
    if (m_pdu != nullptr)
        m_pdu->release();
    if (m_target != nullptr)
        m_target->release();
}

void CLusSnmpPacket::release()
{
    delete this;
}

ILusSnmpPacket *CLusSnmpPacket::clone(ELurStatus *err) const
{
    CLusSnmpPacket *copy = new (std::nothrow) CLusSnmpPacket();
    if (copy == nullptr) {
        lur_set_status(err, kLurNoMemory);
        return nullptr;
    }
    ELurStatus status = kLurOk;
    if (m_target != nullptr) {
        // Each clone goes straight into the copy, so that releasing the copy after a later failure
        // frees it as well.
        copy->m_target = m_target->clone(&status);
        if (copy->m_target == nullptr) {
            copy->release();
            // A part that returns null but reports kLurOk still counts as a failure, so the caller
            // never sees success with a null packet.
            lur_set_status(err, status != kLurOk ? status : kLurNoMemory);
            return nullptr;
        }
    }
    if (m_pdu != nullptr) {
        copy->m_pdu = m_pdu->clone(&status);
        if (copy->m_pdu == nullptr) {
            copy->release();
            lur_set_status(err, status != kLurOk ? status : kLurNoMemory);
            return nullptr;
        }
    }
    lur_set_status(err, kLurOk);
    return copy;
}

bool CLusSnmpPacket::equals(const ILusSnmpPacket *other) const
{
    if (other == nullptr)
        return false;
    const ILusPdu *other_pdu = other->get_pdu();
    // With at least one PDU missing, the pointers match only when both are null; the targets must
    // still be compared then.
    if (m_pdu == nullptr || other_pdu == nullptr) {
        if (m_pdu != other_pdu)
            return false;
    } else if (!m_pdu->equals(other_pdu)) {
        return false;
    }
    const ILusSnmpTarget *other_target = other->get_target();
    if (m_target == nullptr || other_target == nullptr)
        return m_target == other_target;
    return m_target->equals(other_target);
}

void CLusSnmpPacket::set_target(ILusSnmpTarget *target)
{
    // The same target set twice is kept, since releasing it would leave the pointer stored below
    // dangling.
    if (target != m_target && m_target != nullptr)
        m_target->release();
    m_target = target;
}

void CLusSnmpPacket::set_pdu(ILusPdu *pdu)
{
    if (pdu != m_pdu && m_pdu != nullptr)
        m_pdu->release();
    m_pdu = pdu;
}

ILusSnmpTarget *CLusSnmpPacket::detach_target()
{
    ILusSnmpTarget *target = m_target;
    // Without the null, the destructor would release a target the caller now owns.
    m_target = nullptr;
    return target;
}

ILusPdu *CLusSnmpPacket::detach_pdu()
{
    ILusPdu *pdu = m_pdu;
    m_pdu = nullptr;
    return pdu;
}

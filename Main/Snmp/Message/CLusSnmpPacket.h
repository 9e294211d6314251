// CLusSnmpPacket: the implementation of ILusSnmpPacket.
#pragma once
#include "ILusSnmpPacket.h"

// Owns one PDU and one target. Copying is deleted because a second packet with the same pointers
// would release them again; clone copies deeply.
class CLusSnmpPacket final : public ILusSnmpPacket {
public:
    CLusSnmpPacket();

    void release() override;
    ILusSnmpPacket *clone(ELurStatus *err) const override;
    bool equals(const ILusSnmpPacket *other) const override;
    void set_target(ILusSnmpTarget *target) override;
    void set_pdu(ILusPdu *pdu) override;
    ILusSnmpTarget *detach_target() override;
    ILusPdu *detach_pdu() override;
    // Lent: valid until the target is replaced, or the packet is released.
    ILusSnmpTarget *get_target() const override { return m_target; }
    ILusPdu *get_pdu() const override { return m_pdu; }

    virtual ~CLusSnmpPacket();

private:
    CLusSnmpPacket(const CLusSnmpPacket &) = delete;
    CLusSnmpPacket &operator=(const CLusSnmpPacket &) = delete;

    // Owned, null when absent.
    ILusPdu *m_pdu;
    ILusSnmpTarget *m_target;
};

// ILusSnmpPacket: one PDU with the target it travels to or came from.
#pragma once
#include "ELurStatus.h"
#include "ILurList.h"

class ILusPdu;
class ILusSnmpTarget;

class ILusSnmpPacket {
public:
    virtual void release() = 0;                                             // 0
    virtual ILusSnmpPacket *clone(ELurStatus *err = nullptr) const = 0;     // 1
    virtual bool equals(const ILusSnmpPacket *other) const = 0;             // 2
    virtual void set_target(ILusSnmpTarget *target) = 0;                    // 3
    virtual void set_pdu(ILusPdu *pdu) = 0;                                 // 4
    virtual ILusSnmpTarget *detach_target() = 0;                            // 5
    virtual ILusPdu *detach_pdu() = 0;                                      // 6
    virtual ILusSnmpTarget *get_target() const = 0;                         // 7: lent
    virtual ILusPdu *get_pdu() const = 0;                                   // 8: lent

protected:
    ~ILusSnmpPacket() {}
};

// An empty packet (no PDU, no target).
ILusSnmpPacket *lus_create_packet(ELurStatus *err = nullptr);

// A list of packets that owns them; freed with ILurList::destroy.
ILusSnmpPacketList *lus_create_packet_list(ELurStatus *err = nullptr);

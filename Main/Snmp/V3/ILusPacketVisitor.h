// ILusPacketVisitor: the visitor of the SNMPv3 glue, which walks a packet,
// its target and PDU, the varbind list and each varbind.  The first two
// operations are the target visitor's, so ILusSnmpTarget::accept reaches it.
#pragma once
#include "ELurStatus.h"
#include "ILusTargetVisitor.h"

class ILusPdu;
class ILusSnmpPacket;
class ILusVarBind;
class ILusVarBindList;

class ILusPacketVisitor : public ILusTargetVisitor {
public:
    virtual ELurStatus visit_packet(ILusSnmpPacket *packet) = 0;         // 2
    virtual ELurStatus visit_pdu(ILusPdu *pdu) = 0;                      // 3
    virtual ELurStatus visit_varbind_list(ILusVarBindList *list) = 0;             // 4
    virtual ELurStatus visit_varbind(ILusVarBind *varbind) = 0;          // 5

protected:
    ~ILusPacketVisitor() {}
};

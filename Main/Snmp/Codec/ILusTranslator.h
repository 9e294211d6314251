// ILusTranslator: an encoder or a decoder of one message codec.  It visits a
// packet, its target, its PDU and its bindings and writes or reads a message.
// Every translator is also an ILusValueVisitor, through which the values of
// the bindings reach the codec.  Made per call by a codec factory and freed
// with release.
#pragma once
#include "ELurStatus.h"
#include "ILusTargetVisitor.h"

class ILusSnmpPacket;
class ILusPdu;
class ILusVarBindList;
class ILusVarBind;

class ILusTranslator : public ILusTargetVisitor {
public:
    // 0 visit_community_target, 1 visit_usm_target (ILusTargetVisitor)
    virtual ~ILusTranslator() {}                                        // 2
    virtual void release() = 0;                                         // 3
    virtual ELurStatus visit_packet(ILusSnmpPacket *packet) = 0;        // 4
    virtual ELurStatus visit_pdu(ILusPdu *pdu) = 0;                     // 5
    virtual ELurStatus visit_varbind_list(ILusVarBindList *list) = 0;   // 6
    virtual ELurStatus visit_varbind(ILusVarBind *varbind) = 0;         // 7
    virtual ELurStatus visit_pdu_header(ILusPdu *pdu) = 0;              // 8
    virtual ELurStatus visit_trap_v1_header(ILusPdu *pdu) = 0;          // 9
    virtual ELurStatus visit_trap_v2_header(ILusPdu *pdu) = 0;          // 10
};

class CLusTranslatorBase;
// The PDU body by type and the translator's version: the header for every
// type but 4, the SNMPv1 trap fields for type 4 in version 0, else the
// SNMPv2 trap header.
ELurStatus lus_translate_pdu_body(CLusTranslatorBase *translator, ILusPdu *pdu);

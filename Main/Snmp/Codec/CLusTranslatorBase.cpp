/*
 * Supplies the refusing defaults for the header visits and chooses the header visit of a PDU:
 * visit_pdu_header for every type but kPduTrap, and for a trap the v1 or v2 visit by the
 * translator's version.
 */
#include "CLusTranslatorBase.h"

#include "ILusPdu.h"

void CLusTranslatorBase::release()
{
    delete this;
}

ELurStatus CLusTranslatorBase::visit_pdu_header(ILusPdu *)
{
    return kLurNotSupported;
}

ELurStatus CLusTranslatorBase::visit_trap_v1_header(ILusPdu *)
{
    return kLurNotSupported;
}

ELurStatus CLusTranslatorBase::visit_trap_v2_header(ILusPdu *)
{
    return kLurNotSupported;
}

ELurStatus lus_translate_pdu_body(CLusTranslatorBase *translator, ILusPdu *pdu)
{
    if (translator == nullptr || pdu == nullptr)
        return kLurBadArgument;
    if (pdu->get_type() != kPduTrap)
        return translator->visit_pdu_header(pdu);
    // The version must be known by now: the initial -1 is not kSnmpV1 and would lead to the v2
    // visit.
    if (translator->get_version() == kSnmpV1)
        return translator->visit_trap_v1_header(pdu);
    return translator->visit_trap_v2_header(pdu);
}

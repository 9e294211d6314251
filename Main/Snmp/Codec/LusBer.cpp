/*
 * Maps between the numbers in a BER message and the library's enumerations, without any state; a
 * number outside a mapping comes back as -1 or kBerUnknownValueType, so callers must compare the
 * result before using it.
 */
#include "LusBer.h"

uint8_t lus_ber_pdu_tag(ELusPduType type, int32_t version)
{
    // Type 4 gives 0xA4 in version 0 and 0xA7 in version 1; lus_ber_pdu_type folds both back into
    // kPduTrap.
    if (type == kPduTrap && version == 1)
        return kBerTrapV2;
    return static_cast<uint8_t>(0xA0u | (static_cast<uint32_t>(type) & 0xFFu));
}

ELusPduType lus_ber_pdu_type(uint8_t tag)
{
    switch (tag) {
    case 0xA0: return kPduGet;
    case 0xA1: return kPduGetNext;
    case 0xA2: return kPduResponse;
    case 0xA3: return kPduSet;
    case 0xA4: return kPduTrap;
    case 0xA5: return kPduGetBulk;
    case 0xA6: return kPduInform;
    case 0xA7: return kPduTrap;
    case 0xA8: return kPduReport;
    default: return kPduNone;
    }
}

ELusSmiType lus_ber_value_type(uint8_t tag)
{
    switch (tag) {
    case 0x02: case 0x04: case 0x05: case 0x06:
    case 0x40: case 0x41: case 0x42: case 0x43: case 0x44: case 0x46:
    case 0x80: case 0x81: case 0x82:
        return static_cast<ELusSmiType>(tag);
    default:
        return kBerUnknownValueType;
    }
}

int32_t lus_ber_version(int32_t number)
{
    return number == 0 || number == 1 ? number : -1;
}

int32_t lus_ber_error_status(int32_t number)
{
    return number >= 0 && number <= kBerMaxErrorStatus ? number : -1;
}

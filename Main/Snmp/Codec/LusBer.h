// The BER mappings shared by the TransStream encoder and decoder: PDU tags,
// value tags, versions, error statuses and the minimal content lengths of
// numbers.
#pragma once
#include <stdint.h>
#include "ELusSmiType.h"
#include "ILusPdu.h"

// The tags of the message structure.
const uint8_t kBerInteger = 0x02;
const uint8_t kBerOctetString = 0x04;
const uint8_t kBerNull = 0x05;
const uint8_t kBerObjectId = 0x06;
const uint8_t kBerSequence = 0x30;
const uint8_t kBerIpAddress = 0x40;
const uint8_t kBerTimeTicks = 0x43;
const uint8_t kBerCounter64 = 0x46;
const uint8_t kBerTrapV2 = 0xA7;

// lus_ber_value_type's answer for a tag that is no value syntax.
const ELusSmiType kBerUnknownValueType = static_cast<ELusSmiType>(0xFFFF);

// The highest error status an SNMP answer may carry.
const int32_t kBerMaxErrorStatus = 18;

// 0xA0 combined with the low byte of the type; an SNMPv2 trap (type 4 in a
// version-1 message) is 0xA7.
uint8_t lus_ber_pdu_tag(ELusPduType type, int32_t version);
// -1 for a tag that is no PDU.
ELusPduType lus_ber_pdu_type(uint8_t tag);
// kBerUnknownValueType for a tag that is no value syntax on the wire.
ELusSmiType lus_ber_value_type(uint8_t tag);
// 0 and 1 are kept, anything else gives -1.
int32_t lus_ber_version(int32_t number);
// 0 to 18 are kept, anything else gives -1.
int32_t lus_ber_error_status(int32_t number);

// Minimal content lengths: two's complement for signed numbers (1 to 4),
// unsigned with a leading zero byte when the top bit would be set (1 to 5),
// and Counter64 from its halves (1 to 9).
inline uint32_t lus_ber_signed_length(int32_t v)
{
    uint32_t w = v >= 0 ? static_cast<uint32_t>(v) : ~static_cast<uint32_t>(v);
    return w < 0x80u ? 1 : w < 0x8000u ? 2 : w < 0x800000u ? 3 : 4;
}

inline uint32_t lus_ber_unsigned_length(uint32_t u)
{
    return u < 0x80u ? 1 : u < 0x8000u ? 2 : u < 0x800000u ? 3 : u < 0x80000000u ? 4 : 5;
}

inline uint32_t lus_ber_counter64_length(uint32_t high, uint32_t low)
{
    return high == 0 ? lus_ber_unsigned_length(low) : 4 + lus_ber_unsigned_length(high);
}

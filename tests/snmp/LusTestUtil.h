// Small helpers of the SNMP engine's tests: OIDs and values from short
// expressions, hexadecimal byte texts, and the texts of OIDs.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "ELusSmiType.h"
#include "ILusOid.h"
#include "ILusSnmpValue.h"

typedef std::vector<unsigned char> CBytes;

// "30 26 02 01" -> bytes; blanks are ignored.
CBytes lus_hex(const char *text);
std::string lus_to_hex(const unsigned char *bytes, size_t n);
inline std::string lus_to_hex(const CBytes &bytes) { return lus_to_hex(bytes.data(), bytes.size()); }

// An OID from a dotted text (stored unchecked, so "1" is possible); owned.
ILusOid *lus_test_oid(const char *text);
std::string lus_oid_text(const ILusOid *oid);
// Values; owned by the caller.
ILusSnmpValue *lus_test_int(int32_t v);
ILusSnmpValue *lus_test_uint(ELusSmiType tag, uint32_t v);
ILusSnmpValue *lus_test_bytes(ELusSmiType tag, const std::string &bytes);
ILusSnmpValue *lus_test_counter64(uint32_t high, uint32_t low);
ILusSnmpValue *lus_test_value(ELusSmiType tag);

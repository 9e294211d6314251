/*
 * Turns short expressions into the bytes, OIDs and values that the SNMP tests feed to the engine,
 * and turns bytes and OIDs back into text for comparison. The makers pass on the null of a failed
 * creation instead of using it, so they can also run while allocations are made to fail.
 */
#include "LusTestUtil.h"

#include <string.h>

CBytes lus_hex(const char *text)
{
    CBytes bytes;
    // The first digit of a pair still waiting for its second; -1 when none waits.
    int high = -1;
    for (const char *p = text; *p != '\0'; ++p) {
        int digit = -1;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        // A character that is no digit leaves a waiting digit in place, so "3 0" gives the same
        // single byte as "30".
        if (digit < 0)
            continue;
        if (high < 0) {
            high = digit;
        } else {
            // For "26" high is 2 and digit is 6, which stores 2 * 16 + 6 = 38.
            bytes.push_back(static_cast<unsigned char>(high * 16 + digit));
            high = -1;
        }
    }
    return bytes;
}

std::string lus_to_hex(const unsigned char *bytes, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < n; ++i) {
        // The blank goes before each byte but the first, so the text has none at its end.
        if (i != 0)
            text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

ILusOid *lus_test_oid(const char *text)
{
    ILusOid *oid = lus_create_oid();
    if (oid != nullptr && text != nullptr)
        oid->set_text(text);
    return oid;
}

std::string lus_oid_text(const ILusOid *oid)
{
    if (oid == nullptr)
        return "<none>";
    size_t n = 0;
    const unsigned char *bytes = oid->get_bytes(&n);
    // The length is passed along, so a zero byte does not cut the text short.
    return bytes != nullptr ? std::string(reinterpret_cast<const char *>(bytes), n) : std::string();
}

ILusSnmpValue *lus_test_int(int32_t v)
{
    return lus_create_int_value(v, kSmiInteger);
}

ILusSnmpValue *lus_test_uint(ELusSmiType tag, uint32_t v)
{
    return lus_create_uint_value(v, tag);
}

ILusSnmpValue *lus_test_bytes(ELusSmiType tag, const std::string &bytes)
{
    ILusSnmpValue *value = lus_create_value(tag);
    if (value != nullptr)
        value->set_bytes(bytes.data(), bytes.size());
    return value;
}

ILusSnmpValue *lus_test_counter64(uint32_t high, uint32_t low)
{
    return lus_create_counter64(high, low);
}

ILusSnmpValue *lus_test_value(ELusSmiType tag)
{
    return lus_create_value(tag);
}

/*
 * Turns raw values of the printer interface into text for the report. The functions keep no state
 * and depend only on their arguments, and values they do not recognise get a fallback text or code
 * instead of an error. Percentages are computed in one place, and the suffix form builds on that
 * result.
 */
#include "TiqToolText.h"

#include <stdio.h>
#include <string.h>
#include "ELurStatus.h"

namespace {

struct StatusName {
    ELurStatus status;
    const char *name;
};

// Builds the code and its printed name from one token, so the two cannot differ.
#define STATUS(NAME) {NAME, #NAME}
const StatusName kStatusNames[] = {
    STATUS(kLurOk),
    STATUS(kLurHandleNoMemory),
    STATUS(kLurFailed),
    STATUS(kLurBadArgument),
    STATUS(kLurNoMemory),
    STATUS(kLurNoInterface),
    STATUS(kLurNotSupported),
    STATUS(kLurNotAvailable),
    STATUS(kLurNotFound),
    STATUS(kLurNotInitialized),
    STATUS(kLurNoSystemLibrary),
    STATUS(kLurIndexOutOfRange),
    STATUS(kLurLibraryError),
    STATUS(kLurSocketFailed),
    STATUS(kLurAddressFailed),
    STATUS(kLurTimeout),
    STATUS(kLurReceiveFailed),
    STATUS(kLurSendFailed),
    STATUS(kLurReplyTooBig),
    STATUS(kLurRequestTooBig),
    STATUS(kLurCannotFragment),
    STATUS(kLurSecurityFailure),
    STATUS(kLurDecodeError),
    STATUS(kLurRequestIdMismatch),
    STATUS(kLurErrorStatusUnset),
    STATUS(kLurValueOutOfRange),
};
#undef STATUS

bool is_hex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool all_hex(const char *text, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (!is_hex(text[i]))
            return false;
    }
    return true;
}

}  // namespace

// The size test comes before the read of field[i], so a field filled to its last byte ends the
// loop without reading beyond it. The bytes a"b followed by 0x1B come out as "a\"b\x1B".
std::string tiqtool_quote(const char *field, size_t size)
{
    std::string out = "\"";
    for (size_t i = 0; i < size && field[i] != '\0'; ++i) {
        // Made unsigned so that bytes from 0x80 up compare and print as 128 to 255; a negative
        // char would be widened and print as more than two hexadecimal digits.
        unsigned char c = static_cast<unsigned char>(field[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            snprintf(escape, sizeof(escape), "\\x%02X", static_cast<unsigned>(c));
            out += escape;
        }
    }
    out += '"';
    return out;
}

std::string tiqtool_status_text(int32_t status)
{
    char text[64];
    for (const StatusName &entry : kStatusNames) {
        if (entry.status == status) {
            snprintf(text, sizeof(text), "%s (%d)", entry.name, static_cast<int>(status));
            return text;
        }
    }
    // Keeps the number visible for a code that has no row in the table.
    snprintf(text, sizeof(text), "status %d", static_cast<int>(status));
    return text;
}

int32_t tiqtool_percent(int32_t level, int32_t max)
{
    if (level < 0 || max < 1)
        return -1;
    // Adding half of max before dividing rounds to the nearest whole number: 2 of 3 gives (200 +
    // 1) / 3 = 67. The product needs 64 bits, as a level above 21474836 times 100 exceeds 32.
    int64_t percent = (static_cast<int64_t>(level) * 100 + max / 2) / max;
    // A level above its maximum gives more than 100, and a huge level with a tiny maximum is
    // capped here instead of wrapping in the narrowing cast.
    return percent > INT32_MAX ? INT32_MAX : static_cast<int32_t>(percent);
}

std::string tiqtool_date_time(const TIQDateTime &time)
{
    if (time.year == 0 && time.month == 0 && time.day == 0 && time.hour == 0 && time.minute == 0 &&
        time.second == 0)
        return "-";
    char text[64];
    snprintf(text, sizeof(text), "%04u-%02d-%02d %02d:%02d:%02d", static_cast<unsigned>(time.year),
             static_cast<int>(time.month), static_cast<int>(time.day), static_cast<int>(time.hour),
             static_cast<int>(time.minute), static_cast<int>(time.second));
    return text;
}

int32_t tiqtool_address_transport(const char *address)
{
    // The length, 8 + 1 + 12 = 21, is tested first, so the indexed reads stay inside the text.
    // This test must precede the one for a colon, which an IPX address such as
    // 00000001:0123456789AB would also pass. An IPv6 address cannot match, as its groups have at
    // most four digits.
    if (strlen(address) == 21 && address[8] == ':' && all_hex(address, 8) && all_hex(address + 9, 12))
        return kTIQTransportIPX;
    if (strchr(address, ':') != nullptr)
        return kTIQTransportIPv6;
    // Also the answer for an empty or malformed text without a colon, since the address itself is
    // not validated here.
    return kTIQTransportIPv4;
}

std::string tiqtool_transport_name(int32_t transport)
{
    switch (transport) {
    case kTIQTransportIPv4:
        return "IPv4";
    case kTIQTransportIPv6:
        return "IPv6";
    case kTIQTransportIPX:
        return "IPX";
    default:
        break;
    }
    return "transport " + std::to_string(transport);
}

const char *tiqtool_version_name(int32_t version)
{
    switch (version) {
    case TIQ_SNMP_V1:
        return "SNMPv1";
    case TIQ_SNMP_V2C:
        return "SNMPv2c";
    case TIQ_SNMP_V3:
        return "SNMPv3";
    default:
        break;
    }
    return "SNMP version unset";
}

// Relies on -1 being the only negative result of tiqtool_percent; a level of 0 still gives " (0
// %)".
std::string tiqtool_percent_suffix(int32_t level, int32_t max)
{
    int32_t percent = tiqtool_percent(level, max);
    return percent < 0 ? std::string() : " (" + std::to_string(percent) + " %)";
}

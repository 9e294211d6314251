// Presentation of what the printer management interface answers: texts of
// fixed-size fields, status codes, levels, dates and address kinds.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string>
#include "TIQ.h"

// The text of a fixed-size field in double quotes.  It ends at the first NUL
// or at the field's end, whichever comes first, so a field without NUL is
// never read past.  The texts come from the network: a quote, a backslash
// and every byte outside printable ASCII are written as escapes (\" \\ \xNN),
// so no control sequence reaches the terminal.
std::string tiqtool_quote(const char *field, size_t size);

template <size_t N> std::string tiqtool_quote(const char (&field)[N])
{
    return tiqtool_quote(field, N);
}

// "kLurTimeout (-203)"; a code that zeltrak5 does not define: "status N".
std::string tiqtool_status_text(int32_t status);

// A level as a rounded percentage of its maximum, computed in 64 bits:
// (level * 100 + max / 2) / max; -1 when the level is negative (the Printer
// MIB's "unknown" and "some remaining") or the maximum is below 1.
int32_t tiqtool_percent(int32_t level, int32_t max);
// " (N %)" for a level of a maximum, or an empty text when there is none.
std::string tiqtool_percent_suffix(int32_t level, int32_t max);

// "2026-03-14 09:26:53"; "-" for a time of all zeros (none given).
std::string tiqtool_date_time(const TIQDateTime &time);

// The transport of an address text: kTIQTransportIPX for the IPX form (8
// hexadecimal digits, a colon, 12 hexadecimal digits), kTIQTransportIPv6 for
// another text with a colon, kTIQTransportIPv4 otherwise.
int32_t tiqtool_address_transport(const char *address);

// "IPv4", "IPv6", "IPX" or "transport N".
std::string tiqtool_transport_name(int32_t transport);

// "SNMPv1", "SNMPv2c", "SNMPv3" for the TIQ_SNMP_ codes.
const char *tiqtool_version_name(int32_t version);

/*
 * Decides by text alone what a name is: an entry of a port table, a numeric address, an address
 * wrapped in a port name, or a possible host name. resolver_numeric_kind is the shared judge: the
 * table lookup uses it to classify an entry without a result code, and the port name rule uses it
 * to test what follows the prefix. Apart from the table file, which is read anew on each lookup,
 * the functions depend on nothing but their arguments.
 */
#include "ResolverRules.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

bool same_text_ignoring_case(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The range is checked against the length first, so a short text answers false and is not read
// past its end.
bool all_hex(const std::string &text, size_t from, size_t count)
{
    if (from + count > text.size())
        return false;
    for (size_t i = from; i < from + count; ++i)
        if (!isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// Each pass reads one part and the dot after it. The loop also runs with i at the end of the text,
// so "1.2.3." fails there on a part with no digits. Leading zeros are accepted, as in "010".
bool is_ipv4(const std::string &text)
{
    int parts = 0;
    size_t i = 0;
    while (i <= text.size()) {
        size_t digits = 0;
        unsigned value = 0;
        // Up to four digits are taken so that a part such as "1234" is seen as too long, while
        // value stays far from overflowing.
        while (i < text.size() && isdigit(static_cast<unsigned char>(text[i])) && digits < 4) {
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits == 0 || digits > 3 || value > 255)
            return false;
        ++parts;
        if (i == text.size())
            return parts == 4;
        if (text[i] != '.' || parts == 4)
            return false;
        ++i;
    }
    return false;
}

bool is_ipv6(const std::string &whole)
{
    // The scope is cut off and not checked. The 39 characters allowed below are eight groups of
    // four digits and seven colons.
    std::string text = whole.substr(0, whole.find('%'));
    if (text.size() < 2 || text.size() > 39)
        return false;
    size_t compressed = text.find("::");
    if (compressed != std::string::npos && text.find("::", compressed + 1) != std::string::npos)
        return false;
    int groups = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ':') {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < text.size() && text[i] != ':') {
            if (!isxdigit(static_cast<unsigned char>(text[i])))
                return false;
            ++i;
        }
        if (i - start > 4)
            return false;
        ++groups;
    }
    if (text.find(":::") != std::string::npos)
        return false;
    // A colon at either end must belong to the "::". In "1::2:" the "::" is at 1, not at size - 2
    // = 3, so the text is refused.
    if ((text[0] == ':' && compressed != 0) || (text.back() == ':' && compressed != text.size() - 2))
        return false;
    // "::" stands for at least one group, so at most seven may be written out: "fe80::1" has two
    // and passes.
    return compressed != std::string::npos ? groups < 8 : groups == 8;
}

}  // namespace

// The first matching line wins. Without a match, address and result keep what the caller had in
// them.
bool resolver_table_lookup(const char *file, const std::string &name, std::string &address, int32_t &result)
{
    if (file == nullptr || *file == '\0')
        return false;
    FILE *table = fopen(file, "r");
    if (table == nullptr)
        return false;
    char line[512];
    bool found = false;
    while (!found && fgets(line, sizeof line, table) != nullptr) {
        // Cutting at '#' leaves a pure comment line with no fields, which the test below skips.
        char *hash = strchr(line, '#');
        if (hash != nullptr)
            *hash = '\0';
        char entry[256], value[256], code[32];
        int fields = sscanf(line, "%255s %255s %31s", entry, value, code);
        if (fields < 2 || !same_text_ignoring_case(entry, name))
            continue;
        address = value;
        if (fields == 3) {
            char *end = nullptr;
            long number = strtol(code, &end, 10);
            // A code must be a number to its last character: "7" gives 7, while "7x" gives
            // kNotResolved.
            result = (end != nullptr && *end == '\0') ? static_cast<int32_t>(number) : kNotResolved;
        } else {
            result = resolver_numeric_kind(address);
            // A host name of the table is an answer too: the caller resolves it again.
            if (result == kNotResolved)
                result = kResolvedIp;
        }
        found = true;
    }
    fclose(table);
    return found;
}

int32_t resolver_numeric_kind(const std::string &text)
{
    // 21 is 8 + 1 + 12. Testing the length first makes text[8] a valid position.
    if (text.size() == 21 && text[8] == ':' && all_hex(text, 0, 8) && all_hex(text, 9, 12))
        return kResolvedIpx;
    if (is_ipv4(text) || is_ipv6(text))
        return kResolvedIp;
    return kNotResolved;
}

std::string resolver_port_address(const std::string &portName)
{
    // Just "IP_" and "ip_" count as the prefix, and at least one character must follow it.
    if (portName.size() < 4 || (portName.compare(0, 3, "IP_") != 0 && portName.compare(0, 3, "ip_") != 0))
        return std::string();
    std::string rest = portName.substr(3);
    if (resolver_numeric_kind(rest) == kResolvedIp)
        return rest;
    // A second port to the same printer is named "IP_<address>_<n>".
    size_t last = rest.rfind('_');
    if (last != std::string::npos && last + 1 < rest.size() &&
        rest.find_first_not_of("0123456789", last + 1) == std::string::npos) {
        std::string address = rest.substr(0, last);
        if (resolver_numeric_kind(address) == kResolvedIp)
            return address;
    }
    return std::string();
}

bool resolver_may_be_host_name(const std::string &text)
{
    if (text.empty() || text.find(':') != std::string::npos || text.find_first_not_of("0123456789.") == std::string::npos)
        return false;
    return text.size() < 3 || (text.compare(0, 3, "IP_") != 0 && text.compare(0, 3, "ip_") != 0);
}

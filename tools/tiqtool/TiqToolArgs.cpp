/*
 * Turns the command line into a TiqToolOptions in one pass from left to right. Switches act at
 * once, while an option with a value takes the next argument too, and its value is checked before
 * it is stored. The first bad argument ends the pass with a message, leaving the options stored
 * before it in place, so the caller should use them only when told to run. Whether there is
 * anything to do is tested after the loop, since --find and --address may come in either order.
 */
#include "TiqToolArgs.h"

#include <string.h>
#include "TIQ.h"

namespace {

constexpr uint32_t kMaxTimeoutMs = 600000;
constexpr uint32_t kMaxRetries = 20;
// One less than the interface's buffer size, which leaves room for the closing NUL. The limits are
// written out again as numbers in the error messages, so both must change together.
constexpr size_t kMaxCommunity = TIQ_COMMUNITY_SIZE - 1;
constexpr size_t kMaxAddress = TIQ_DEVICE_TEXT_SIZE - 1;

// Matches the whole text, so "2" or "v1" is refused, and *version keeps its value on failure.
bool parse_version(const char *text, int32_t *version)
{
    if (strcmp(text, "1") == 0)
        *version = TIQ_SNMP_V1;
    else if (strcmp(text, "2c") == 0)
        *version = TIQ_SNMP_V2C;
    else if (strcmp(text, "3") == 0)
        *version = TIQ_SNMP_V3;
    else
        return false;
    return true;
}

}  // namespace

// Refuses an empty text, signs, spaces and any other non-digit. Leading zeros are accepted, so
// "007" gives 7. *value is written only on success, so a refused option leaves its default
// untouched.
bool tiqtool_parse_number(const char *text, uint32_t min, uint32_t max, uint32_t *value)
{
    if (*text == '\0')
        return false;
    uint64_t number = 0;
    for (const char *p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        number = number * 10 + static_cast<uint64_t>(*p - '0');
        // Testing after each digit keeps number at or below a 32-bit max before the next
        // multiplication, so the 64-bit sum cannot overflow however long the text is. With max
        // 600000, "6000000" reaches 600000, then 6000000, and is refused there.
        if (number > max)
            return false;
    }
    if (number < min)
        return false;
    *value = static_cast<uint32_t>(number);
    return true;
}

// The defaults and the exit statuses in this text are written by hand and must follow
// TiqToolOptions and main when those change.
const char *tiqtool_usage()
{
    return "usage: tiqtool [--find] [--address ADDR] [options]\n"
           "Finds printers through the TIQ interface of zeltrak5, sets one up and prints\n"
           "its options, trays, toner, alerts and jobs.\n"
           "  --find               search by broadcast: IPv4 255.255.255.255, and IPv6\n"
           "                       ff02::1 when IPv6 is available\n"
           "  --address ADDR       the printer to set up (IPv4, IPv6 or IPX address);\n"
           "                       without it, the first printer that the search found\n"
           "  --community TEXT     read community (default public)\n"
           "  --timeout MS         time-out of one try in milliseconds (default 1000)\n"
           "  --retries N          further tries (default 1)\n"
           "  --snmp-version V     1, 2c or 3 (default 1; 3 uses the library's default\n"
           "                       SNMPv3 user)\n"
           "  --model-oid PREFIX   sysObjectID prefix of the printer model (default the\n"
           "                       supported model)\n"
           "  --library FILE       the zeltrak5 module to load (default zeltrak5.dll)\n"
           "  --help               this text\n"
           "At least one of --find and --address is needed.  Exit status: 0 when every\n"
           "step succeeded, 1 when a step failed, 2 for a wrong command line.\n";
}

// A repeated option overrides the earlier one. --help returns as soon as it is reached, so an
// error before it wins and whatever follows it is not looked at.
ETiqToolArgs tiqtool_parse_args(int argc, const char *const *argv, TiqToolOptions *options, std::string *error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return kTiqToolArgsHelp;
        if (arg == "--find") {
            options->find = true;
            continue;
        }
        // Names are checked against this list before a value is asked for, so an unknown last
        // argument is reported as unknown and not as lacking a value.
        static const char *const kWithValue[] = {"--address", "--community", "--timeout", "--retries",
                                                 "--snmp-version", "--model-oid", "--library"};
        bool known = false;
        for (const char *name : kWithValue)
            known = known || arg == name;
        if (!known) {
            *error = "unknown argument " + arg;
            return kTiqToolArgsError;
        }
        if (i + 1 >= argc) {
            *error = arg + " needs a value";
            return kTiqToolArgsError;
        }
        // Advancing i here consumes the value, so the loop does not read it as an option of its
        // own.
        const char *value = argv[++i];
        if (arg == "--address") {
            if (*value == '\0' || strlen(value) > kMaxAddress) {
                *error = "--address needs an address of 1 to 63 characters";
                return kTiqToolArgsError;
            }
            options->address = value;
        } else if (arg == "--community") {
            // Only the length is limited: unlike an address, an empty community is accepted.
            if (strlen(value) > kMaxCommunity) {
                *error = "--community takes at most 255 characters";
                return kTiqToolArgsError;
            }
            options->community = value;
        } else if (arg == "--timeout") {
            if (!tiqtool_parse_number(value, 1, kMaxTimeoutMs, &options->timeoutMs)) {
                *error = "--timeout takes milliseconds from 1 to 600000";
                return kTiqToolArgsError;
            }
        } else if (arg == "--retries") {
            if (!tiqtool_parse_number(value, 0, kMaxRetries, &options->retries)) {
                *error = "--retries takes a number from 0 to 20";
                return kTiqToolArgsError;
            }
        } else if (arg == "--snmp-version") {
            if (!parse_version(value, &options->snmpVersion)) {
                *error = "--snmp-version takes 1, 2c or 3";
                return kTiqToolArgsError;
            }
        } else if (arg == "--model-oid") {
            if (*value == '\0') {
                *error = "--model-oid needs an OID prefix";
                return kTiqToolArgsError;
            }
            options->modelOid = value;
        } else {
            // Reached only for --library, because the list above let no other name through. A new
            // name in that list needs its own branch before this one, or its value would be taken
            // as the library file.
            if (*value == '\0') {
                *error = "--library needs a file name";
                return kTiqToolArgsError;
            }
            options->library = value;
        }
    }
    if (!options->find && options->address.empty()) {
        *error = "nothing to do: give --find, --address ADDR or both";
        return kTiqToolArgsError;
    }
    return kTiqToolArgsRun;
}

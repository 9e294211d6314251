/*
 * Turns the command line into a JomvekToolOptions and supplies the help text. The parser walks the
 * arguments once: help and the two wizard switches stand alone, and any other option takes the
 * argument after it as its value. Text options are matched one by one, numeric ones through a
 * table of ranges and targets. The answer tells the caller to run, to show the help or to report
 * *error.
 */
#include "JomvekToolArgs.h"

#include <string.h>

#include "TiqToolArgs.h"

namespace {

// Upper limits for the numeric options below, timeouts in seconds and retry counts. Both fit
// easily in the int32_t targets.
constexpr uint32_t kMaxSeconds = 600;
constexpr uint32_t kMaxRetries = 20;

}  // namespace

// The defaults named in this text are not set by the parser, which writes only what the command
// line gives. A changed default, option or exit status has to be changed here by hand.
const char *jomvektool_usage()
{
    return "usage: jomvektool [options]\n"
           "Loads zelvek3 as a printer driver does, opens a device, sets its attributes,\n"
           "selects the printer and prints its option values, the pseudo-options and its\n"
           "input-tray records.\n"
           "  --mode M             selection mode: 1 by port (default), 2 for a browser,\n"
           "                       3 by the try address\n"
           "  --port NAME          the driver's port name (e.g. IP_192.0.2.11)\n"
           "  --try-address ADDR   \"_JOMVEK_EWSTryAddress\"\n"
           "  --display-name TEXT  the printer's display name (default Varnel 2600)\n"
           "  --model-oid PREFIX   sysObjectID prefix of the model (default the supported one)\n"
           "  --community TEXT     \"_JOMVEK_CommunityName\"\n"
           "  --snmp-version N     \"_JOMVEK_SNMPVersion\": 0 no effect, 2 SNMPv3, other SNMPv1\n"
           "  --ui-timeout S       \"_JOMVEK_UiTimeout\" in seconds (0: no limit)\n"
           "  --find-timeout S     \"_JOMVEK_FindTimeout\" in seconds\n"
           "  --find-retries N     \"_JOMVEK_FindRetries\"\n"
           "  --retr-timeout S     \"_JOMVEK_RetrTimeout\" in seconds\n"
           "  --retr-retries N     \"_JOMVEK_RetrRetries\"\n"
           "  --lang ID            \"_JOMVEK_LangId\", a language identifier such as 1041\n"
           "  --exclude FILTER     \"_JOMVEK_ExcludeFilter\" (repeatable)\n"
           "  --cancel-wizard      cancel the printer search wizard as soon as it appears,\n"
           "                       and answer every message box with OK (the default on\n"
           "                       Linux, where nobody can see them)\n"
           "  --show-wizard        leave the wizard and the messages to the person at the\n"
           "                       screen (the default on Windows)\n"
           "  --library FILE       the zelvek3 module (default zelvek3.dll)\n"
           "  --resolver FILE      the address-resolution library (default addreso.dll)\n"
           "  --management FILE    the printer management library (default zeltrak5.dll)\n"
           "  --help               this text\n"
           "In modes 1 and 2, when the port (or the try address) leads to no printer,\n"
           "JOMVEK_SelectDevice shows the printer search wizard, a window of its own (no\n"
           "parent window): the printer found or typed there is read, or the selection\n"
           "answers kVekCancelled (4) or kVekAddressOnly (8).\n"
           "Exit status: 0 when the selection succeeded, 1 when it did not, 2 for a wrong\n"
           "command line.\n";
}

// Options are written as they are met, so after an error or a help answer *options may be partly
// filled. *error is set only with kJomvekToolError.
EJomvekToolArgs jomvektool_parse_args(int argc, const char *const *argv, JomvekToolOptions *options,
                                      std::string *error)
{
    // One row per numeric option: its flag, the inclusive range and the field it fills. A new
    // numeric option needs just a row here, besides its help line. The find and retrieve timeouts
    // start at 1, so 0 is refused for them, while "--ui-timeout 0" is accepted.
    struct Number {
        const char *flag;
        uint32_t min, max;
        int32_t *target;
    } numbers[] = {
        {"--snmp-version", 0, 3, &options->snmpVersion},
        {"--ui-timeout", 0, kMaxSeconds, &options->uiTimeout},
        {"--find-timeout", 1, kMaxSeconds, &options->findTimeout},
        {"--find-retries", 0, kMaxRetries, &options->findRetries},
        {"--retr-timeout", 1, kMaxSeconds, &options->retrTimeout},
        {"--retr-retries", 0, kMaxRetries, &options->retrRetries},
        {"--lang", 1, 0xFFFF, &options->language},
    };
    // Starts at 1 to pass over the program's name. With no arguments the loop does not run and the
    // options stay as the caller set them.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return kJomvekToolHelp;
        // These take no value, so they are handled before the check for a following argument. When
        // both are given, the later one wins.
        if (arg == "--cancel-wizard" || arg == "--show-wizard") {
            options->cancelWizard = arg == "--cancel-wizard";
            continue;
        }
        // From here on an option needs a value. A last argument without one ends here even if its
        // name is unknown, and so does a stray word without the leading dashes.
        if (i + 1 >= argc || strncmp(argv[i], "--", 2) != 0) {
            *error = "unknown argument or missing value: " + arg;
            return kJomvekToolError;
        }
        // The value is taken whatever it looks like: "--port --help" sets the port to "--help" and
        // shows no help. Moving i on keeps the value from being read as an option.
        const char *value = argv[++i];
        bool known = true;
        if (arg == "--mode") {
            uint32_t mode = 0;
            if (!tiqtool_parse_number(value, 1, 3, &mode)) {
                *error = "--mode takes 1, 2 or 3";
                return kJomvekToolError;
            }
            // The range 1 to 3 makes the narrowing to 16 bits lossless.
            options->mode = static_cast<int16_t>(mode);
        } else if (arg == "--port") {
            // The flag tells an empty port from none at all: CJomvekToolReport::select passes a
            // null pointer only when it is false.
            options->hasPort = true;
            options->port = value;
        } else if (arg == "--try-address") {
            options->tryAddress = value;
        } else if (arg == "--display-name") {
            options->displayName = value;
        } else if (arg == "--model-oid") {
            options->model = value;
        } else if (arg == "--community") {
            // Here too the flag counts, not the text: an empty community given on the command line
            // is still set as an attribute.
            options->hasCommunity = true;
            options->community = value;
        } else if (arg == "--exclude") {
            // Filters add up, in the order given, and each becomes an attribute call of its own.
            // Other options given twice keep the last value.
            options->excludeFilters.push_back(value);
        } else if (arg == "--library") {
            options->library = value;
        } else if (arg == "--resolver") {
            options->resolver = value;
        } else if (arg == "--management") {
            options->management = value;
        } else {
            // Not a text option, so it is unknown until a row of the table matches the whole flag.
            known = false;
            for (const Number &n : numbers) {
                if (arg != n.flag)
                    continue;
                uint32_t number = 0;
                // For example, "--find-retries 25" is refused with "--find-retries takes a number
                // from 0 to 20".
                if (!tiqtool_parse_number(value, n.min, n.max, &number)) {
                    *error = arg + " takes a number from " + std::to_string(n.min) + " to " + std::to_string(n.max);
                    return kJomvekToolError;
                }
                *n.target = static_cast<int32_t>(number);
                known = true;
            }
        }
        // Reached with known still false only when the table had no such flag, as in "--foo 1".
        if (!known) {
            *error = "unknown option: " + arg;
            return kJomvekToolError;
        }
    }
    return kJomvekToolRun;
}

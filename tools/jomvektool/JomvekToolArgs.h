// The driver host's command line.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "TIQSupportedModel.h"

struct JomvekToolOptions {
    std::string library = "zelvek3.dll";     // the module the driver loads
    std::string resolver = "addreso.dll";    // first argument of JOMVEK_OpenDevice
    std::string management = "zeltrak5.dll"; // second argument of JOMVEK_OpenDevice
    int16_t mode = 1;                        // "_JOMVEK_Mode"
    bool hasPort = false;
    std::string port;                        // port name; none: a null port name
    std::string displayName = "Varnel 2600"; // printer display name
    std::string model = kTIQSupportedOidPrefix;
    // Attributes; each is set only when given (-1 / empty: the device's default).
    std::string tryAddress;
    bool hasCommunity = false;
    std::string community;
    int32_t snmpVersion = -1;
    int32_t uiTimeout = -1, findTimeout = -1, findRetries = -1, retrTimeout = -1, retrRetries = -1;
    int32_t language = -1;
    std::vector<std::string> excludeFilters;
    // Whether a second thread cancels the printer search wizard (and answers
    // message boxes) as soon as it appears.  On by default where the window
    // stand-ins have no screen, so that a selection never waits for a person.
#if defined(_WIN32)
    bool cancelWizard = false;
#else
    bool cancelWizard = true;
#endif
};

enum EJomvekToolArgs { kJomvekToolRun, kJomvekToolHelp, kJomvekToolError };

// Parses argv[1..argc-1] into *options (which starts from its defaults).
EJomvekToolArgs jomvektool_parse_args(int argc, const char *const *argv, JomvekToolOptions *options,
                                      std::string *error);

const char *jomvektool_usage();

// The tool's command line.
#pragma once
#include <stdint.h>
#include <string>
#include "TIQSupportedModel.h"

struct TiqToolOptions {
    std::string library = "zeltrak5.dll";  // LoadLibraryA file name
    bool find = false;                     // search by broadcast (IPv4, and IPv6 when available)
    std::string address;                   // printer to set up; empty: the first one found
    std::string community = "public";      // read community of the search and the set-up
    std::string modelOid = kTIQSupportedOidPrefix;  // the model's sysObjectID prefix (search filter, model test)
    uint32_t timeoutMs = 1000;             // per try
    uint32_t retries = 1;                  // further tries
    int32_t snmpVersion = 0;               // TIQ_SNMP_V1, TIQ_SNMP_V2C or TIQ_SNMP_V3
};

enum ETiqToolArgs {
    kTiqToolArgsRun,    // options filled: run
    kTiqToolArgsHelp,   // --help: print the usage and end successfully
    kTiqToolArgsError,  // *error says what is wrong
};

// Parses argv[1..argc-1] into *options (which starts from its defaults).
// Without --find and without --address nothing would be done: that is an
// error too, so the tool never sends a broadcast that was not asked for.
ETiqToolArgs tiqtool_parse_args(int argc, const char *const *argv, TiqToolOptions *options, std::string *error);

// A decimal number from min to max, digits only.
bool tiqtool_parse_number(const char *text, uint32_t min, uint32_t max, uint32_t *value);

// The usage text.
const char *tiqtool_usage();

// jomvektool: a printer driver's host in small.  It loads zelvek3 by file
// name, opens a device on the address-resolution and printer management
// libraries it names, sets the device's attributes, selects the printer and
// prints what the driver would read of it.  See jomvektool_usage().
#include <windows.h>
#include <stdio.h>
#include "CJomvekToolReport.h"
#include "CTiqToolOutput.h"
#include "JomvekToolApi.h"
#include "JomvekToolArgs.h"

int main(int argc, char **argv)
{
    JomvekToolOptions options;
    std::string error;
    switch (jomvektool_parse_args(argc, argv, &options, &error)) {
    case kJomvekToolHelp:
        fputs(jomvektool_usage(), stdout);
        return 0;
    case kJomvekToolError:
        fprintf(stderr, "jomvektool: %s\n%s", error.c_str(), jomvektool_usage());
        return 2;
    case kJomvekToolRun:
        break;
    }
    JomvekToolApi api;
    if (!jomvektool_bind(&api, options.library.c_str(), &error)) {
        fprintf(stderr, "jomvektool: %s\n", error.c_str());
        return 1;
    }
    CTiqToolOutput out(stdout);
    int status = CJomvekToolReport(api, options, out).run();
    jomvektool_unbind(&api);
    return status;
}

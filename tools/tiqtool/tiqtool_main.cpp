// tiqtool: finds printers through the TIQ interface of a zeltrak5 module
// loaded at run time, sets one up and prints its options, trays, toner,
// alerts and jobs.  See tiqtool_usage() for the command line.
#include <windows.h>
#include <stdio.h>
#include "CTiqToolOutput.h"
#include "CTiqToolReport.h"
#include "TiqToolApi.h"
#include "TiqToolArgs.h"

int main(int argc, char **argv)
{
    TiqToolOptions options;
    std::string error;
    switch (tiqtool_parse_args(argc, argv, &options, &error)) {
    case kTiqToolArgsHelp:
        fputs(tiqtool_usage(), stdout);
        return 0;
    case kTiqToolArgsError:
        fprintf(stderr, "tiqtool: %s\n%s", error.c_str(), tiqtool_usage());
        return 2;
    case kTiqToolArgsRun:
        break;
    }
    TiqToolApi api;
    if (!tiqtool_bind(&api, options.library.c_str(), &error)) {
        fprintf(stderr, "tiqtool: %s\n", error.c_str());
        return 1;
    }
    CTiqToolOutput out(stdout);
    int status = CTiqToolReport(api, options, out).run();
    tiqtool_unbind(&api);
    return status;
}

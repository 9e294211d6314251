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

namespace {

// How long the tool waits for a closed device to finish (its workers end
// within their own time-outs).
constexpr int kCloseWaitMs = 60000;
constexpr int kCloseWaitStepMs = 20;

}  // namespace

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
    // JOMVEK_CloseDevice answers at once and a thread of zelvek3 destroys the
    // device, waits for its workers and unloads zeltrak5, then unloads zelvek3
    // itself.  A host that ended now would cut that thread off in the middle:
    // it waits until zelvek3 is gone, a bounded time.
    for (int waited = 0; waited < kCloseWaitMs && GetModuleHandleA(options.library.c_str()) != nullptr;
         waited += kCloseWaitStepMs)
        Sleep(kCloseWaitStepMs);
    return status;
}

/*
 * Prints log lines to standard output, one per call, and answers interface queries.
 */
#include "CLurStdoutLogOutput.h"

#include <stdio.h>

ELurStatus CLurStdoutLogOutput::query_interface(const char *iid, void **out)
{
    if (iid == nullptr || out == nullptr)
        return kLurBadArgument;
    if (lur_same_interface_id(iid, kLurIidLogOutput) || lur_same_interface_id(iid, kLurIidObject)) {
        *out = static_cast<ILurLogOutput *>(this);
        return kLurOk;
    }
    *out = nullptr;
    return kLurNoInterface;
}

ELurStatus CLurStdoutLogOutput::write(const char *line)
{
    if (line == nullptr)
        return kLurBadArgument;
    printf("%s\n", line);
    // Flushed per line, because stdout redirected to a file or pipe would otherwise hold lines
    // back.
    fflush(stdout);
    return kLurOk;
}

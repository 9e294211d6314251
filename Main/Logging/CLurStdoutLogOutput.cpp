/*
 * Answers interface queries through the shared output helper and prints each line, rejecting null
 * before printf sees it.
 */
#include "CLurStdoutLogOutput.h"

#include <stdio.h>
#include "LurLogOutputQuery.h"

ELurStatus CLurStdoutLogOutput::query_interface(const char *iid, void **out)
{
    return lur_query_log_output(this, iid, out);
}

ELurStatus CLurStdoutLogOutput::write(const char *line)
{
    if (line == nullptr)
        return kLurBadArgument;
    printf("%s\n", line);
    fflush(stdout);
    return kLurOk;
}

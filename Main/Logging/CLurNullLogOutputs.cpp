/*
 * Holds the single instance of each null output and hands out its address, so callers share it and
 * do not own it; interface queries go to the common output helpers.
 */
#include "CLurNullLogOutputs.h"

#include "LurLogOutputQuery.h"

namespace {
// Constant-initialised: no constructor runs, nothing is torn down.
CLurNullStandardOutput g_null_standard;
CLurNullFileOutput g_null_file;
}  // namespace

ILurLogOutput *lur_null_standard_output()
{
    return &g_null_standard;
}

ILurFileLogOutput *lur_null_file_output()
{
    return &g_null_file;
}

ELurStatus CLurNullStandardOutput::query_interface(const char *iid, void **out)
{
    return lur_query_log_output(this, iid, out);
}

ELurStatus CLurNullFileOutput::query_interface(const char *iid, void **out)
{
    return lur_query_file_log_output(this, iid, out);
}

// The query_interface answer that every log output gives, so that the
// outputs differ only in what they are.
#pragma once
#include "ILurLogOutput.h"

// The output as ILurLogOutput for kLurIidLogOutput and kLurIidObject; null
// and kLurNoInterface for any other id; kLurBadArgument for a null id or out.
ELurStatus lur_query_log_output(ILurLogOutput *output, const char *iid, void **out);
// The same for a file output, which answers kLurIidFileLogOutput as well.
ELurStatus lur_query_file_log_output(ILurFileLogOutput *output, const char *iid, void **out);

/*
 * Gives log outputs one shared answer to interface queries; the file version adds its own id and
 * leaves the rest to the plain one.
 */
#include "LurLogOutputQuery.h"

ELurStatus lur_query_log_output(ILurLogOutput *output, const char *iid, void **out)
{
    if (iid == nullptr || out == nullptr)
        return kLurBadArgument;
    if (lur_same_interface_id(iid, kLurIidLogOutput) || lur_same_interface_id(iid, kLurIidObject)) {
        *out = output;
        return kLurOk;
    }
    *out = nullptr;
    return kLurNoInterface;
}

ELurStatus lur_query_file_log_output(ILurFileLogOutput *output, const char *iid, void **out)
{
    if (iid != nullptr && out != nullptr && lur_same_interface_id(iid, kLurIidFileLogOutput)) {
        *out = output;
        return kLurOk;
    }
    // A null iid or out also lands here and is rejected by the plain query.
    return lur_query_log_output(output, iid, out);
}

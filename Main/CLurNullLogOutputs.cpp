/*
 * Hands out two static log output objects, the same pointer on every call, and answers their
 * interface queries by comparing ids.
 */
#include "CLurNullLogOutputs.h"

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
    // This return leaves *out unwritten even when only iid is null, while an unknown id sets it to
    // null.
    if (iid == nullptr || out == nullptr)
        return kLurBadArgument;
    if (lur_same_interface_id(iid, kLurIidLogOutput) || lur_same_interface_id(iid, kLurIidObject)) {
        *out = static_cast<ILurLogOutput *>(this);
        return kLurOk;
    }
    *out = nullptr;
    return kLurNoInterface;
}

ELurStatus CLurNullFileOutput::query_interface(const char *iid, void **out)
{
    if (iid == nullptr || out == nullptr)
        return kLurBadArgument;
    // Handled apart from the base ids because out is untyped: the stored pointer must have exactly
    // the interface type that was asked for.
    if (lur_same_interface_id(iid, kLurIidFileLogOutput)) {
        *out = static_cast<ILurFileLogOutput *>(this);
        return kLurOk;
    }
    if (lur_same_interface_id(iid, kLurIidLogOutput) || lur_same_interface_id(iid, kLurIidObject)) {
        *out = static_cast<ILurLogOutput *>(this);
        return kLurOk;
    }
    *out = nullptr;
    return kLurNoInterface;
}

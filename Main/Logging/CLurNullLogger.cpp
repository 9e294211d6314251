/*
 * Answers interface queries for the null logger, which has two bases. The object id is served
 * through ILurLogger, since ILurLoggerGroup does not derive from ILurObject.
 */
#include "CLurNullLogger.h"

ELurStatus CLurNullLogger::query_interface(const char *iid, void **out)
{
    if (iid == nullptr || out == nullptr)
        return kLurBadArgument;
    if (lur_same_interface_id(iid, kLurIidLoggerGroup)) {
        *out = static_cast<ILurLoggerGroup *>(this);
        return kLurOk;
    }
    if (lur_same_interface_id(iid, kLurIidLogger) || lur_same_interface_id(iid, kLurIidObject)) {
        *out = static_cast<ILurLogger *>(this);
        return kLurOk;
    }
    *out = nullptr;
    return kLurNoInterface;
}

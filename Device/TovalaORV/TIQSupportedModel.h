// The printer models that zeltrak5 supports, and the sysObjectID test that
// the device finder and the option reader's model test share.
#pragma once
#include <string.h>

// One row of a supported-model table; a row with a null model name ends the
// table.
struct TIQSupportedModel {
    const char *oidPrefix;
    const char *modelName;
};

// The sysObjectID subtree of the one supported model.
constexpr const char kTIQSupportedOidPrefix[] = "1.3.6.1.4.1.119.1.40.297.93.1.38.19.3";

// The table that the management handle passes to a search.
inline constexpr TIQSupportedModel kTIQSupportedModels[] = {
    {kTIQSupportedOidPrefix, "Varnel 2600"},
    {nullptr, nullptr},
};

// Whether oid lies in the subtree of prefix: it is the prefix itself or the
// prefix followed by a dot.  A further digit after the prefix ("...19.30"
// under "...19.3") is another subtree.
inline bool tiq_oid_in_subtree(const char *oid, const char *prefix)
{
    if (oid == nullptr || prefix == nullptr)
        return false;
    size_t n = strlen(prefix);
    return strncmp(oid, prefix, n) == 0 && (oid[n] == '\0' || oid[n] == '.');
}

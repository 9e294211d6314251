#include "ILurObject.h"

#include <string.h>

bool lur_same_interface_id(const char *a, const char *b)
{
    if (a == nullptr || b == nullptr)
        return false;
    // strncmp stops at the first NUL, so a short text is not read past its end.
    return strncmp(a, b, sizeof kLurIidObject) == 0;
}

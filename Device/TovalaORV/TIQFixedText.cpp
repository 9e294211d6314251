#include "TIQFixedText.h"

#include <string.h>

size_t tiq_copy_fixed_text(char *field, size_t fieldSize, const char *text, size_t sourceMax)
{
    if (field == nullptr || fieldSize == 0)
        return 0;
    size_t limit = fieldSize - 1;
    if (sourceMax < limit)
        limit = sourceMax;
    size_t n = 0;
    if (text != nullptr) {
        // memchr, not strlen: the source may be a field without its NUL.
        const void *nul = memchr(text, '\0', limit);
        n = nul != nullptr ? static_cast<size_t>(static_cast<const char *>(nul) - text) : limit;
        memmove(field, text, n);
    }
    memset(field + n, 0, fieldSize - n);
    return n;
}

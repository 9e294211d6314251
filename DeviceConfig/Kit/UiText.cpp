/*
 * Copies whole characters, one or two bytes at a step, and stops at the first that does not fit.
 */
#include "UiText.h"

int UiCopyText(char *dest, int size, const char *source)
{
    if (!dest || size < 1) {
        return 0;
    }
    int length = 0;
    if (source) {
        while (source[length]) {
            const bool pair = IsDBCSLeadByte(static_cast<BYTE>(source[length])) && source[length + 1];
            const int step = pair ? 2 : 1;
            // With size 4 and two bytes copied, a double-byte character needs 2 + 2 > 3 and is
            // dropped whole.
            if (length + step > size - 1) {
                break;
            }
            for (int i = 0; i < step; ++i) {
                dest[length + i] = source[length + i];
            }
            length += step;
        }
    }
    dest[length] = '\0';
    return length;
}

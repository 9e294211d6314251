/*
 * Formats into a 512-byte buffer, or into one of the measured size when the text is longer, then
 * writes or keeps the line; a formatting error yields an empty one.
 */
#include "CTiqToolOutput.h"

#include <stdarg.h>
#include <vector>

void CTiqToolOutput::print(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses args up, so a second pass needs its own list.
    va_copy(copy, args);
    char small[512];
    int length = vsnprintf(small, sizeof(small), format, args);
    va_end(args);
    std::string line;
    if (length >= 0 && static_cast<size_t>(length) < sizeof(small)) {
        line.assign(small, static_cast<size_t>(length));
    } else if (length > 0) {
        std::vector<char> big(static_cast<size_t>(length) + 1);
        vsnprintf(big.data(), big.size(), format, copy);
        line.assign(big.data(), static_cast<size_t>(length));
    }
    va_end(copy);
    if (m_file != nullptr) {
        fputs(line.c_str(), m_file);
        fflush(m_file);
    } else {
        m_text += line;
    }
}

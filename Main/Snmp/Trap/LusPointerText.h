// LusPointerText: an object's identity for log lines: its address in
// hexadecimal digits at the full width of a pointer (16 on 64-bit Windows),
// so that two objects never print alike.
#pragma once
#include <stdint.h>
#include <stdio.h>

class LusPointerText {
public:
    explicit LusPointerText(const void *object)
    {
        snprintf(m_text, sizeof m_text, "%0*llx", static_cast<int>(sizeof(void *) * 2),
                 static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(object)));
    }
    const char *c_str() const { return m_text; }

private:
    char m_text[2 * sizeof(void *) + 1];
};

// Where the tool's report goes: a stream, written line by line as the steps
// run (a search takes seconds), or a text kept for tests.
#pragma once
#include <stdio.h>
#include <string>

class CTiqToolOutput {
public:
    // Writes to file and flushes after every call.
    explicit CTiqToolOutput(FILE *file) : m_file(file) {}
    // Keeps everything in text().
    CTiqToolOutput() : m_file(nullptr) {}

#if defined(__MINGW32__)
    void print(const char *format, ...) __attribute__((format(gnu_printf, 2, 3)));
#else
    void print(const char *format, ...) __attribute__((format(printf, 2, 3)));
#endif
    const std::string &text() const { return m_text; }

private:
    FILE *m_file;
    std::string m_text;
};

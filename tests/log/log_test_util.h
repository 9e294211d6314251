// Helpers of the logging tests: an output that records the lines it gets,
// and calls that bypass the compiler's format checking (null formats).
#pragma once
#include <stdarg.h>
#include <string>
#include <vector>
#include "ILurLogOutput.h"
#include "ILurLogger.h"

// Owned by the test; destroy does nothing, so a manager reset leaves it alone.
class CRecordingOutput final : public ILurLogOutput {
public:
    explicit CRecordingOutput(const char *name, ELurStatus answer = kLurOk)
        : m_name(name), m_answer(answer) {}

    ELurStatus query_interface(const char *iid, void **out) override
    {
        if (iid == nullptr || out == nullptr)
            return kLurBadArgument;
        if (lur_same_interface_id(iid, kLurIidLogOutput) || lur_same_interface_id(iid, kLurIidObject)) {
            *out = static_cast<ILurLogOutput *>(this);
            return kLurOk;
        }
        *out = nullptr;
        return kLurNoInterface;
    }
    void destroy() override {}
    const char *get_type() override { return "memory"; }
    const char *get_name() override { return m_name.c_str(); }
    ELurStatus write(const char *line) override
    {
        lines.push_back(line);
        return m_answer;
    }

    std::vector<std::string> lines;

private:
    std::string m_name;
    ELurStatus m_answer;
};

// vprint with arguments, for formats the compiler may not see (null ones).
inline ELurStatus lur_test_vprint(ILurLogger *logger, uint32_t level, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    ELurStatus status = logger->vprint(level, format, args);
    va_end(args);
    return status;
}

// The header of a line written with flags 0 by a logger of that name (the
// name already cut or padded to 16 columns by the caller).
inline std::string lur_test_bare_header(const std::string &name16, const std::string &word)
{
    return std::string(23, ' ') + ", " + std::string(8, ' ') + ", " + std::string(8, ' ') + ", " +
           name16 + ", " + word;
}

// CLurStdoutLogOutput, type "stdout": writes each line and a newline to the
// process's standard output and flushes it.  It takes no lock of its own: a
// line reaches the C runtime's stream whole.
#pragma once
#include "CLurText.h"
#include "ILurLogOutput.h"

class CLurStdoutLogOutput final : public ILurLogOutput {
public:
    explicit CLurStdoutLogOutput(const char *name) : m_name(name) {}

    ELurStatus query_interface(const char *iid, void **out) override;
    void destroy() override { delete this; }
    const char *get_type() override { return "stdout"; }
    const char *get_name() override { return m_name.c_str(); }
    ELurStatus write(const char *line) override;

private:
    CLurText m_name;
};

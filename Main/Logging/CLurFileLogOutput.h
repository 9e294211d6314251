// CLurFileLogOutput, type "file": appends lines to a text file that it keeps
// open between writes.  When a line would take the file past its maximum
// size (4 MiB at first), the file is moved aside to the path with ".bak"
// appended (replacing an older backup) and started again empty, so the log
// and its backup hold at most about twice the maximum.
//
// Sizes count a line as its length plus 2, the line and its end of line as
// a text-mode stream writes them.  A file's size is read once, when it is
// opened, so an existing log keeps growing across runs.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include "CLurCriticalSection.h"
#include "CLurText.h"
#include "ILurLogOutput.h"

class CLurFileLogOutput final : public ILurFileLogOutput {
public:
    static const size_t kDefaultMaxSize = 4194304;

    explicit CLurFileLogOutput(const char *name);
    ~CLurFileLogOutput();

    ELurStatus query_interface(const char *iid, void **out) override;
    void destroy() override { delete this; }
    const char *get_type() override { return "file"; }
    const char *get_name() override { return m_name.c_str(); }
    // 0; kLurNoSystemLibrary when the file cannot be opened; kLurNotFound for
    // a line that could never fit below the maximum size.
    ELurStatus write(const char *line) override;
    bool set_max_size(uint32_t bytes) override;
    ELurStatus set_path(const char *path) override;

private:
    CLurFileLogOutput(const CLurFileLogOutput &) = delete;
    CLurFileLogOutput &operator=(const CLurFileLogOutput &) = delete;

    void rotate();

    CLurText m_name;
    CLurText m_path;
    FILE *m_file;
    size_t m_max_size;
    size_t m_written;
    CLurCriticalSection m_lock;
};

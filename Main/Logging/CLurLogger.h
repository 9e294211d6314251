// CLurLogger: a named logger.  It formats one line per print call whose
// level its mask accepts and hands the line to every attached output.
//
// The setters and getters take no lock (a logger is configured while nobody
// writes through it); the emit step and attaching outputs hold the logger's
// lock, so the lines of one logger never interleave.
#pragma once
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include "CLurCriticalSection.h"
#include "CLurLentPtrArray.h"
#include "CLurText.h"
#include "ILurList.h"
#include "ILurLogOutput.h"
#include "ILurLogger.h"

class CLurLogger : public ILurLogger, public ILurLoggerControl {
public:
    // Characters of a line, not counting its NUL.
    static const size_t kLineChars = 1024;
    // Room for the indent text: a line holds no more, so deeper levels add nothing.
    static const size_t kMaxIndentChars = kLineChars;

    explicit CLurLogger(const char *name);
    virtual ~CLurLogger();

    ELurStatus query_interface(const char *iid, void **out) override;
    void destroy() override;

    const char *get_name() override { return m_name.c_str(); }
    ELurStatus add_output(ILurLogOutput *output) override;
    void set_mask(uint32_t mask) override { m_mask = mask; }
    uint32_t get_mask() override { return m_mask; }
    void set_indent(uint32_t level) override;
    uint32_t get_indent() override { return m_indent; }
    ELurStatus set_flags(uint32_t flags) override;
    uint32_t get_flags() override { return m_flags; }
    ELurStatus set_radix(uint32_t radix) override;
    uint32_t get_radix() override { return m_radix; }
    ELurStatus reserved_word(uint32_t level, uintptr_t word) override;
    ELurStatus print(uint32_t level, const char *format, ...) override LUR_LOG_PRINTF(3, 4);
    ELurStatus vprint(uint32_t level, const char *format, va_list args) override;

    void reset() override;

    // A new non-owning list of the attached outputs in their order, or null
    // when no memory.  The caller destroys the list; the outputs stay.
    ILurLogOutputList *get_outputs();

    // Builds the line and writes it to every output; 0 or the last non-zero
    // output status.  Nothing is formatted when the mask rejects the level.
    ELurStatus emit(uint32_t level, uint32_t flags, const char *format, va_list args);
    // Writes the header (time, ids, name, level word) into line, which holds
    // kLineChars + 1 bytes; answers its length.
    size_t format_header(char *line, uint32_t level, uint32_t flags);

protected:
    // Whether an output of this name is attached; under the lock.
    bool has_output_named(const char *name) const;

    CLurLentPtrArray<ILurLogOutput> m_outputs;
    CLurText m_name;
    uint32_t m_mask;
    uint32_t m_indent;
    CLurText m_indent_text;
    uint32_t m_flags;
    uint32_t m_radix;
    CLurCriticalSection m_lock;
};

// Equal output names; a null name equals nothing.
bool lur_same_output_name(const char *a, const char *b);

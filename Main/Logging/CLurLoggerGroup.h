// CLurLoggerGroup: a logger that writes nothing itself and hands its
// settings and outputs on to its children ("All" is the one group).  A child
// added later receives the group's settings and outputs at once.
//
// Groups are embedded in their owner: destroy does nothing.
#pragma once
#include "CLurLogger.h"

class CLurLoggerGroup : public CLurLogger, public ILurLoggerGroup {
public:
    explicit CLurLoggerGroup(const char *name);
    ~CLurLoggerGroup() override;

    ELurStatus query_interface(const char *iid, void **out) override;
    void destroy() override {}

    ELurStatus add_output(ILurLogOutput *output) override;
    void set_mask(uint32_t mask) override;
    void set_indent(uint32_t level) override;
    ELurStatus set_flags(uint32_t flags) override;
    // Stores any value and answers 0; each child applies its own rule.
    ELurStatus set_radix(uint32_t radix) override;
    ELurStatus reserved_word(uint32_t level, uintptr_t word) override;
    ELurStatus print(uint32_t level, const char *format, ...) override LUR_LOG_PRINTF(3, 4);
    ELurStatus vprint(uint32_t level, const char *format, va_list args) override;

    // Empties the children and resets the group as a logger.
    void reset() override;

    ELurStatus add_child(ILurLogger *child) override;
    ILurLogger *remove_child(ILurLogger *child) override;

private:
    CLurLentPtrArray<ILurLogger> m_children;
};

// CLurNullLogger, "null_session": stands in wherever a logger cannot be had.
// Every operation does nothing and succeeds.  It holds no state, so a static
// instance is usable from the moment the module is loaded until it is gone.
#pragma once
#include "ILurLogger.h"

class CLurNullLogger final : public ILurLogger, public ILurLoggerGroup {
public:
    constexpr CLurNullLogger() {}

    ELurStatus query_interface(const char *iid, void **out) override;
    void destroy() override {}

    const char *get_name() override { return "null_session"; }
    ELurStatus add_output(ILurLogOutput *) override { return kLurOk; }
    void set_mask(uint32_t) override {}
    uint32_t get_mask() override { return 0; }
    void set_indent(uint32_t) override {}
    uint32_t get_indent() override { return 0; }
    ELurStatus set_flags(uint32_t) override { return kLurOk; }
    uint32_t get_flags() override { return 0; }
    ELurStatus set_radix(uint32_t) override { return kLurOk; }
    uint32_t get_radix() override { return 10; }
    ELurStatus reserved_word(uint32_t, uintptr_t) override { return kLurOk; }
    ELurStatus print(uint32_t, const char *, ...) override LUR_LOG_PRINTF(3, 4) { return kLurOk; }
    ELurStatus vprint(uint32_t, const char *, va_list) override { return kLurOk; }

    ELurStatus add_child(ILurLogger *) override { return kLurOk; }
    ILurLogger *remove_child(ILurLogger *) override { return nullptr; }
};

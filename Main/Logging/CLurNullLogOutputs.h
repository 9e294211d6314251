// The two shared null outputs, "null_standard" and "null_file": each exists
// once, accepts every line and writes nothing.  They hold no state, so they
// are usable from the moment the module is loaded until it is gone.
#pragma once
#include "ILurLogOutput.h"

class CLurNullStandardOutput final : public ILurLogOutput {
public:
    constexpr CLurNullStandardOutput() {}
    ELurStatus query_interface(const char *iid, void **out) override;
    void destroy() override {}
    const char *get_type() override { return "null_standard"; }
    const char *get_name() override { return "null_standard"; }
    ELurStatus write(const char *) override { return kLurOk; }
};

class CLurNullFileOutput final : public ILurFileLogOutput {
public:
    constexpr CLurNullFileOutput() {}
    ELurStatus query_interface(const char *iid, void **out) override;
    void destroy() override {}
    const char *get_type() override { return "null_file"; }
    const char *get_name() override { return "null_file"; }
    ELurStatus write(const char *) override { return kLurOk; }
    bool set_max_size(uint32_t) override { return true; }
    ELurStatus set_path(const char *) override { return kLurOk; }
};

ILurLogOutput *lur_null_standard_output();
ILurFileLogOutput *lur_null_file_output();

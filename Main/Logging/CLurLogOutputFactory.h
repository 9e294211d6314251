// The built-in output factories, "stdout" and "file", embedded in the log
// manager.  A null name gives the type's shared null output, and so does a
// failed allocation.
#pragma once
#include "ILurLogOutput.h"

class CLurLogOutputFactoryStdout final : public ILurLogOutputFactory {
public:
    ILurLogOutput *create_output(const char *name, ILurPropertySet *properties) override;
    const char *get_type() override { return "stdout"; }
};

// With properties, the path comes from the key "ExtentionName" (spelled so);
// a set without that key gives the null file output.  Without properties the
// output has no path until ILurFileLogOutput::set_path gives one.
class CLurLogOutputFactoryFile final : public ILurLogOutputFactory {
public:
    ILurLogOutput *create_output(const char *name, ILurPropertySet *properties) override;
    const char *get_type() override { return "file"; }
};

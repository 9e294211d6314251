/*
 * Creates stdout and file outputs by name and falls back to the type's shared null output, so that
 * neither factory answers null.
 */
#include "CLurLogOutputFactory.h"

#include <new>
#include "CLurFileLogOutput.h"
#include "CLurNullLogOutputs.h"
#include "CLurStdoutLogOutput.h"

ILurLogOutput *CLurLogOutputFactoryStdout::create_output(const char *name, ILurPropertySet *)
{
    if (name == nullptr)
        return lur_null_standard_output();
    CLurStdoutLogOutput *output = new (std::nothrow) CLurStdoutLogOutput(name);
    if (output == nullptr)
        return lur_null_standard_output();
    return output;
}

ILurLogOutput *CLurLogOutputFactoryFile::create_output(const char *name, ILurPropertySet *properties)
{
    if (name == nullptr)
        return lur_null_file_output();
    CLurFileLogOutput *output = new (std::nothrow) CLurFileLogOutput(name);
    if (output == nullptr)
        return lur_null_file_output();
    // Such an output is usable only after set_path: until then its write answers
    // kLurNoSystemLibrary.
    if (properties == nullptr)
        return output;
    if (properties->select("ExtentionName")) {
        const char *path = properties->value();
        if (path != nullptr && output->set_path(path) == kLurOk)
            return output;
    }
    // With properties given, a missing key, a null value or a refused path discards the new
    // output.
    output->destroy();
    return lur_null_file_output();
}

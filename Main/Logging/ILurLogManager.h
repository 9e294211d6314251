// ILurLogManager: the process-wide owner of the named loggers, the log
// outputs and the output factories (lur_get_log_manager in LurLog.h).
#pragma once
#include "ILurLogger.h"
#include "ILurLogOutput.h"
#include "LurLogStatics.h"

class ILurLogManager {
public:
    // The logger of that name, created when absent (with output attached, if
    // given); never null: the null logger answers for any failure.
    virtual ILurLogger *create_logger(const char *name, ILurLogOutput *output,
                                      ELurStatus *err = nullptr) = 0;                  // 0
    // The group interface of the logger of that name, or null.
    virtual ILurLoggerGroup *find_logger_group(const char *name, ELurStatus *err = nullptr) = 0; // 1
    // create_logger without an output.
    virtual ILurLogger *get_logger(const char *name, ELurStatus *err = nullptr) = 0;   // 2
    virtual ILurLoggerGroup *find_logger_group_alt(const char *name,
                                                   ELurStatus *err = nullptr) = 0;     // 3
    // The output of that name and type, created when absent; a type's shared
    // null output when the name belongs to an output of another type.
    virtual ILurLogOutput *get_output(const char *type, const char *name) = 0;         // 4
    // The output of that name, else the shared null standard output.
    virtual ILurLogOutput *find_output(const char *name, ELurStatus *err = nullptr) = 0; // 5
    virtual ELurStatus register_output_factory(ILurLogOutputFactory *factory) = 0;     // 6
    // Destroys every output and logger and resets "All".
    virtual void reset() = 0;                                                          // 7

protected:
    ~ILurLogManager() = default;
};

// CLurLogManager: owns the named loggers (the group "All" first, which every
// other logger joins as a child), the outputs made through get_output, and
// the list of output factories (the built-in "stdout" and "file" first).
// Every operation holds the manager's lock.
#pragma once
#include "CLurCriticalSection.h"
#include "CLurLogOutputFactory.h"
#include "CLurLoggerGroup.h"
#include "CLurNullLogger.h"
#include "CLurPtrVector.h"
#include "ILurLogManager.h"

class CLurLogManager final : public ILurLogManager {
public:
    CLurLogManager();
    // Resets (destroying outputs and loggers), then the rest goes.
    ~CLurLogManager();

    ILurLogger *create_logger(const char *name, ILurLogOutput *output,
                              ELurStatus *err = nullptr) override;
    ILurLoggerGroup *find_logger_group(const char *name, ELurStatus *err = nullptr) override;
    ILurLogger *get_logger(const char *name, ELurStatus *err = nullptr) override;
    ILurLoggerGroup *find_logger_group_alt(const char *name, ELurStatus *err = nullptr) override
    {
        return find_logger_group(name, err);
    }
    ILurLogOutput *get_output(const char *type, const char *name) override;
    ILurLogOutput *find_output(const char *name, ELurStatus *err = nullptr) override;
    ELurStatus register_output_factory(ILurLogOutputFactory *factory) override;
    // Every holder is cleared as well, so none keeps a destroyed logger.
    void reset() override;

    // The shared null output of that type's factory ("stdout" for null);
    // null for a type no factory makes.
    ILurLogOutput *null_output(const char *type);

private:
    CLurLogManager(const CLurLogManager &) = delete;
    CLurLogManager &operator=(const CLurLogManager &) = delete;

    ILurLogOutputFactory *factory_of(const char *type);
    // Clears the holders, destroys loggers and outputs and resets "All",
    // leaving the loggers empty.
    void clear();

    CLurCriticalSection m_lock;
    CLurPtrVector<ILurLogger, CLurOwningPolicy<ILurLogger>> m_loggers;
    CLurPtrVector<ILurLogOutput, CLurOwningPolicy<ILurLogOutput>> m_outputs;
    CLurPtrVector<ILurLogOutputFactory, CLurNonOwningPolicy<ILurLogOutputFactory>> m_factories;
    CLurLogOutputFactoryStdout m_stdout_factory;
    CLurLogOutputFactoryFile m_file_factory;
    CLurLoggerGroup m_all;
    CLurNullLogger m_null_logger;
};

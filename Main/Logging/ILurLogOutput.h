// Log outputs (where lines go), the file output's settings, the factories
// that make outputs by type name, and the property set a factory may take.
#pragma once
#include <stdint.h>
#include "ILurObject.h"

class ILurLogOutput : public ILurObject {
public:
    virtual const char *get_type() = 0;                 // 4
    virtual const char *get_name() = 0;                 // 5
    virtual ELurStatus write(const char *line) = 0;     // 6

protected:
    ~ILurLogOutput() = default;
};

class ILurFileLogOutput : public ILurLogOutput {
public:
    virtual bool set_max_size(uint32_t bytes) = 0;      // 7: true
    // 0, or kLurBadArgument for null.  Takes effect when the file is next opened.
    virtual ELurStatus set_path(const char *path) = 0;  // 8

protected:
    ~ILurFileLogOutput() = default;
};

// Keys and values a caller may hand to a factory.
class ILurPropertySet {
public:
    virtual bool select(const char *key) = 0;   // true when the set has the key
    virtual const char *value() = 0;            // the value of the key last selected

protected:
    ~ILurPropertySet() = default;
};

class ILurLogOutputFactory {
public:
    // A null name gives the type's shared null output.
    virtual ILurLogOutput *create_output(const char *name, ILurPropertySet *properties) = 0; // 0
    virtual const char *get_type() = 0;                                                       // 1

protected:
    ~ILurLogOutputFactory() = default;
};

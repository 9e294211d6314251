// ITIQPluginUSM: the SNMP version and SNMPv3 user settings that the requests
// of one management handle use.
//
// The finder and the option and device-information readers read it when
// they set up their requests; a user of the exported option-reader classes
// passes an object of its own that implements it.  The text accessors lend
// pointers into the object: they stay valid while it lives and show the new
// texts after each set.
#pragma once
#include <stdint.h>
#include "TIQ.h"

class ITIQPluginUSM {
public:
    // Restores every default, then takes the version (0, 1 or 2; anything
    // else leaves it -1) and each field of record that is not empty or, for
    // the integers, lies within 0 to 2.  A null record keeps the defaults.
    virtual void set(int32_t version, const TIQUsmParam *record) = 0;
    // Deletes the object.
    virtual void destroy() = 0;

    virtual int32_t get_version() const = 0;          // -1 (none given), 0, 1 or 2
    virtual const char *get_user_name() const = 0;
    virtual int32_t get_security_level() const = 0;   // TIQ_SECURITY_...
    virtual int32_t get_auth_protocol() const = 0;    // TIQ_AUTH_... (0 when so set)
    virtual int32_t get_priv_protocol() const = 0;    // TIQ_PRIV_... (0 when so set)
    virtual const char *get_auth_pass_phrase() const = 0;
    virtual const char *get_priv_pass_phrase() const = 0;
    virtual const char *get_context_name() const = 0;

protected:
    // Objects end through destroy, never through a plain delete.
    virtual ~ITIQPluginUSM() {}
};

// ILusUsmTarget: the target of SNMPv3 messages with the User-based Security
// Model.  Level and protocol codes are stored unchecked; getters lend.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "ILusSnmpTarget.h"

class CLurByteString;

// The longest security name a target takes.
const size_t kLusMaxSecurityName = 32;

class ILusUsmTarget : public virtual ILusSnmpTarget {
public:
    virtual const char *get_security_name() const = 0;                      // 0: never null
    virtual int32_t get_security_level() const = 0;                         // 1
    virtual int32_t get_auth_protocol() const = 0;                          // 2
    virtual int32_t get_priv_protocol() const = 0;                          // 3
    virtual const char *get_auth_pass_phrase() const = 0;                   // 4
    virtual const char *get_priv_pass_phrase() const = 0;                   // 5
    virtual const char *get_context_name() const = 0;                       // 6
    virtual const CLurByteString *get_engine_id() const = 0;                // 7
    // Null stores ""; over 32 characters kLurBadArgument, the old name stays.
    virtual ELurStatus set_security_name(const char *name) = 0;             // 8
    virtual ELurStatus set_security_level(int32_t level) = 0;               // 9
    virtual ELurStatus set_auth_protocol(int32_t protocol) = 0;             // 10
    virtual ELurStatus set_priv_protocol(int32_t protocol) = 0;             // 11
    virtual ELurStatus set_auth_pass_phrase(const char *text) = 0;          // 12
    virtual ELurStatus set_priv_pass_phrase(const char *text) = 0;          // 13
    virtual ELurStatus set_context_name(const char *text) = 0;              // 14
    // Null bytes or length 0 empty it.
    virtual ELurStatus set_engine_id(const unsigned char *bytes, size_t n) = 0;   // 15
    virtual void release_usm_target() = 0;                                  // 16: destroys the target

protected:
    ~ILusUsmTarget() {}
};

ILusUsmTarget *lus_create_usm_target(ELurStatus *err = nullptr);

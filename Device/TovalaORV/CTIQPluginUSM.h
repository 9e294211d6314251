// CTIQPluginUSM: the settings object that every management handle owns.
//
// Made with the library's default SNMPv3 credentials (the settings file the
// build reads, see config/usm-defaults.ini); each find or set-up applies the
// caller's TIQUsmParam to it with set.  The object never logs its texts.
#pragma once
#include <stdint.h>
#include "ITIQPluginUSM.h"

class CTIQPluginUSM : public ITIQPluginUSM {
public:
    // A new object with the defaults, or null when memory is exhausted.
    static CTIQPluginUSM *create();

    void set(int32_t version, const TIQUsmParam *record) override;
    void destroy() override;

    int32_t get_version() const override { return m_version; }
    const char *get_user_name() const override { return m_userName; }
    int32_t get_security_level() const override { return m_securityLevel; }
    int32_t get_auth_protocol() const override { return m_authProtocol; }
    int32_t get_priv_protocol() const override { return m_privProtocol; }
    const char *get_auth_pass_phrase() const override { return m_authPassPhrase; }
    const char *get_priv_pass_phrase() const override { return m_privPassPhrase; }
    const char *get_context_name() const override { return m_contextName; }

protected:
    CTIQPluginUSM();
    ~CTIQPluginUSM() override;

private:
    CTIQPluginUSM(const CTIQPluginUSM &) = delete;
    CTIQPluginUSM &operator=(const CTIQPluginUSM &) = delete;

    void restore_defaults();

    int32_t m_version;
    char m_userName[64];
    int32_t m_securityLevel;
    int32_t m_authProtocol;
    int32_t m_privProtocol;
    char m_authPassPhrase[64];
    char m_privPassPhrase[64];
    char m_contextName[512];
};

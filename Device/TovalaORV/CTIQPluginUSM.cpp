#include "CTIQPluginUSM.h"

#include <new>
#include "TIQFixedText.h"
#include "TIQUsmDefaults.h"

namespace {

constexpr int32_t kNoVersion = -1;

// Versions, security levels and protocols all take the codes 0 to 2.
bool is_setting_code(int32_t value)
{
    return value >= 0 && value <= 2;
}

}  // namespace

CTIQPluginUSM *CTIQPluginUSM::create()
{
    return new (std::nothrow) CTIQPluginUSM();
}

CTIQPluginUSM::CTIQPluginUSM()
{
    restore_defaults();
}

CTIQPluginUSM::~CTIQPluginUSM() = default;

void CTIQPluginUSM::destroy()
{
    delete this;
}

void CTIQPluginUSM::restore_defaults()
{
    m_version = kNoVersion;
    tiq_copy_fixed_text(m_userName, kTIQDefaultUserName);
    m_securityLevel = kTIQDefaultSecurityLevel;
    m_authProtocol = kTIQDefaultAuthProtocol;
    m_privProtocol = kTIQDefaultPrivProtocol;
    tiq_copy_fixed_text(m_authPassPhrase, kTIQDefaultAuthPassPhrase);
    tiq_copy_fixed_text(m_privPassPhrase, kTIQDefaultPrivPassPhrase);
    tiq_copy_fixed_text(m_contextName, "");
}

void CTIQPluginUSM::set(int32_t version, const TIQUsmParam *record)
{
    // Nothing of an earlier set survives: each find or set-up sees its own
    // record merged with the defaults.
    restore_defaults();
    if (is_setting_code(version))
        m_version = version;
    if (record == nullptr)
        return;

    // The record's texts are read only up to their own field sizes.
    if (record->userName[0] != '\0')
        tiq_copy_fixed_field(m_userName, record->userName);
    if (is_setting_code(record->securityLevel))
        m_securityLevel = record->securityLevel;
    if (is_setting_code(record->authProtocol))
        m_authProtocol = record->authProtocol;
    if (is_setting_code(record->privProtocol))
        m_privProtocol = record->privProtocol;
    if (record->authPassPhrase[0] != '\0')
        tiq_copy_fixed_field(m_authPassPhrase, record->authPassPhrase);
    if (record->privPassPhrase[0] != '\0')
        tiq_copy_fixed_field(m_privPassPhrase, record->privPassPhrase);
    if (record->contextName[0] != '\0')
        tiq_copy_fixed_field(m_contextName, record->contextName);
}

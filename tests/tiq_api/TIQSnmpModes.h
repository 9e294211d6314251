// The SNMP versions and SNMPv3 users that the end-to-end tests of the TIQ
// interface run over, and the SNMPv3 users the simulated printers are
// started with.
//
// The printers' "default" user is made from the library's own default
// credentials (TIQUsmDefaults.h, generated from the settings file the build
// read), so that a record that leaves everything unset meets a printer
// configured like an installation's; the other users have credentials of
// their own, given explicitly in the record.
#pragma once
#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>
#include "TIQ.h"
#include "TIQApiLoader.h"
#include "TIQUsmDefaults.h"

// Users of the simulated printers besides the default one.
inline constexpr char kTIQShaAesUser[] = "lur-sha-aes";  // authPriv, HMAC-SHA, AES
inline constexpr char kTIQShaAesAuthPass[] = "sha-auth-phrase-1";
inline constexpr char kTIQShaAesPrivPass[] = "aes-priv-phrase-1";
inline constexpr char kTIQMd5AuthUser[] = "lur-md5-auth";  // authNoPriv, HMAC-MD5
inline constexpr char kTIQMd5AuthPass[] = "md5-auth-phrase-1";
// The default protocols and pass phrases under another user name.
inline constexpr char kTIQDefaultPassUser[] = "lur-default-pass";
// The one user that may write (the job cancel): authPriv, HMAC-SHA, DES.
inline constexpr char kTIQWriteUser[] = "lur-sha-des-rw";
inline constexpr char kTIQWriteAuthPass[] = "rw-auth-phrase-1";
inline constexpr char kTIQWritePrivPass[] = "rw-priv-phrase-1";

// A record that leaves every setting to the library's defaults: empty texts
// and codes outside 0 to 2 (a zeroed record would set the level and both
// protocols to 0).
inline TIQUsmParam tiq_usm_unset()
{
    TIQUsmParam r;
    memset(&r, 0, sizeof r);
    r.securityLevel = -1;
    r.authProtocol = -1;
    r.privProtocol = -1;
    return r;
}

// A record of explicit settings; null texts stay empty (the default then).
inline TIQUsmParam tiq_usm(const char *user, int32_t level, int32_t auth, int32_t priv, const char *authPass,
                           const char *privPass)
{
    TIQUsmParam r = tiq_usm_unset();
    auto copy = [](char *field, size_t size, const char *text) {
        if (text != nullptr)
            memcpy(field, text, strnlen(text, size - 1));
    };
    copy(r.userName, sizeof r.userName, user);
    r.securityLevel = level;
    r.authProtocol = auth;
    r.privProtocol = priv;
    copy(r.authPassPhrase, sizeof r.authPassPhrase, authPass);
    copy(r.privPassPhrase, sizeof r.privPassPhrase, privPass);
    return r;
}

// One way of talking to the printers: the SNMP version and the record of
// every find and set-up.  `plain` uses TIQFindDeviceSNMP and TIQInitDevice
// (SNMPv1 with a zeroed record) instead of their Ex forms.
struct CTIQSnmpMode {
    const char *name;
    int32_t version;
    TIQUsmParam usm;
    bool plain;
};

inline CTIQSnmpMode tiq_mode_v1()
{
    CTIQSnmpMode m;
    m.name = "V1";
    m.version = TIQ_SNMP_V1;
    memset(&m.usm, 0, sizeof m.usm);
    m.plain = true;
    return m;
}

inline CTIQSnmpMode tiq_mode_v3(const char *name, const TIQUsmParam &usm)
{
    return CTIQSnmpMode{name, TIQ_SNMP_V3, usm, false};
}

// SNMPv3 with the library's default user (nothing set in the record).
inline CTIQSnmpMode tiq_mode_v3_default()
{
    return tiq_mode_v3("V3Default", tiq_usm_unset());
}

// SNMPv3 with a SHA/AES user given in full.
inline CTIQSnmpMode tiq_mode_v3_sha_aes()
{
    return tiq_mode_v3("V3ShaAes", tiq_usm(kTIQShaAesUser, TIQ_SECURITY_AUTH_PRIV, TIQ_AUTH_HMAC_SHA, TIQ_PRIV_AES,
                                           kTIQShaAesAuthPass, kTIQShaAesPrivPass));
}

// The modes that every set-up test runs in.
inline std::vector<CTIQSnmpMode> tiq_set_up_modes()
{
    return {tiq_mode_v1(), tiq_mode_v3_default(), tiq_mode_v3_sha_aes()};
}

inline std::string tiq_mode_name(const CTIQSnmpMode &m)
{
    return m.name;
}

// simprinter.py options for the users above: the default user as the
// settings file has it, then the others, all read-only but the write user.
inline std::vector<std::string> tiq_printer_v3_users()
{
    static const char *const kLevels[] = {"noAuthNoPriv", "authNoPriv", "authPriv"};
    const int32_t level = kTIQDefaultSecurityLevel;
    const std::string auth = level >= 1 ? (kTIQDefaultAuthProtocol == TIQ_AUTH_HMAC_SHA ? "SHA" : "MD5") : "-";
    const std::string authPass = level >= 1 ? kTIQDefaultAuthPassPhrase : "-";
    const std::string priv = level >= 2 ? (kTIQDefaultPrivProtocol == TIQ_PRIV_AES ? "AES" : "DES") : "-";
    const std::string privPass = level >= 2 ? kTIQDefaultPrivPassPhrase : "-";
    const std::string levelName = kLevels[level >= 0 && level <= 2 ? level : 2];
    return {"--v3-user", kTIQDefaultUserName, levelName, auth, authPass, priv, privPass,
            "--v3-user", kTIQDefaultPassUser, levelName, auth, authPass, priv, privPass,
            "--v3-user", kTIQShaAesUser, "authPriv", "SHA", kTIQShaAesAuthPass, "AES", kTIQShaAesPrivPass,
            "--v3-user", kTIQMd5AuthUser, "authNoPriv", "MD5", kTIQMd5AuthPass, "-", "-",
            "--v3-rwuser", kTIQWriteUser, "authPriv", "SHA", kTIQWriteAuthPass, "DES", kTIQWritePrivPass};
}

// A find in the given mode.
inline int32_t tiq_find(const CTIQApi &api, TIQHandle h, const CTIQSnmpMode &m, const char *address,
                        int32_t transport, uint32_t timeoutMs, uint32_t retries, int32_t *found)
{
    if (m.plain)
        return api.TIQFindDeviceSNMP(h, address, transport, timeoutMs, retries, found);
    return api.TIQFindDeviceSNMPEx(h, address, transport, m.version, &m.usm, timeoutMs, retries, found);
}

// A set-up in the given mode.
inline int32_t tiq_set_up(const CTIQApi &api, TIQHandle h, const CTIQSnmpMode &m, const char *address,
                          int32_t transport, uint32_t timeoutMs, uint32_t retries)
{
    if (m.plain)
        return api.TIQInitDevice(h, address, transport, timeoutMs, retries);
    return api.TIQInitDeviceEx(h, address, transport, m.version, &m.usm, timeoutMs, retries);
}

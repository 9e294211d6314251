// LurUsmParams: the SNMPv3 settings a request object's init reads for a
// version-2 request.  The texts are lent; init copies them into its target.
#pragma once
#include <stdint.h>

struct LurUsmParams {
    const char *user_name;
    int32_t security_level;     // 0 noAuthNoPriv, 1 authNoPriv, 2 authPriv
    int32_t auth_protocol;      // 1 HMAC-MD5, 2 HMAC-SHA
    int32_t priv_protocol;      // 1 DES, 2 AES
    const char *auth_pass_phrase;
    const char *priv_pass_phrase;
    const char *context_name;
};

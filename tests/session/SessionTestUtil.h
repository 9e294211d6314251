// Client-side helpers of the session tests: request PDUs, community targets
// and reading what a reply PDU holds.
#pragma once
#include <stdint.h>
#include <memory>
#include <string>
#include <vector>
#include "ILusPdu.h"
#include "ILusSnmpTarget.h"

struct CPduDeleter {
    void operator()(ILusPdu *p) const { if (p != nullptr) p->release(); }
};
struct CTargetDeleter {
    void operator()(ILusSnmpTarget *p) const { if (p != nullptr) p->release(); }
};
typedef std::unique_ptr<ILusPdu, CPduDeleter> CPduPtr;
typedef std::unique_ptr<ILusSnmpTarget, CTargetDeleter> CTargetPtr;

// A request of the type with NULL-valued bindings of the names.
CPduPtr lus_test_request(const std::vector<std::string> &names, ELusPduType type = kPduGet);
// "1.3.6.1.4.1.99999.1.1" ... "...1.n".
std::vector<std::string> lus_test_names(size_t n);
// A community target ("public", SNMPv1 unless told) at address:port.
CTargetPtr lus_test_target(const char *address, uint16_t port, int32_t timeout_ms, int32_t retries,
                           size_t max_message_size = 1400, ELusSnmpVersion version = kSnmpV1);
// A user-based target of the version.
CTargetPtr lus_test_usm_target(ELusSnmpVersion version);

// The SNMPv3 settings of a test user; the texts are lent.
struct CLusTestUsmUser {
    const char *name;
    int32_t level;          // 0 noAuthNoPriv, 1 authNoPriv, 2 authPriv
    int32_t auth;           // 1 HMAC-MD5, 2 HMAC-SHA (0: none)
    int32_t priv;           // 1 DES, 2 AES (0: none)
    const char *auth_pass;
    const char *priv_pass;
};
// A user-based SNMPv3 target for the user at address:port.
CTargetPtr lus_test_v3_target(const CLusTestUsmUser &user, const char *address, uint16_t port,
                              int32_t timeout_ms, int32_t retries);
// The engine ID a user-based target holds; "" for none or another kind.
std::string lus_test_target_engine_id(const ILusSnmpTarget *target);

std::vector<std::string> lus_test_pdu_names(const ILusPdu *pdu);
// Each binding's value as text ("" for NULL).
std::vector<std::string> lus_test_pdu_values(const ILusPdu *pdu);
std::string lus_test_address_text(const ILusSnmpTarget *target);

// SNMPv3 agents on hosts of the test network harness, and the client side of
// the SNMPv3 network tests: the USM users every agent knows, targets for
// them, and requests through the session dispatcher (the way the request
// objects reach the SNMPv3 session).
//
// Every agent is Debian's snmpd, run from a configuration of its own with a
// fixed engine ID per host, the users of lus_v3_users() (or a chosen subset),
// a system group naming the host and a few objects of the test's own.
#pragma once
#include <stdint.h>
#include <memory>
#include <string>
#include <vector>

#include "ELurStatus.h"
#include "NetHarness.h"
#include "SessionTestUtil.h"

// One USM user: what the agent is configured with, and what a target sends.
struct CV3User {
    std::string name;        // row name in test output
    std::string user;        // security name
    int32_t level;           // 0 noAuthNoPriv, 1 authNoPriv, 2 authPriv
    int32_t auth;            // 1 HMAC-MD5, 2 HMAC-SHA (0: none)
    std::string auth_pass;
    int32_t priv;            // 1 DES, 2 AES (0: none)
    std::string priv_pass;
    bool read_write;
};

// noAuthNoPriv, authNoPriv MD5 and SHA, authPriv MD5/DES and SHA/AES, the
// default credentials' user (from the settings file the build compiles in)
// and one read-write user; looked up by row name with lus_v3_user.
const std::vector<CV3User> &lus_v3_users();
const CV3User &lus_v3_user(const std::string &name);

// Objects every agent serves (besides sysName "lus-v3-agent-N").
extern const char kV3SysName[];         // 1.3.6.1.2.1.1.5.0
extern const char kV3Column[];          // a column of three rows: 11, 12, 13
extern const char kV3Writable[];        // read-write INTEGER, 5 at start
extern const char kV3UnknownEngineIds[];  // usmStatsUnknownEngineIDs.0

// Scalars of every syntax that snmpd's override serves with a value (its
// "null" is served as noSuchInstance), under 1.3.6.1.4.1.99999.5 on every
// agent: the configuration's type and value and what a reply holds (syntax
// tag and lus_v3_render of the value).
struct CV3Scalar {
    const char *oid;
    const char *config_type;
    const char *config_value;
    int32_t syntax;
    const char *rendered;
};
const std::vector<CV3Scalar> &lus_v3_scalars();

class ILusSnmpValue;
// A value as text by its syntax: numbers in decimal, an OID dotted, octets
// in hexadecimal, NULL and exceptions empty.
std::string lus_v3_render(const ILusSnmpValue *value);

std::string lus_v3_sys_name(int host);
// The engine ID of the agent on a host, as bytes.
std::string lus_v3_engine_id(int host);

// A harness network whose hosts may run an agent each; stops the agents and
// removes their folders when destroyed.
class CV3Network {
public:
    explicit CV3Network(int hosts);
    ~CV3Network();
    bool start(std::string *error);
    // Starts snmpd on the host with the named users (all of them when the
    // list is empty) and the extra ones; false and the reason on failure.
    bool start_agent(int host, const std::vector<std::string> &users, std::string *error,
                     const std::vector<CV3User> &extra = {});
    // start_agent on several hosts, which start side by side.
    bool start_agents(const std::vector<int> &hosts, const std::vector<std::string> &users, std::string *error,
                      const std::vector<CV3User> &extra = {});
    // What the agent of a host wrote so far.
    std::string agent_output(int host);
    CLurNetHarness &net() { return m_net; }

private:
    bool spawn_agent(int host, const std::vector<std::string> &users, std::string *error,
                     const std::vector<CV3User> &extra);
    bool await_agent(int host, std::string *error);

    CLurNetHarness m_net;
    std::vector<std::unique_ptr<CLurNetHarness::CProcess>> m_agents;
    std::string m_folder;
};

// A user-based SNMPv3 target for the user at address:port (port 0: the
// library's default).
CTargetPtr lus_v3_target(const CV3User &user, const std::string &address, uint16_t port, int32_t timeout_ms,
                         int32_t retries);

// One request through a new session dispatcher, as the request objects make
// it; the reply lands in pdu and target.
ELurStatus lus_v3_send(ILusPdu *pdu, ILusSnmpTarget *target);

// A SET request of one INTEGER.
CPduPtr lus_v3_set_request(const std::string &name, int32_t value);

std::string lus_v3_target_user(const ILusSnmpTarget *target);
int32_t lus_v3_target_level(const ILusSnmpTarget *target);
uint16_t lus_v3_target_port(const ILusSnmpTarget *target);

// Bytes as lower-case hexadecimal, for messages.
std::string lus_v3_hex(const std::string &bytes);
uint64_t lus_v3_now_ms();

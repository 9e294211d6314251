// A neutral description of an SNMPv1/v2c message, and its conversion to and
// from our message model and Net-SNMP's PDU, so that the two encoders and
// decoders can be compared (Linux tests and benchmark only).
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "ILusCommunityTarget.h"
#include "ILusPdu.h"
#include "LusTestUtil.h"

struct snmp_pdu;

struct CLusTestBinding {
    std::string name;           // dotted
    int32_t tag;                // ELusSmiType of the value
    int64_t number;             // INTEGER, unsigned syntaxes, Counter64 low half
    uint32_t high;              // Counter64 high half
    std::string bytes;          // octet-string family; the dotted text of an OID value
    bool operator==(const CLusTestBinding &o) const;
};

struct CLusTestMessage {
    int32_t version;            // 0 or 1
    std::string community;
    int32_t type;               // ELusPduType
    int32_t request_id;
    int32_t error_status;
    int32_t error_index;
    // SNMPv1 traps: enterprise, generic, specific, time-stamp.
    std::string enterprise;
    int32_t generic;
    int32_t specific;
    uint32_t time_stamp;
    std::vector<CLusTestBinding> bindings;
    bool operator==(const CLusTestMessage &o) const;
};
std::string lus_describe(const CLusTestMessage &m);

// Our model.  The PDU and target are new and owned by the caller.
void lus_to_model(const CLusTestMessage &m, ILusPdu **pdu, ILusCommunityTarget **target);
CLusTestMessage lus_from_model(const ILusPdu *pdu, const ILusCommunityTarget *target);

// Net-SNMP.  Building answers false when the library refuses.
void lus_netsnmp_start();
bool lus_netsnmp_build(const CLusTestMessage &m, CBytes *out);
bool lus_netsnmp_parse(const CBytes &bytes, CLusTestMessage *out);
// The library's objects, for the benchmark.
snmp_pdu *lus_netsnmp_pdu(const CLusTestMessage &m);
bool lus_netsnmp_build_pdu(snmp_pdu *pdu, int32_t version, unsigned char *buffer, size_t size,
                           size_t *length);
bool lus_netsnmp_parse_only(const unsigned char *bytes, size_t n);
void lus_netsnmp_free(snmp_pdu *pdu);

// A generated set of messages of every syntax, the same for every run.
// Net-SNMP builds Report PDUs only for SNMPv3: with_reports leaves them out.
std::vector<CLusTestMessage> lus_generate_messages(size_t count, uint32_t seed, bool with_reports);

// Small helpers of the SNMPv3 glue tests: the library started around each
// test, owned model objects, and user-based targets.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CLurByteString.h"
#include "ILurNetworkAddress.h"
#include "ILusOid.h"
#include "ILusPdu.h"
#include "ILusSnmpValue.h"
#include "ILusUsmTarget.h"
#include "ILusVarBind.h"
#include "ILusVarBindList.h"
#include "LusNetSnmp.h"

// The library started before each test and stopped after it, so that no
// test sees what another left in it.
class CV3LibraryTest : public ::testing::Test {
protected:
    void SetUp() override { m_start = lus_netsnmp_start(); }
    void TearDown() override { lus_netsnmp_stop(); }
    ELurStatus m_start = kLurOk;
};

template <class P> class CV3LibraryParamTest : public ::testing::TestWithParam<P> {
protected:
    void SetUp() override { m_start = lus_netsnmp_start(); }
    void TearDown() override { lus_netsnmp_stop(); }
    ELurStatus m_start = kLurOk;
};

struct LusUsmTargetDeleter {
    void operator()(ILusUsmTarget *t) const { t->release_usm_target(); }
};
struct LusPduDeleter {
    void operator()(ILusPdu *p) const { p->release(); }
};
struct LusPduRecordDeleter {
    void operator()(netsnmp_pdu *p) const { snmp_free_pdu(p); }
};
typedef std::unique_ptr<ILusUsmTarget, LusUsmTargetDeleter> UsmTargetPtr;
typedef std::unique_ptr<ILusPdu, LusPduDeleter> PduPtr;
typedef std::unique_ptr<netsnmp_pdu, LusPduRecordDeleter> PduRecordPtr;

// A user-based SNMPv3 target; the address is stored as given (no lookup).
inline UsmTargetPtr lus_test_usm_target(const char *address, ILurNetworkAddress::EProtocol protocol,
                                        uint16_t port)
{
    UsmTargetPtr target(lus_create_usm_target());
    if (!target)
        return target;
    target->set_version(kSnmpV3);
    target->set_timeout(1500);
    target->set_retries(2);
    target->set_security_name("operator");
    if (address != nullptr) {
        ILurNetworkAddress *a = lur_create_network_address_endpoint(address, protocol, port);
        if (a != nullptr) {
            target->set_address(a);
            a->destroy();
        }
    }
    return target;
}

inline std::string lus_test_engine_id(const ILusUsmTarget *target)
{
    const CLurByteString *id = target->get_engine_id();
    return id->data() != nullptr ? std::string(id->data(), id->length()) : std::string();
}

// The dotted text of an OID value.
inline std::string lus_test_oid_text(const ILusSnmpValue *value)
{
    size_t length = 0;
    const unsigned char *text = value != nullptr ? value->get_bytes(&length) : nullptr;
    return text != nullptr ? std::string(reinterpret_cast<const char *>(text), length) : std::string();
}

inline std::string lus_test_bytes(const ILusSnmpValue *value)
{
    size_t length = 0;
    const unsigned char *bytes = value != nullptr ? value->get_bytes(&length) : nullptr;
    return bytes != nullptr ? std::string(reinterpret_cast<const char *>(bytes), length) : std::string();
}

// CLurGetData: the get-data request object (ILurGetData.h).
#pragma once
#include "CLurSnmpRequest.h"
#include "ILurGetData.h"

class ILusSnmpSession;
class ILusSnmpValue;

class CLurGetData : public ILurGetData {
public:
    CLurGetData();
    virtual ~CLurGetData();                                                         // 11

    void destroy() override;
    void set_community(const char *community) override;
    ELurStatus init(const char *address, ILurNetworkAddress::EProtocol protocol, uint16_t port,
                    int32_t version, const LurUsmParams *usm, int32_t timeout_ms, int32_t retries,
                    uint32_t max_message_size) override;
    ELurStatus add_oid_string(const char *oid, bool scalar) override;
    ELurStatus add_oid_string(const char *oid, const char *instance, int32_t value) override;
    ELurStatus set_data() override;
    ELurStatus get_data(ILusPduList *rows, const char *root) override;
    ELurStatus get_data(char *text) override;
    ELurStatus get_data(int32_t *values, int32_t count) override;
    ELurStatus get_data(int32_t *value) override;
    ELurStatus classify_address(const char *address, ILurNetworkAddress::EProtocol *protocol) override;

private:
    // One exchange of the request PDU as the type, through a dispatcher of
    // its own.
    ELurStatus exchange(ELusPduType type);
    ELurStatus exchange_with(ILusSnmpSession *dispatcher, ELusPduType type);
    // A GET of the request and the first value of its answer (kLurNotFound:
    // none).
    ELurStatus get_first_value(ILusSnmpValue **value);

    CLurSnmpRequest m_request;
};

// CLurFindDeviceSnmp: the find-device request object (ILurFindDeviceSnmp.h).
#pragma once
#include "CLurSnmpRequest.h"
#include "ILurFindDeviceSnmp.h"

// Owns its request state by value in m_request, so deleting the object also releases the PDU,
// target and destination. Users of the interface must end it with destroy(), since the interface's
// destructor is protected; destroy() deletes this, so the object must come from new.
class CLurFindDeviceSnmp : public ILurFindDeviceSnmp {
public:
    CLurFindDeviceSnmp();
    virtual ~CLurFindDeviceSnmp();                                                  // 6

    void destroy() override;
    void set_community(const char *community) override;
    ELurStatus init(const char *address, ILurNetworkAddress::EProtocol protocol, uint16_t port,
                    int32_t version, const LurUsmParams *usm, int32_t timeout_ms, int32_t retries,
                    uint32_t max_message_size) override;
    ELurStatus add_oid_string(const char *oid) override;
    ELurStatus send_broad_cast(ILusSnmpPacketList **out) override;
    ELurStatus classify_address(const char *address, ILurNetworkAddress::EProtocol *protocol) override;

private:
    CLurSnmpRequest m_request;
};

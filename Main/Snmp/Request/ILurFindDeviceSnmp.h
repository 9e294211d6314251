// ILurFindDeviceSnmp: one GET sent to a broadcast address ("255.255.255.255",
// an IPX broadcast, "ff02::1"), handing back every agent's first answer.
//
// Calling order: lur_create_find_device_snmp, optionally set_community, init
// (as ILurGetData::init), one or more add_oid_string, send_broad_cast,
// destroy.
#pragma once
#include <stdint.h>
#include "ELurStatus.h"
#include "ILurList.h"
#include "ILurNetworkAddress.h"
#include "LurUsmParams.h"

class ILurFindDeviceSnmp {
public:
    virtual void destroy() = 0;                                                     // 0
    virtual void set_community(const char *community) = 0;                          // 1
    virtual ELurStatus init(const char *address, ILurNetworkAddress::EProtocol protocol,
                            uint16_t port, int32_t version, const LurUsmParams *usm,
                            int32_t timeout_ms, int32_t retries,
                            uint32_t max_message_size) = 0;                         // 2
    // Always a scalar: the sub-identifier 0 is appended; NULL value.
    virtual ELurStatus add_oid_string(const char *oid) = 0;                         // 3
    // On kLurOk *out is a new list (possibly empty) of one packet per
    // answering agent: its reply PDU and a target holding its address.
    virtual ELurStatus send_broad_cast(ILusSnmpPacketList **out) = 0;               // 4
    virtual ELurStatus classify_address(const char *address,
                                        ILurNetworkAddress::EProtocol *protocol) = 0;   // 5

protected:
    ~ILurFindDeviceSnmp() {}
};

// A new find-device object; null and kLurNoMemory.
ILurFindDeviceSnmp *lur_create_find_device_snmp(ELurStatus *err = nullptr);

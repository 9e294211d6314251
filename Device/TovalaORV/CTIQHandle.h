// CTIQHandle: the object behind a TIQ management handle.
//
// It owns the four parts that the TIQ functions forward to: the device
// finder, the SNMPv3 settings object (shared by the finder and both
// readers), and, once a device is set up, the option reader and the
// device-information reader; and the three communities that the commands of
// TIQCommandString set.  A community takes effect for the finder at the next
// find and for the readers at the next set-up.
//
//   CTIQHandle *h = nullptr;
//   CTIQHandle::create(&h);                       // 0, 3 or kLurNoMemory
//   h->set_community(TIQ_CMD_SET_COMMUNITY_FIND, "public");
//   h->find(ILurNetworkAddress::kIPv4, nullptr, TIQ_SNMP_V1, &usm, 1000, 1, &found);
//   h->init_device(ILurNetworkAddress::kIPv4, "192.0.2.10", TIQ_SNMP_V1, &usm, 1000, 1);
//   delete h;                                     // frees every part
//
// Used by one thread at a time; takes no lock and starts no thread.  The TIQ
// functions reach a handle only through CTIQHandleRegistry.
#pragma once
#include <stdint.h>
#include "ELurStatus.h"
#include "ILurNetworkAddress.h"
#include "TIQ.h"

class CTIQTovalaORVOption;
class CTIQFinder;
class CTIQDevInfo;
class ITIQPluginUSM;

class CTIQHandle {
public:
    // Makes a handle with its finder and settings object: kLurOk and *out,
    // kLurHandleNoMemory when the handle itself cannot be allocated,
    // kLurNoMemory when a part cannot be made (nothing is kept then).
    // *out is written only on success.
    static ELurStatus create(CTIQHandle **out);
    // Frees the option reader, the finder, the device-information reader and
    // the settings object, in this order.
    virtual ~CTIQHandle();

    // The protocol of an ETIQTransport code: kIPv4, kIPX, kIPv6, or the value
    // 3 itself (no protocol of its own); false for every other code.
    static bool protocol_of(int32_t transport, ILurNetworkAddress::EProtocol *protocol);

    // Sets the community that command names ("CmdSetCommunityFind",
    // "CmdSetCommunityGetOption", "CmdSetCommunityWrite", whole texts,
    // case-sensitive), cut to 255 characters; kLurNotSupported for any other
    // command.
    ELurStatus set_community(const char *command, const char *value);

    // A discovery: address null takes the protocol's default
    // ("255.255.255.255", or "ff02::1" for kIPv6); protocol 3 answers
    // kLurNotSupported before anything changes.  *found is written once the
    // search starts.
    ELurStatus find(ILurNetworkAddress::EProtocol protocol, const char *address, int32_t snmpVersion,
                    const TIQUsmParam *usm, uint32_t timeoutMs, uint32_t retries, int32_t *found);
    // A device set-up: the device-information reader of an earlier set-up is
    // dropped and a new option reader replaces the old one; when its Init
    // succeeds, a new device-information reader is made and its Init is the
    // answer.  A set-up that fails leaves no device-information reader.
    ELurStatus init_device(ILurNetworkAddress::EProtocol protocol, const char *address, int32_t snmpVersion,
                           const TIQUsmParam *usm, uint32_t timeoutMs, uint32_t retries);

    // Lent parts; the readers are null until a set-up made them.
    CTIQFinder *finder() const { return m_finder; }
    CTIQTovalaORVOption *option_reader() const { return m_optionReader; }
    CTIQDevInfo *device_info() const { return m_devInfo; }

    // Address form of a text: "%d.%d.%d.%d" gives kind 1 and whether every
    // number lies within 0 to 255; the IPX form of eight and twelve
    // hexadecimal digits around a colon gives kind 2 and true; any other
    // text false, kind untouched.
    static bool get_address_kind(const char *text, int32_t *kind);

private:
    CTIQHandle();
    CTIQHandle(const CTIQHandle &) = delete;
    CTIQHandle &operator=(const CTIQHandle &) = delete;

    // The steps of init_device, which drops the device-information reader
    // when they fail.
    ELurStatus set_up(ILurNetworkAddress::EProtocol protocol, const char *address, int32_t snmpVersion,
                      const TIQUsmParam *usm, uint32_t timeoutMs, uint32_t retries);
    void drop_device_info();
    // Applies the caller's record, copied first, with the version.
    void apply_settings(int32_t snmpVersion, const TIQUsmParam *usm);

    CTIQTovalaORVOption *m_optionReader;
    CTIQFinder *m_finder;
    char m_findCommunity[TIQ_COMMUNITY_SIZE];
    char m_optionCommunity[TIQ_COMMUNITY_SIZE];
    char m_writeCommunity[TIQ_COMMUNITY_SIZE];
    CTIQDevInfo *m_devInfo;
    ITIQPluginUSM *m_settings;
};

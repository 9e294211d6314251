// CLurNetworkInfo: the local network information.  It reads the routing,
// interface and address tables through a provider, IP Helper where it is
// available and the MIB-II extension agent otherwise, and finds the local
// IPv4 address from which a destination is reached.
#pragma once
#include "CLurCriticalSection.h"
#include "ILurNetworkAddress.h"
#include "ILurNetworkInfo.h"

class CLurNetworkInfo final : public ILurNetworkInfo {
public:
    enum EProviderKind { kAutomatic = 0, kMib2 = 1, kIpHelp = 2 };

    CLurNetworkInfo();
    ~CLurNetworkInfo() override;

    // Forward to the provider; kLurNotInitialized before one is chosen.
    LurRouteList *get_routes(ELurStatus *err) override;
    uint32_t get_interface_count(ELurStatus *err) override;
    LurInterfaceList *get_interfaces(ELurStatus *err) override;
    LurAddressList *get_addresses(ELurStatus *err) override;

    // Chooses the provider once (kind 0 tries IP Helper, then MIB-II); a
    // chosen provider stays.  kLurBadArgument for an unknown kind,
    // kLurNoMemory, kLurNoSystemLibrary.
    ELurStatus select_provider(int kind);

    // The local address, with the destination's protocol and port, of the
    // interface that the routing table sends the destination through: the
    // host route to it, else the longest matching prefix, else the default
    // route.  kLurBadArgument (also for a chosen interface without an
    // address), kLurNotSupported for anything but IPv4, kLurFailed when no
    // route matches, or a table's failure.
    ELurStatus get_source_address(const ILurNetworkAddress *destination, ILurNetworkAddress **out);

private:
    CLurNetworkInfo(const CLurNetworkInfo &) = delete;
    CLurNetworkInfo &operator=(const CLurNetworkInfo &) = delete;

    ELurStatus create_provider(int kind);
    // The address of the first address record of an interface (the address
    // list is read on first need).
    ELurStatus address_of_interface(int32_t if_index, uint32_t *address);
    ELurStatus choose_source(uint32_t destination, bool *found, uint32_t *address);
    void drop_cache();

    CLurCriticalSection m_lock;
    ILurNetworkInfo *m_provider;
    LurAddressList *m_addresses;
    LurRouteList *m_routes;
};

// "%d.%d.%d.%d" texts and 32-bit values, the first part most significant.
// from_string answers false for a text that is not four dotted numbers
// below 256.
bool lur_ipv4_from_string(const char *text, uint32_t *value);
void lur_ipv4_to_string(uint32_t value, char buffer[16]);

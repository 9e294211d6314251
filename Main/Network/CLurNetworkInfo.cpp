/*
 * Finds the local IPv4 address for a destination from the routing table, and converts dotted texts
 * to 32-bit values and back. get_source_address is the main path: it parses the destination, has
 * select_provider settle the provider, reads the routes into m_routes, and calls choose_source,
 * which passes the chosen route's interface to address_of_interface. m_routes and m_addresses are
 * working data of one such call, dropped near its start and at its end, so calls on one object
 * must not overlap. m_lock covers the choice of the provider, not these lists.
 */
#include "CLurIpHelpNetworkInfo.h"   // first: Winsock's headers come before <windows.h>
#include "CLurNetworkInfo.h"

#include <stdio.h>
#include <new>
#include "CLurMib2NetworkInfo.h"

bool lur_ipv4_from_string(const char *text, uint32_t *value)
{
    int part[4];
    char rest = 0;
    if (text == nullptr || sscanf(text, "%d.%d.%d.%d%c", &part[0], &part[1], &part[2], &part[3], &rest) != 4)
        return false;
    uint32_t result = 0;
    for (int p : part) {
        if (p < 0 || p > 255)
            return false;
        result = (result << 8) | static_cast<uint32_t>(p);
    }
    *value = result;
    return true;
}

void lur_ipv4_to_string(uint32_t value, char buffer[16])
{
    snprintf(buffer, 16, "%d.%d.%d.%d", static_cast<int>(value >> 24), static_cast<int>((value >> 16) & 0xff),
             static_cast<int>((value >> 8) & 0xff), static_cast<int>(value & 0xff));
}

CLurNetworkInfo::CLurNetworkInfo() : m_provider(nullptr), m_addresses(nullptr), m_routes(nullptr) {}

CLurNetworkInfo::~CLurNetworkInfo()
{
    drop_cache();
    delete m_provider;
}

LurRouteList *CLurNetworkInfo::get_routes(ELurStatus *err)
{
    if (m_provider == nullptr) {
        lur_set_status(err, kLurNotInitialized);
        return nullptr;
    }
    return m_provider->get_routes(err);
}

uint32_t CLurNetworkInfo::get_interface_count(ELurStatus *err)
{
    if (m_provider == nullptr) {
        lur_set_status(err, kLurNotInitialized);
        return 0;
    }
    return m_provider->get_interface_count(err);
}

LurInterfaceList *CLurNetworkInfo::get_interfaces(ELurStatus *err)
{
    if (m_provider == nullptr) {
        lur_set_status(err, kLurNotInitialized);
        return nullptr;
    }
    return m_provider->get_interfaces(err);
}

LurAddressList *CLurNetworkInfo::get_addresses(ELurStatus *err)
{
    if (m_provider == nullptr) {
        lur_set_status(err, kLurNotInitialized);
        return nullptr;
    }
    return m_provider->get_addresses(err);
}

namespace {

// Loads and binds a new provider; null and the status when that fails.
template <class Provider> ILurNetworkInfo *make_provider(ELurStatus *status)
{
    Provider *provider = new (std::nothrow) Provider();
    if (provider == nullptr) {
        *status = kLurNoMemory;
        return nullptr;
    }
    *status = provider->load();
    if (*status != kLurOk) {
        delete provider;   // frees its module
        return nullptr;
    }
    return provider;
}

}  // namespace

ELurStatus CLurNetworkInfo::create_provider(int kind)
{
    ELurStatus status = kLurOk;
    ILurNetworkInfo *provider = kind == kIpHelp ? make_provider<CLurIpHelpNetworkInfo>(&status)
                                                : make_provider<CLurMib2NetworkInfo>(&status);
    // Set on success alone, so after a failure m_provider is still null and another kind can be
    // tried.
    if (provider != nullptr)
        m_provider = provider;
    return status;
}

ELurStatus CLurNetworkInfo::select_provider(int kind)
{
    CLurLockGuard guard(m_lock);
    // Tested under the lock, so two threads cannot both create a provider. Once there is one, kind
    // is not looked at, and even an unknown kind gets kLurOk.
    if (m_provider != nullptr)
        return kLurOk;
    switch (kind) {
    case kAutomatic:
        // When both attempts fail, the caller gets the status of the second.
        return create_provider(kIpHelp) == kLurOk ? kLurOk : create_provider(kMib2);
    case kMib2:
    case kIpHelp:
        return create_provider(kind);
    default:
        return kLurBadArgument;
    }
}

void CLurNetworkInfo::drop_cache()
{
    // Both pointers must be null afterwards: address_of_interface takes a non-null m_addresses for
    // the current table.
    lur_drop_list(m_addresses);
    lur_drop_list(m_routes);
}

ELurStatus CLurNetworkInfo::address_of_interface(int32_t if_index, uint32_t *address)
{
    if (m_addresses == nullptr) {
        ELurStatus status = kLurOk;
        m_addresses = get_addresses(&status);
        // A null list with an Ok status becomes kLurFailed, so kLurOk from here means that
        // *address was written.
        if (m_addresses == nullptr)
            return status != kLurOk ? status : kLurFailed;
    }
    for (size_t i = 0; i < m_addresses->size(); ++i) {
        const LurAddressEntry *entry = m_addresses->at(static_cast<uint32_t>(i));
        if (entry->if_index == if_index) {
            *address = entry->address;
            return kLurOk;
        }
    }
    return kLurBadArgument;
}

ELurStatus CLurNetworkInfo::choose_source(uint32_t destination, bool *found, uint32_t *address)
{
    *found = true;
    // m_routes must be loaded by now. found stays true when a route was chosen but its interface
    // gave no address, and that status is returned; found false with kLurOk means that no route
    // matched.
    const size_t count = m_routes->size();
    // The host route to the destination.
    for (size_t i = 0; i < count; ++i) {
        const LurRouteEntry *route = m_routes->at(static_cast<uint32_t>(i));
        if (route->destination == destination)
            return address_of_interface(route->if_index, address);
    }
    // The longest matching prefix; a mask of 0 never takes part.
    const LurRouteEntry *best = nullptr;
    uint32_t best_mask = 0;
    for (size_t i = 0; i < count; ++i) {
        const LurRouteEntry *route = m_routes->at(static_cast<uint32_t>(i));
        if (route->mask > best_mask && (route->destination & route->mask) == (destination & route->mask)) {
            best = route;
            best_mask = route->mask;
        }
    }
    if (best != nullptr)
        return address_of_interface(best->if_index, address);
    // The default route.
    for (size_t i = 0; i < count; ++i) {
        const LurRouteEntry *route = m_routes->at(static_cast<uint32_t>(i));
        if (route->destination == 0)
            return address_of_interface(route->if_index, address);
    }
    *found = false;
    return kLurOk;
}

ELurStatus CLurNetworkInfo::get_source_address(const ILurNetworkAddress *destination, ILurNetworkAddress **out)
{
    if (destination == nullptr || out == nullptr || !destination->is_valid_address())
        return kLurBadArgument;
    *out = nullptr;
    if (destination->get_protocol() != ILurNetworkAddress::kIPv4)
        return kLurNotSupported;
    uint32_t value = 0;
    if (!lur_ipv4_from_string(destination->get_address(), &value))
        return kLurBadArgument;

    // Starts from fresh tables, since routes and addresses may have changed since they were last
    // read.
    drop_cache();
    ELurStatus status = select_provider(kAutomatic);
    if (status == kLurOk)
        m_routes = get_routes(&status);
    if (status == kLurOk && m_routes == nullptr)
        status = kLurFailed;
    ILurNetworkAddress *result = nullptr;
    if (status == kLurOk)
        result = lur_create_network_address(&status);
    bool found = false;
    uint32_t address = 0;
    if (status == kLurOk)
        status = choose_source(value, &found, &address);
    if (status == kLurOk && !found)
        status = kLurFailed;
    if (status == kLurOk) {
        char text[16];
        lur_ipv4_to_string(address, text);
        status = result->set_endpoint(text, destination->get_protocol(), destination->get_port());
    }
    drop_cache();
    // One exit for the failures above: the half-made result is destroyed and *out remains null.
    if (status != kLurOk) {
        if (result != nullptr)
            result->destroy();
        return status;
    }
    *out = result;
    return kLurOk;
}

// The socket utility's shared operations (slots 6 to 10, is_address,
// compare_address, the textual tests), its creation and its C functions.
#include "CLurSocketUtility.h"

#include <atomic>
#include <new>
#include <stdio.h>
#include <string.h>
#include "CLurAutoRelease.h"
#include "CLurAdapterTable.h"
#include "CLurByteString.h"
#include "CLurCriticalSection.h"
#include "CLurWinsockGuard.h"
#include "ILurDataGramSocket.h"
#include "LurRouteSource.h"
#include "LurSocketUtility.h"
#include "NLurIpHelpAPI.h"
#include "NLurSocketAPI.h"

namespace {

const UINT kLoopbackType = 24;
const UINT kTunnelType = 131;

// Held while lur_socket_utility creates the instance; the operations themselves run without it.
CLurCriticalSection g_creation_lock;

// The one instance; freed when zeltrak5 is unloaded.
class CLurSocketUtilityHolder {
public:
    CLurSocketUtilityHolder() : m_instance(nullptr) {}
    ~CLurSocketUtilityHolder() { delete m_instance.load(std::memory_order_acquire); }
    // Acquire pairs with the release of set: a thread that sees the instance
    // sees it fully made.
    CLurSocketUtility *get() const { return m_instance.load(std::memory_order_acquire); }
    void set(CLurSocketUtility *instance) { m_instance.store(instance, std::memory_order_release); }

private:
    std::atomic<CLurSocketUtility *> m_instance;
};
CLurSocketUtilityHolder g_utility;

// Lets the code behind it read *text or call strcmp without a null test; null and empty text mean
// the same from here on.
const char *text_or_empty(const char *text) { return text != nullptr ? text : ""; }

// Folds A to Z alone, by adding 32 ('A' 65 becomes 'a' 97), so the locale has no influence. Texts
// of different length differ where the shorter one ends. Neither pointer may be null.
bool equal_ignoring_case(const char *a, const char *b)
{
    for (;; ++a, ++b) {
        char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a + 32) : *a;
        char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b + 32) : *b;
        if (x != y)
            return false;
        if (x == '\0')
            return true;
    }
}

// Reads six bytes at mac and writes 17 characters, upper-case hex with dashes, such as
// 00-1A-2B-3C-4D-5E. is_local_mac_address compares against this form.
ELurStatus make_mac_text(const BYTE *mac, ILurByteString **out)
{
    char text[32];
    snprintf(text, sizeof(text), "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return CLurSocketUtility::make_text(text, out);
}

// The IPv6 adapters that count: a first unicast address and a type other
// than loopback and tunnel.
bool usable_ipv6_adapter(const IP_ADAPTER_ADDRESSES *a)
{
    // The null test also lets has_interface hand FirstUnicastAddress straight to ipv6_bytes, which
    // reads through its argument.
    return a->FirstUnicastAddress != nullptr && a->IfType != kLoopbackType && a->IfType != kTunnelType;
}

const BYTE *ipv6_bytes(const IP_ADAPTER_UNICAST_ADDRESS *u)
{
    // The sixteen address bytes end at offset 24 of SOCKADDR_IN6: 2 for the family, 2 for the
    // port, 4 for the flow information, 16 for the address. A shorter length would not cover them.
    // The result points into the adapter list and lives no longer than it.
    if (u->Address.lpSockaddr == nullptr || u->Address.lpSockaddr->sa_family != AF_INET6 ||
        u->Address.iSockaddrLength < 24)
        return nullptr;
    return reinterpret_cast<const SOCKADDR_IN6 *>(u->Address.lpSockaddr)->sin6_addr.s6_addr;
}

// Sixteen zero bytes are the unspecified IPv6 address, which callers skip because it identifies no
// interface.
bool all_zero(const BYTE *bytes)
{
    for (int i = 0; i < 16; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Walks the usable IPv6 adapters' non-zero unicast addresses for the one
// matching text (any, for an empty text).
ELurStatus find_ipv6_mac(IP_ADAPTER_ADDRESSES *list, const char *text, ILurByteString **out)
{
    // text must not be null. It is compared as given, so apart from letter case it has to be in
    // the form that lur_normalize_address produces.
    for (IP_ADAPTER_ADDRESSES *a = list; a != nullptr; a = a->Next) {
        if (!usable_ipv6_adapter(a))
            continue;
        for (IP_ADAPTER_UNICAST_ADDRESS *u = a->FirstUnicastAddress; u != nullptr; u = u->Next) {
            const BYTE *b = ipv6_bytes(u);
            if (b == nullptr || all_zero(b))
                continue;
            // An empty text accepts the first non-zero address met, so the list order decides
            // which adapter answers.
            bool match = *text == '\0';
            if (!match) {
                char printed[64];
                // Writes the address in full, eight groups of four digits and seven colons, 39
                // characters. Normalizing it next gives the form that the caller's text is
                // compared with.
                snprintf(printed, sizeof(printed),
                         "%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x", b[0], b[1],
                         b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
                ILurByteString *canonical = nullptr;
                // An address that cannot be normalized is passed over; the search goes on with the
                // adapter's next one.
                if (lur_normalize_address(printed, &canonical) != kLurOk)
                    continue;
                CLurAutoRelease<ILurByteString> hold(canonical);
                const char *c = canonical->data() != nullptr ? canonical->data() : "";
                match = equal_ignoring_case(text, c);
                ULONG scope = reinterpret_cast<const SOCKADDR_IN6 *>(u->Address.lpSockaddr)->sin6_scope_id;
                // The plain address is tried first, then the one with its scope: for scope 12 the
                // compared text is the canonical address followed by %12. A scope of 0 means none,
                // so nothing is appended.
                if (!match && scope != 0) {
                    char scoped[96];
                    snprintf(scoped, sizeof(scoped), "%s%%%d", c, static_cast<int>(scope));
                    match = equal_ignoring_case(text, scoped);
                }
            }
            // The MAC belongs to the adapter, so whichever of its addresses matched, the answer is
            // the same.
            if (match)
                return make_mac_text(a->PhysicalAddress, out);
        }
    }
    return kLurNotFound;
}

}  // namespace

// ---- textual tests and results ---------------------------------------------

bool CLurSocketUtility::is_ipx_text(const char *text)
{
    // Eight hex digits, a colon and twelve more digits make 21. The length test is needed because
    // sscanf would still report ten fields with more text behind them.
    if (text == nullptr || strlen(text) != 21)
        return false;
    unsigned int f[10];
    return sscanf(text, "%2x%2x%2x%2x:%2x%2x%2x%2x%2x%2x", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7],
                  &f[8], &f[9]) == 10;
}

bool CLurSocketUtility::scan_ipv4_text(const char *text, unsigned int parts[4])
{
    if (text == nullptr)
        return false;
    char trailing = 0;
    if (sscanf(text, "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &trailing) != 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if (parts[i] >= 256)
            return false;
    return true;
}

// text must not be null, since strlen reads it. Whatever status the creation reports, a missing
// string is answered as kLurNoMemory.
ELurStatus CLurSocketUtility::make_text(const char *text, ILurByteString **out)
{
    ELurStatus status = kLurOk;
    *out = lur_create_byte_string(text, strlen(text), &status);
    return *out != nullptr ? kLurOk : kLurNoMemory;
}

ELurStatus CLurSocketUtility::make_address(const char *host, EProtocol protocol, uint16_t port,
                                           ILurNetworkAddress **out)
{
    ELurStatus status = kLurOk;
    ILurNetworkAddress *address = lur_create_network_address(&status);
    if (address == nullptr)
        return status;
    // Until the endpoint is set the address belongs to this function, which destroys it on
    // failure; on success the caller takes it over through out.
    status = address->set_endpoint(host, protocol, port);
    if (status != kLurOk) {
        address->destroy();
        return status;
    }
    *out = address;
    return kLurOk;
}

ELurStatus CLurSocketUtility::add_address(ILurNetworkAddressList *list, const char *host, EProtocol protocol,
                                          uint16_t port)
{
    ILurNetworkAddress *address = nullptr;
    ELurStatus status = make_address(host, protocol, port, &address);
    if (status != kLurOk)
        return status;
    status = list->add_back(address);
    // A refused address is still ours and is destroyed here; after a successful add_back it is
    // left to the list.
    if (status != kLurOk)
        address->destroy();
    return status;
}

ELurStatus CLurSocketUtility::make_address_list(const char *name,
                                                ELurStatus (*fill)(const char *, ILurNetworkAddressList *),
                                                ILurNetworkAddressList **out)
{
    ELurStatus status = kLurOk;
    ILurNetworkAddressList *list = lur_create_network_address_list(&status);
    if (list == nullptr)
        return status;
    // Releases the list, with whatever fill has added so far, on the failure return; detach ends
    // that hold once the list is complete.
    CLurAutoRelease<ILurNetworkAddressList> hold(list);
    status = fill(name, list);
    if (status != kLurOk)
        return status;
    *out = hold.detach();
    return kLurOk;
}

ELurStatus CLurSocketUtility::is_address(const char *text, bool *out)
{
    EProtocol protocol = ILurNetworkAddress::kNoProtocol;
    // The variant's classify_address decides; kNoProtocol with kLurOk means that the text is no
    // address, which is an answer and not an error. A null out leaves just the status.
    ELurStatus status = classify_address(text, &protocol);
    if (status != kLurOk)
        return status;
    if (out != nullptr)
        *out = protocol != ILurNetworkAddress::kNoProtocol;
    return kLurOk;
}

ELurStatus CLurSocketUtility::compare_address(const char *a, const char *b, bool *out)
{
    ILurByteString *first = nullptr;
    // Both texts go through the variant's normalize_address, so two spellings with the same normal
    // form compare equal. If either fails, its status is returned and *out is not written.
    ELurStatus status = normalize_address(a, &first);
    if (status != kLurOk)
        return status;
    CLurAutoRelease<ILurByteString> hold_first(first);
    ILurByteString *second = nullptr;
    status = normalize_address(b, &second);
    if (status != kLurOk)
        return status;
    CLurAutoRelease<ILurByteString> hold_second(second);
    if (out != nullptr)
        *out = first->equals(second);
    return kLurOk;
}

// ---- shared slots ----------------------------------------------------------

ELurStatus CLurSocketUtility::has_interface(EProtocol protocol, bool *out)
{
    // Three routes to the answer: IPv4 asks the adapter table and falls back to a test socket,
    // IPv6 relies on the adapter table alone, and other protocols go straight to the test socket.
    if (out == nullptr)
        return kLurBadArgument;
    if (protocol == ILurNetworkAddress::kIPv4 && NLurIpHelpAPI::load() == kLurOk &&
        NLurIpHelpAPI::p_GetAdaptersInfo != nullptr) {
        ULONG size = 0;
        // With no buffer the call just reports the size needed, through ERROR_BUFFER_OVERFLOW.
        // ERROR_NO_DATA is already a definite answer: there are no adapters.
        ULONG result = NLurIpHelpAPI::p_GetAdaptersInfo(nullptr, &size);
        if (result == ERROR_NO_DATA) {
            *out = false;
            return kLurOk;
        }
        if (result == ERROR_BUFFER_OVERFLOW) {
            if (size == 0)
                return kLurNoMemory;
            CLurScopedBuffer buffer(size);
            if (buffer.get() == nullptr)
                return kLurNoMemory;
            IP_ADAPTER_INFO *list = static_cast<IP_ADAPTER_INFO *>(buffer.get());
            // The second call can fail although the size was just read, for instance when the
            // table has grown in between. Control then drops to the test socket instead of
            // returning an error.
            if (NLurIpHelpAPI::p_GetAdaptersInfo(list, &size) == ERROR_SUCCESS) {
                bool found = false;
                for (IP_ADAPTER_INFO *a = list; a != nullptr && !found; a = a->Next)
                    found = a->Type != kLoopbackType && strcmp(a->IpAddressList.IpAddress.String, "0.0.0.0") != 0;
                *out = found;
                return kLurOk;
            }
        }
        // Any other answer: the test socket decides.
    } else if (protocol == ILurNetworkAddress::kIPv6) {
        *out = false;
        // *out is already false here, so a system without the function, or with no IPv6 table to
        // read, answers "no interface" with kLurOk.
        if (NLurIpHelpAPI::load() != kLurOk || NLurIpHelpAPI::p_GetAdaptersAddresses == nullptr)
            return kLurOk;
        ULONG size = 0;
        if (NLurIpHelpAPI::p_GetAdaptersAddresses(AF_INET6, CLurAdapterTable::kIpv6Flags, nullptr, nullptr, &size) !=
            ERROR_BUFFER_OVERFLOW)
            return kLurOk;
        if (size == 0)
            return kLurNoMemory;
        CLurScopedBuffer buffer(size);
        if (buffer.get() == nullptr)
            return kLurNoMemory;
        IP_ADAPTER_ADDRESSES *list = static_cast<IP_ADAPTER_ADDRESSES *>(buffer.get());
        if (NLurIpHelpAPI::p_GetAdaptersAddresses(AF_INET6, CLurAdapterTable::kIpv6Flags, nullptr, list, &size) !=
            ERROR_SUCCESS)
            return kLurOk;
        for (IP_ADAPTER_ADDRESSES *a = list; a != nullptr; a = a->Next) {
            if (!usable_ipv6_adapter(a))
                continue;
            // Looks at the adapter's first unicast address, while find_ipv6_mac walks the whole
            // chain.
            const BYTE *b = ipv6_bytes(a->FirstUnicastAddress);
            if (b != nullptr && !all_zero(b)) {
                *out = true;
                break;
            }
        }
        return kLurOk;
    }
    // The test socket: can a datagram socket of the protocol be bound?
    ILurDataGramSocket *socket = nullptr;
    *out = lur_create_datagram_socket(protocol, &socket) == kLurOk;
    // The socket served as a probe; its creation status is the answer, so it is destroyed unused.
    if (socket != nullptr)
        socket->destroy();
    return kLurOk;
}

ELurStatus CLurSocketUtility::count_interfaces(EProtocol protocol, uint32_t *count)
{
    if (count == nullptr)
        return kLurBadArgument;
    // Declared outside the branches so that it outlives the walk over the list it hands out.
    CLurAdapterTable table;
    uint32_t n = 0;
    if (protocol == ILurNetworkAddress::kIPv4) {
        IP_ADAPTER_INFO *list = nullptr;
        ELurStatus status = table.read_info(&list);
        if (status != kLurOk)
            return status;
        for (IP_ADAPTER_INFO *a = list; a != nullptr; a = a->Next)
            if (a->Type != kLoopbackType)
                ++n;
    } else if (protocol == ILurNetworkAddress::kIPv6) {
        IP_ADAPTER_ADDRESSES *list = nullptr;
        ELurStatus status = table.read_ipv6(&list);
        if (status != kLurOk)
            return status;
        for (IP_ADAPTER_ADDRESSES *a = list; a != nullptr; a = a->Next)
            if (usable_ipv6_adapter(a))
                ++n;
    } else {
        // Unlike has_interface there is no socket fallback: IPX and other protocols have no
        // adapter table here. *count is untouched on this and the other failures.
        return kLurBadArgument;
    }
    *count = n;
    return kLurOk;
}

ELurStatus CLurSocketUtility::get_mac_address(EProtocol protocol, const char *text, ILurByteString **out)
{
    if (out == nullptr)
        return kLurBadArgument;
    text = text_or_empty(text);
    CLurAdapterTable table;
    if (protocol == ILurNetworkAddress::kIPv4) {
        IP_ADAPTER_INFO *list = nullptr;
        ELurStatus status = table.read_info(&list);
        if (status != kLurOk)
            return status;
        for (IP_ADAPTER_INFO *a = list; a != nullptr; a = a->Next) {
            if (a->Type == kLoopbackType)
                continue;
            if (*text == '\0' || strcmp(a->IpAddressList.IpAddress.String, text) == 0)
                return make_mac_text(a->Address, out);
        }
        return kLurNotFound;
    }
    if (protocol == ILurNetworkAddress::kIPv6) {
        IP_ADAPTER_ADDRESSES *list = nullptr;
        ELurStatus status = table.read_ipv6(&list);
        if (status != kLurOk)
            return status;
        return find_ipv6_mac(list, text, out);
    }
    return kLurBadArgument;
}

ELurStatus CLurSocketUtility::is_local_mac_address(const char *text, bool *out)
{
    if (out == nullptr)
        return kLurBadArgument;
    text = text_or_empty(text);
    CLurAdapterTable table;
    IP_ADAPTER_INFO *info = nullptr;
    // A failure to read this table is not reported; the search moves on to the IPv6 adapters,
    // whose table must be readable for an answer.
    if (table.read_info(&info) == kLurOk) {
        for (IP_ADAPTER_INFO *a = info; a != nullptr; a = a->Next) {
            if (a->Type == kLoopbackType)
                continue;
            ILurByteString *mac = nullptr;
            if (make_mac_text(a->Address, &mac) != kLurOk)
                return kLurNoMemory;
            CLurAutoRelease<ILurByteString> hold(mac);
            // Letter case is ignored but the dashes count: 00-1a-2b-3c-4d-5e can match,
            // 00:1a:2b:3c:4d:5e cannot. An empty text matches nothing, as the MAC text has 17
            // characters.
            if (equal_ignoring_case(mac->data(), text)) {
                *out = true;
                return kLurOk;
            }
        }
    }
    IP_ADAPTER_ADDRESSES *list = nullptr;
    ELurStatus status = table.read_ipv6(&list);
    if (status != kLurOk)
        return status;
    bool found = false;
    for (IP_ADAPTER_ADDRESSES *a = list; a != nullptr && !found; a = a->Next) {
        if (!usable_ipv6_adapter(a))
            continue;
        ILurByteString *mac = nullptr;
        if (make_mac_text(a->PhysicalAddress, &mac) != kLurOk)
            return kLurNoMemory;
        // Compared before the destroy, because data() belongs to mac.
        found = equal_ignoring_case(mac->data(), text);
        mac->destroy();
    }
    *out = found;
    return kLurOk;
}

ELurStatus CLurSocketUtility::get_source_address(const ILurNetworkAddress *destination, ILurNetworkAddress **out)
{
    if (destination == nullptr || out == nullptr)
        return kLurBadArgument;
    *out = nullptr;
    EProtocol protocol = destination->get_protocol();
    // These two are answered from the route source; the rest of this function serves IPv6.
    if (protocol == ILurNetworkAddress::kIPv4 || protocol == ILurNetworkAddress::kIPX)
        return lur_route_source_address(destination, out);
    if (protocol != ILurNetworkAddress::kIPv6)
        return kLurBadArgument;

    ELurStatus status = kLurOk;
    // Stays in scope to the end, so Winsock remains started for the resolver calls below on every
    // return path.
    CLurWinsockGuard winsock(CLurWinsockGuard::kVersion22, &status);
    if (status != kLurOk)
        return status;
    if (NLurIpHelpAPI::load() != kLurOk || NLurIpHelpAPI::p_GetBestInterfaceEx == nullptr ||
        NLurIpHelpAPI::p_GetAdaptersAddresses == nullptr || NLurSocketAPI::p_getaddrinfo == nullptr)
        return kLurNotSupported;
    struct addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    // AI_NUMERICHOST restricts the call to parsing a numeric address, so a host name fails at once
    // instead of causing a lookup.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    struct addrinfo *found = nullptr;
    const char *text = destination->get_address();
    if (NLurSocketAPI::p_getaddrinfo(text_or_empty(text), nullptr, &hints, &found) != 0 || found == nullptr)
        return kLurFailed;
    DWORD best = 0;
    // The family and, through best, the interface index are taken before found is freed; ai_addr
    // is not valid afterwards.
    int family = found->ai_family;
    DWORD result = NLurIpHelpAPI::p_GetBestInterfaceEx(found->ai_addr, &best);
    NLurSocketAPI::p_freeaddrinfo(found);
    if (result != ERROR_SUCCESS)
        return kLurNotSupported;
    ULONG size = 0;
    NLurIpHelpAPI::p_GetAdaptersAddresses(static_cast<ULONG>(family), CLurAdapterTable::kIpv6Flags, nullptr, nullptr,
                                          &size);
    CLurScopedBuffer buffer(size);
    if (buffer.get() == nullptr)
        return kLurNoMemory;
    memset(buffer.get(), 0, size);
    IP_ADAPTER_ADDRESSES *list = static_cast<IP_ADAPTER_ADDRESSES *>(buffer.get());
    if (NLurIpHelpAPI::p_GetAdaptersAddresses(static_cast<ULONG>(family), CLurAdapterTable::kIpv6Flags, nullptr, list,
                                              &size) != ERROR_SUCCESS)
        return kLurFailed;
    for (IP_ADAPTER_ADDRESSES *a = list; a != nullptr; a = a->Next) {
        IP_ADAPTER_UNICAST_ADDRESS *u = a->FirstUnicastAddress;
        // The adapter is judged by its first unicast address, which is also the one returned, so
        // its family must be that of the destination.
        if (u == nullptr || u->Address.lpSockaddr == nullptr || u->Address.lpSockaddr->sa_family != family)
            continue;
        // Windows keeps separate interface indexes for IPv6 and IPv4, and best must be compared
        // with the one of the destination's family.
        DWORD index = family == AF_INET6 ? a->Ipv6IfIndex : a->IfIndex;
        if (index != best)
            continue;
        char host[NI_MAXHOST];
        // NI_NUMERICHOST makes this a conversion to numeric text without a name lookup. The port
        // is not asked for; it comes from the destination below.
        if (NLurSocketAPI::p_getnameinfo(u->Address.lpSockaddr, u->Address.iSockaddrLength, host, sizeof(host),
                                         nullptr, 0, NI_NUMERICHOST) != 0)
            return kLurFailed;
        return make_address(host, protocol, destination->get_port(), out);
    }
    return kLurFailed;
}

// ---- creation and the C functions -----------------------------------------

CLurSocketUtility *lur_socket_utility_instance()
{
    // Makes the instance if needed. A creation failure shows as null, without its status; callers
    // who need the reason use lur_socket_utility.
    return lur_socket_utility() == kLurOk ? g_utility.get() : nullptr;
}

ELurStatus lur_socket_utility()
{
    // The usual case, answered without the lock. The second test, under the lock, is needed
    // because another thread may have created the instance while this one waited; without it the
    // first instance would be replaced and lost.
    if (g_utility.get() != nullptr)
        return kLurOk;
    CLurLockGuard guard(g_creation_lock);
    if (g_utility.get() != nullptr)
        return kLurOk;
    CLurSocketUtility *utility = nullptr;
    // The one place where the variant is chosen. It holds for the rest of the process, whatever is
    // asked later.
    if (NLurSocketAPI::has_addrinfo())
        utility = new (std::nothrow) CLurSocketUtilityIPv6();
    else
        utility = new (std::nothrow) CLurSocketUtilityIPv4();
    if (utility == nullptr)
        return kLurNoMemory;
    // Published after construction, because threads in the test at the top do not take the lock.
    g_utility.set(utility);
    return kLurOk;
}

// Returns from the enclosing function on both paths, so it has to be the last statement there. The
// creation lock is released before the call, which lets find_ipv6_mac come back in through
// lur_normalize_address.
#define LUR_WITH_UTILITY(call)                          \
    do {                                                \
        ELurStatus made_ = lur_socket_utility();        \
        if (made_ != kLurOk)                            \
            return made_;                               \
        return g_utility.get()->call;                   \
    } while (0)

ELurStatus lur_normalize_address(const char *text, ILurByteString **out)
{
    LUR_WITH_UTILITY(normalize_address(text_or_empty(text), out));
}

ELurStatus lur_classify_address(const char *text, ILurNetworkAddress::EProtocol *protocol)
{
    LUR_WITH_UTILITY(classify_address(text_or_empty(text), protocol));
}

// is_address is no slot of its own; it reaches the variant through classify_address.
ELurStatus lur_is_address(const char *text, bool *out) { LUR_WITH_UTILITY(is_address(text_or_empty(text), out)); }

ELurStatus lur_compare_address(const char *a, const char *b, bool *out)
{
    // A null text is normalized as an empty one, so two nulls are treated like two empty texts.
    LUR_WITH_UTILITY(compare_address(text_or_empty(a), text_or_empty(b), out));
}

ELurStatus lur_has_interface(ILurNetworkAddress::EProtocol protocol, bool *out)
{
    LUR_WITH_UTILITY(has_interface(protocol, out));
}

ELurStatus lur_resolve_host(const char *name, ILurNetworkAddressList **out)
{
    LUR_WITH_UTILITY(resolve_host(text_or_empty(name), out));
}

ELurStatus lur_get_host_name(const char *text, ILurByteString **out)
{
    LUR_WITH_UTILITY(get_host_name(text_or_empty(text), out));
}

ELurStatus lur_get_host_address(ILurNetworkAddress::EProtocol protocol, ILurNetworkAddress **out)
{
    LUR_WITH_UTILITY(get_host_address(protocol, out));
}

ELurStatus lur_get_service_port(const char *name, ILurNetworkAddress::EProtocol protocol, uint16_t *port)
{
    LUR_WITH_UTILITY(get_service_port(text_or_empty(name), protocol, port));
}

ELurStatus lur_get_source_address(const ILurNetworkAddress *destination, ILurNetworkAddress **out)
{
    // A null destination passes through; get_source_address itself refuses it with
    // kLurBadArgument.
    LUR_WITH_UTILITY(get_source_address(destination, out));
}

ELurStatus lur_count_interfaces(ILurNetworkAddress::EProtocol protocol, uint32_t *count)
{
    LUR_WITH_UTILITY(count_interfaces(protocol, count));
}

ELurStatus lur_get_mac_address(ILurNetworkAddress::EProtocol protocol, const char *text, ILurByteString **out)
{
    // Null needs no replacement here: get_mac_address turns it into the empty text, which asks for
    // the first suitable adapter.
    LUR_WITH_UTILITY(get_mac_address(protocol, text, out));
}

ELurStatus lur_is_local_mac_address(const char *text, bool *out)
{
    // is_local_mac_address replaces a null text itself, and as an empty text it gives false once
    // the adapter tables are read.
    LUR_WITH_UTILITY(is_local_mac_address(text, out));
}

// The MIB-II extension agent stand-in ("inetmib1.dll"): answers GET and
// GETNEXT for ifNumber, the ifTable columns ifIndex, ifDescr and ifType, the
// ipAddrTable (ipAdEntAddr, ipAdEntIfIndex, ipAdEntNetMask,
// ipAdEntBcastAddr) and the ipRouteTable columns ipRouteDest,
// ipRouteIfIndex, ipRouteNextHop, ipRouteType and ipRouteMask, from the
// same tables as the IP Helper stand-in.  The ipRouteTable is indexed by
// destination alone: of several routes to one destination the first is
// listed.  Names and values handed out are process-heap blocks; the agent
// frees a binding's old ones before storing new ones.  No traps.
#include <windows.h>
#include <snmp.h>
#include <lurplat_net_test.h>

#include <string.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "../nettables/net_tables.h"

namespace {

typedef std::vector<UINT> Oid;

// One object instance of the agent's view.
struct Instance {
    Oid name;
    BYTE type;              // ASN_INTEGER, ASN_COUNTER32, ASN_OCTETSTRING or ASN_IPADDRESS
    AsnInteger32 number;
    std::string bytes;
};

const UINT kMib2[] = {1, 3, 6, 1, 2, 1};

Oid oid_of(std::initializer_list<UINT> tail, uint32_t index_ip = 0, bool ip_index = false, UINT index = 0)
{
    Oid oid(kMib2, kMib2 + 6);
    oid.insert(oid.end(), tail.begin(), tail.end());
    if (ip_index) {
        for (int shift = 24; shift >= 0; shift -= 8)
            oid.push_back((index_ip >> shift) & 0xff);
    } else {
        oid.push_back(index);
    }
    return oid;
}

Instance integer(Oid name, AsnInteger32 value) { return Instance{name, ASN_INTEGER, value, std::string()}; }

Instance ip_address(Oid name, uint32_t value)
{
    char b[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                 static_cast<char>(value)};
    return Instance{name, ASN_IPADDRESS, 0, std::string(b, 4)};
}

// Every instance the agent serves, in GETNEXT (lexicographic) order.
std::vector<Instance> build_view(const lurnet::Tables &tables)
{
    std::vector<Instance> view;
    view.push_back(integer(oid_of({2, 1}), static_cast<AsnInteger32>(tables.interfaces.size())));
    for (const lurnet::Interface &f : tables.interfaces) {
        view.push_back(integer(oid_of({2, 2, 1, 1}, 0, false, f.index), static_cast<AsnInteger32>(f.index)));
        view.push_back(Instance{oid_of({2, 2, 1, 2}, 0, false, f.index), ASN_OCTETSTRING, 0, f.description});
        view.push_back(integer(oid_of({2, 2, 1, 3}, 0, false, f.index), static_cast<AsnInteger32>(f.type)));
    }
    for (const lurnet::Address &a : tables.addresses) {
        view.push_back(ip_address(oid_of({4, 20, 1, 1}, a.address, true), a.address));
        view.push_back(integer(oid_of({4, 20, 1, 2}, a.address, true), static_cast<AsnInteger32>(a.if_index)));
        view.push_back(ip_address(oid_of({4, 20, 1, 3}, a.address, true), a.mask));
        view.push_back(integer(oid_of({4, 20, 1, 4}, a.address, true), 1));
    }
    std::vector<uint32_t> listed;
    for (const lurnet::Route &r : tables.routes) {
        if (std::find(listed.begin(), listed.end(), r.destination) != listed.end())
            continue;
        listed.push_back(r.destination);
        view.push_back(ip_address(oid_of({4, 21, 1, 1}, r.destination, true), r.destination));
        view.push_back(integer(oid_of({4, 21, 1, 2}, r.destination, true), static_cast<AsnInteger32>(r.if_index)));
        view.push_back(ip_address(oid_of({4, 21, 1, 7}, r.destination, true), r.next_hop));
        view.push_back(integer(oid_of({4, 21, 1, 8}, r.destination, true), static_cast<AsnInteger32>(r.type)));
        view.push_back(ip_address(oid_of({4, 21, 1, 11}, r.destination, true), r.mask));
    }
    // ipRoutingDiscards.0 follows the tables, so that a GETNEXT from any
    // column's last instance is answered, as the full MIB-II view answers it.
    view.push_back(Instance{oid_of({4, 23}), ASN_COUNTER32, 0, std::string()});
    // Addresses and routes come in table order; a stable sort keeps the
    // first of two instances with one name in front, and the second is dropped.
    std::stable_sort(view.begin(), view.end(), [](const Instance &a, const Instance &b) { return a.name < b.name; });
    view.erase(std::unique(view.begin(), view.end(),
                           [](const Instance &a, const Instance &b) { return a.name == b.name; }),
               view.end());
    return view;
}

void *heap_alloc(size_t n) { return HeapAlloc(GetProcessHeap(), 0, n == 0 ? 1 : n); }

void free_value(AsnAny &value)
{
    switch (value.asnType) {
    case ASN_OCTETSTRING:
    case ASN_IPADDRESS:
    case ASN_OPAQUE:
    case ASN_BITS:
    case ASN_SEQUENCE:
        if (value.asnValue.string.dynamic && value.asnValue.string.stream != nullptr)
            HeapFree(GetProcessHeap(), 0, value.asnValue.string.stream);
        break;
    case ASN_OBJECTIDENTIFIER:
        if (value.asnValue.object.ids != nullptr)
            HeapFree(GetProcessHeap(), 0, value.asnValue.object.ids);
        break;
    default:
        break;
    }
    memset(&value, 0, sizeof(value));
    value.asnType = ASN_NULL;
}

// Replaces a binding's name and value by an instance's; false when memory runs out.
bool store(SnmpVarBind &binding, const Instance &instance)
{
    UINT *ids = static_cast<UINT *>(heap_alloc(instance.name.size() * sizeof(UINT)));
    BYTE *stream = nullptr;
    bool number = instance.type == ASN_INTEGER || instance.type == ASN_COUNTER32;
    if (!number)
        stream = static_cast<BYTE *>(heap_alloc(instance.bytes.size()));
    if (ids == nullptr || (!number && stream == nullptr)) {
        HeapFree(GetProcessHeap(), 0, ids);
        HeapFree(GetProcessHeap(), 0, stream);
        return false;
    }
    memcpy(ids, instance.name.data(), instance.name.size() * sizeof(UINT));
    if (binding.name.ids != nullptr)
        HeapFree(GetProcessHeap(), 0, binding.name.ids);
    binding.name.ids = ids;
    binding.name.idLength = static_cast<UINT>(instance.name.size());
    free_value(binding.value);
    binding.value.asnType = instance.type;
    if (number) {
        binding.value.asnValue.number = instance.number;
    } else {
        memcpy(stream, instance.bytes.data(), instance.bytes.size());
        binding.value.asnValue.string.stream = stream;
        binding.value.asnValue.string.length = static_cast<UINT>(instance.bytes.size());
        binding.value.asnValue.string.dynamic = TRUE;
    }
    return true;
}

UINT g_region_ids[] = {1, 3, 6, 1, 2, 1};
std::atomic<int> g_fault(kLurPlatMib2Sound);

}  // namespace

extern "C" __attribute__((visibility("default"))) void lurplat_mib2_set_tables(const LurPlatNetTables *tables)
{
    lurnet::set_fixed_tables(tables);
}

extern "C" __attribute__((visibility("default"))) void lurplat_mib2_set_fault(int fault) { g_fault = fault; }

extern "C" __attribute__((visibility("default"))) BOOL WINAPI SnmpExtensionInit(DWORD, HANDLE *trap_event,
                                                                                 AsnObjectIdentifier *region)
{
    if (trap_event != nullptr)
        *trap_event = nullptr;
    if (region != nullptr) {
        region->idLength = 6;
        region->ids = g_region_ids;   // the agent's own; the caller does not free it
    }
    return TRUE;
}

// The MIB-II view is one region.
extern "C" __attribute__((visibility("default"))) BOOL WINAPI SnmpExtensionInitEx(AsnObjectIdentifier *)
{
    return FALSE;
}

extern "C" __attribute__((visibility("default"))) BOOL WINAPI SnmpExtensionQuery(BYTE type, SnmpVarBindList *list,
                                                                                  AsnInteger32 *error_status,
                                                                                  AsnInteger32 *error_index)
{
    if (list == nullptr || error_status == nullptr || error_index == nullptr ||
        (list->len != 0 && list->list == nullptr))
        return FALSE;
    *error_status = SNMP_ERRORSTATUS_NOERROR;
    *error_index = 0;
    if (type != SNMP_PDU_GET && type != SNMP_PDU_GETNEXT) {
        *error_status = SNMP_ERRORSTATUS_NOSUCHNAME;
        *error_index = list->len != 0 ? 1 : 0;
        return TRUE;
    }
    lurnet::Tables tables;
    if (!lurnet::current_tables(tables)) {
        *error_status = SNMP_ERRORSTATUS_GENERR;
        return TRUE;
    }
    std::vector<Instance> view = build_view(tables);
    const int fault = g_fault.load();
    if (fault == kLurPlatMib2ShortAddress) {
        for (Instance &x : view)
            if (x.type == ASN_IPADDRESS)
                x.bytes.resize(2);
    }
    if (fault == kLurPlatMib2NoProgress && type == SNMP_PDU_GETNEXT)
        return TRUE;
    if (fault == kLurPlatMib2LastBindingFails && type == SNMP_PDU_GETNEXT && list->len > 1) {
        *error_status = SNMP_ERRORSTATUS_NOSUCHNAME;
        *error_index = static_cast<AsnInteger32>(list->len);
        return TRUE;
    }
    // Every answer is found first, so that an error leaves the list as it came.
    std::vector<const Instance *> answers(list->len, nullptr);
    for (UINT i = 0; i < list->len; ++i) {
        const AsnObjectIdentifier &name = list->list[i].name;
        Oid asked(name.ids, name.ids + (name.ids != nullptr ? name.idLength : 0));
        std::vector<Instance>::const_iterator it;
        if (type == SNMP_PDU_GET) {
            it = std::find_if(view.begin(), view.end(), [&](const Instance &x) { return x.name == asked; });
        } else {
            it = std::upper_bound(view.begin(), view.end(), asked,
                                  [](const Oid &a, const Instance &x) { return a < x.name; });
            // The faulty agent takes a scalar's name for a subtree it passes over.
            if (fault == kLurPlatMib2SkipScalar && it != view.end() && it->name.size() == asked.size() + 1 &&
                it->name.back() == 0)
                ++it;
        }
        if (it == view.end()) {
            *error_status = SNMP_ERRORSTATUS_NOSUCHNAME;
            *error_index = static_cast<AsnInteger32>(i + 1);
            return TRUE;
        }
        answers[i] = &*it;
    }
    for (UINT i = 0; i < list->len; ++i) {
        if (!store(list->list[i], *answers[i])) {
            *error_status = SNMP_ERRORSTATUS_GENERR;
            *error_index = static_cast<AsnInteger32>(i + 1);
            return TRUE;
        }
    }
    return TRUE;
}

extern "C" __attribute__((visibility("default"))) BOOL WINAPI SnmpExtensionTrap(AsnObjectIdentifier *,
                                                                                 AsnInteger32 *, AsnInteger32 *,
                                                                                 AsnTimeticks *, SnmpVarBindList *)
{
    return FALSE;
}

extern "C" __attribute__((visibility("default"))) BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}

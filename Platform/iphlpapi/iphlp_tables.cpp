// The IPv4 tables of the IP Helper stand-in: GetIpForwardTable,
// GetNumberOfInterfaces, GetIfTable and GetIpAddrTable with the Windows rows
// and the size-query protocol (no buffer, or one that is too small, answers
// ERROR_INSUFFICIENT_BUFFER with the size needed).  A routing table without
// a route answers ERROR_NO_DATA.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <lurplat_net_test.h>

#include <stddef.h>
#include <string.h>

#include <algorithm>
#include <atomic>

#include "../nettables/net_tables.h"

using lurnet::to_network;

namespace {

// Fills the caller's IPv4 tables from a snapshot that lurnet::current_tables puts into a local
// lurnet::Tables. The three table queries take the same path: check the size pointer, take the
// snapshot, let check_room clear the buffer or report the size needed, sort if asked, then write
// the rows. Each call takes its own snapshot, so a table that grew after a size query can answer
// ERROR_INSUFFICIENT_BUFFER again, and callers should be ready to retry. The state kept here is an
// atomic number added to the reported row counts; the tables set through lurplat_iphlp_set_tables
// are held by lurnet.
std::atomic<DWORD> g_overstated_rows(0);

// The size-query protocol shared by the three tables: the bytes a table of
// count rows needs, or the error that the caller answers.
template <class Table, class Row>
DWORD check_room(Table *table, ULONG *size, size_t count)
{
    // The Windows structs already contain one row, so the rows are counted from the offset of the
    // array and not added to sizeof(Table). With the 24-byte rows of MIB_IPADDRTABLE, three rows
    // need 4 + 72 = 76 bytes. No rows would give 4, which is raised to the 28 bytes of the struct.
    size_t need = offsetof(Table, table) + count * sizeof(Row);
    if (need < sizeof(Table))
        need = sizeof(Table);
    // On entry *size is the capacity of the buffer in bytes. It is written only on this path;
    // after a success it keeps the caller's value.
    if (table == nullptr || *size < need) {
        *size = static_cast<ULONG>(need);
        return ERROR_INSUFFICIENT_BUFFER;
    }
    // The row loops rely on this clearing: fields they do not set stay 0, and strings get their
    // terminating NUL from it.
    memset(table, 0, need);
    // Only the reported count is raised. With 2 real rows and an extra of 3 the table says 5,
    // while the size asked for and the rows written remain those of 2.
    table->dwNumEntries = static_cast<DWORD>(count) + g_overstated_rows.load();
    return ERROR_SUCCESS;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void lurplat_iphlp_set_tables(const LurPlatNetTables *tables)
{
    lurnet::set_fixed_tables(tables);
}

// The extra stays in force for later calls of all three table queries until it is set again; 0
// restores true counts. GetNumberOfInterfaces is not affected.
extern "C" __attribute__((visibility("default"))) void lurplat_iphlp_overstate_rows(DWORD extra)
{
    g_overstated_rows = extra;
}

extern "C" __attribute__((visibility("default"))) DWORD WINAPI GetIpForwardTable(PMIB_IPFORWARDTABLE table,
                                                                                  ULONG *size, BOOL order)
{
    if (size == nullptr)
        return ERROR_INVALID_PARAMETER;
    lurnet::Tables tables;
    if (!lurnet::current_tables(tables))
        return ERROR_NOT_SUPPORTED;
    std::vector<lurnet::Route> &routes = tables.routes;
    // Tested before check_room, so a size query on an empty routing table leaves *size untouched.
    // The other two tables answer success with no rows instead.
    if (routes.empty())
        return ERROR_NO_DATA;
    DWORD result = check_room<MIB_IPFORWARDTABLE, MIB_IPFORWARDROW>(table, size, routes.size());
    if (result != ERROR_SUCCESS)
        return result;
    // Sorting must come before to_network is applied, because byte-swapped addresses would not
    // compare in numeric order. It reorders the local snapshot only.
    if (order) {
        std::stable_sort(routes.begin(), routes.end(), [](const lurnet::Route &a, const lurnet::Route &b) {
            if (a.destination != b.destination)
                return a.destination < b.destination;
            return a.next_hop < b.next_hop;
        });
    }
    for (size_t i = 0; i < routes.size(); ++i) {
        const lurnet::Route &r = routes[i];
        MIB_IPFORWARDROW &row = table->table[i];
        row.dwForwardDest = to_network(r.destination);
        row.dwForwardMask = to_network(r.mask);
        row.dwForwardNextHop = to_network(r.next_hop);
        row.dwForwardIfIndex = r.if_index;
        row.dwForwardType = r.type;
        row.dwForwardProto = MIB_IPPROTO_NETMGMT;
        row.dwForwardMetric1 = r.metric;
        // All bits set is the Windows mark for a metric that is not used.
        row.dwForwardMetric2 = row.dwForwardMetric3 = row.dwForwardMetric4 = row.dwForwardMetric5 = 0xffffffff;
    }
    return ERROR_SUCCESS;
}

// Counts the interfaces of a fresh snapshot, so the number can differ from that of a GetIfTable
// call made before or after it.
extern "C" __attribute__((visibility("default"))) DWORD WINAPI GetNumberOfInterfaces(DWORD *count)
{
    if (count == nullptr)
        return ERROR_INVALID_PARAMETER;
    lurnet::Tables tables;
    if (!lurnet::current_tables(tables))
        return ERROR_NOT_SUPPORTED;
    *count = static_cast<DWORD>(tables.interfaces.size());
    return ERROR_SUCCESS;
}

extern "C" __attribute__((visibility("default"))) DWORD WINAPI GetIfTable(PMIB_IFTABLE table, ULONG *size,
                                                                           BOOL order)
{
    if (size == nullptr)
        return ERROR_INVALID_PARAMETER;
    lurnet::Tables tables;
    if (!lurnet::current_tables(tables))
        return ERROR_NOT_SUPPORTED;
    std::vector<lurnet::Interface> &interfaces = tables.interfaces;
    DWORD result = check_room<MIB_IFTABLE, MIB_IFROW>(table, size, interfaces.size());
    if (result != ERROR_SUCCESS)
        return result;
    if (order) {
        std::stable_sort(interfaces.begin(), interfaces.end(),
                         [](const lurnet::Interface &a, const lurnet::Interface &b) { return a.index < b.index; });
    }
    for (size_t i = 0; i < interfaces.size(); ++i) {
        const lurnet::Interface &f = interfaces[i];
        MIB_IFROW &row = table->table[i];
        // Widens byte by byte and stops one short of the array, so the last element stays 0. The
        // cast keeps a byte such as 0xE9 at 0x00E9 where plain char is signed.
        for (size_t k = 0; k < f.description.size() && k + 1 < MAX_INTERFACE_NAME_LEN; ++k)
            row.wszName[k] = static_cast<unsigned char>(f.description[k]);
        row.dwIndex = f.index;
        row.dwType = f.type;
        row.dwMtu = f.mtu;
        // A fixed 1 Gbit/s, in bits per second; the interface is not asked.
        row.dwSpeed = 1000000000;
        // Capped to the room in bPhysAddr, since the copy below takes its length from this field.
        row.dwPhysAddrLen = f.mac_length <= MAXLEN_PHYSADDR ? f.mac_length : MAXLEN_PHYSADDR;
        memcpy(row.bPhysAddr, f.mac, row.dwPhysAddrLen);
        row.dwAdminStatus = MIB_IF_ADMIN_STATUS_UP;
        row.dwOperStatus = f.up ? MIB_IF_OPER_STATUS_OPERATIONAL : MIB_IF_OPER_STATUS_NON_OPERATIONAL;
        // The description is counted bytes, with the terminating NUL as on Windows.
        size_t length = std::min(f.description.size(), static_cast<size_t>(MAXLEN_IFDESCR - 1));
        memcpy(row.bDescr, f.description.data(), length);
        // For "eth0" 4 bytes are copied and the length is 5; the NUL counted here comes from the
        // clearing in check_room.
        row.dwDescrLen = static_cast<DWORD>(length + 1);
    }
    return ERROR_SUCCESS;
}

extern "C" __attribute__((visibility("default"))) DWORD WINAPI GetIpAddrTable(PMIB_IPADDRTABLE table, ULONG *size,
                                                                               BOOL order)
{
    if (size == nullptr)
        return ERROR_INVALID_PARAMETER;
    lurnet::Tables tables;
    if (!lurnet::current_tables(tables))
        return ERROR_NOT_SUPPORTED;
    std::vector<lurnet::Address> &addresses = tables.addresses;
    DWORD result = check_room<MIB_IPADDRTABLE, MIB_IPADDRROW>(table, size, addresses.size());
    if (result != ERROR_SUCCESS)
        return result;
    if (order) {
        std::stable_sort(addresses.begin(), addresses.end(),
                         [](const lurnet::Address &a, const lurnet::Address &b) { return a.address < b.address; });
    }
    for (size_t i = 0; i < addresses.size(); ++i) {
        const lurnet::Address &a = addresses[i];
        MIB_IPADDRROW &row = table->table[i];
        row.dwAddr = to_network(a.address);
        row.dwIndex = a.if_index;
        row.dwMask = to_network(a.mask);
        row.dwBCastAddr = 1;
        // The largest size an IPv4 datagram can have, the same for each row.
        row.dwReasmSize = 65535;
        row.wType = MIB_IPADDR_PRIMARY;
    }
    return ERROR_SUCCESS;
}

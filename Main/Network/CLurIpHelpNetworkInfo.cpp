#include "CLurIpHelpNetworkInfo.h"

#include <stddef.h>
#include <new>
#include "CLurAutoRelease.h"

namespace {

// Reads one table with the size-query protocol: the first call, without a
// buffer, must answer ERROR_INSUFFICIENT_BUFFER with the size; the second
// reads into a buffer of that size.  *rows is the number of rows that lie
// wholly inside the bytes the call filled, however many the table claims.
template <class Table>
ELurStatus read_table(DWORD(WINAPI *read)(Table *, ULONG *, BOOL), CLurScopedBuffer &buffer, Table **table,
                      size_t *rows)
{
    ULONG size = 0;
    if (read(nullptr, &size, TRUE) != ERROR_INSUFFICIENT_BUFFER)
        return kLurNoSystemLibrary;
    ULONG allocated = size;
    if (buffer.reset(allocated) == nullptr)
        return kLurNoMemory;
    *table = static_cast<Table *>(buffer.get());
    if (read(*table, &size, TRUE) != NO_ERROR)
        return kLurNoSystemLibrary;
    size_t filled = size < allocated ? size : allocated;
    size_t header = offsetof(Table, table);
    size_t room = filled < header ? 0 : (filled - header) / sizeof((*table)->table[0]);
    if (filled < sizeof(DWORD))
        room = 0;
    size_t claimed = filled < sizeof(DWORD) ? 0 : (*table)->dwNumEntries;
    *rows = claimed < room ? claimed : room;
    return kLurOk;
}

// Creates a list and fills it with one record per row; null and the status
// on failure, with nothing left behind.
template <class List, class Table, class Fill>
List *read_list(DWORD(WINAPI *read)(Table *, ULONG *, BOOL), ELurStatus *err, Fill fill)
{
    CLurScopedBuffer buffer;
    Table *table = nullptr;
    size_t rows = 0;
    ELurStatus status = read_table(read, buffer, &table, &rows);
    List *list = nullptr;
    if (status == kLurOk) {
        list = new (std::nothrow) List();
        if (list == nullptr)
            status = kLurNoMemory;
    }
    for (size_t i = 0; status == kLurOk && i < rows; ++i)
        status = fill(list, table->table[i]);
    if (status != kLurOk)
        lur_drop_list(list);
    lur_set_status(err, status);
    return list;
}

}  // namespace

CLurIpHelpNetworkInfo::CLurIpHelpNetworkInfo()
    : m_get_forward_table(nullptr), m_get_number_of_interfaces(nullptr), m_get_if_table(nullptr),
      m_get_ip_addr_table(nullptr)
{
}

const char *CLurIpHelpNetworkInfo::file_name() const { return "iphlpapi.dll"; }

ELurStatus CLurIpHelpNetworkInfo::bind(HMODULE module)
{
    bool bound = bind_proc(module, "GetIpForwardTable", m_get_forward_table) &&
                 bind_proc(module, "GetNumberOfInterfaces", m_get_number_of_interfaces) &&
                 bind_proc(module, "GetIfTable", m_get_if_table) &&
                 bind_proc(module, "GetIpAddrTable", m_get_ip_addr_table);
    return bound ? kLurOk : kLurNoSystemLibrary;
}

LurRouteList *CLurIpHelpNetworkInfo::get_routes(ELurStatus *err)
{
    return read_list<LurRouteList>(m_get_forward_table, err, [](LurRouteList *list, const MIB_IPFORWARDROW &row) {
        LurRouteEntry entry = {lur_ipv4_from_network(row.dwForwardDest), lur_ipv4_from_network(row.dwForwardMask),
                               lur_ipv4_from_network(row.dwForwardNextHop), static_cast<int32_t>(row.dwForwardType),
                               static_cast<int32_t>(row.dwForwardIfIndex)};
        return lur_append_record(list, entry);
    });
}

uint32_t CLurIpHelpNetworkInfo::get_interface_count(ELurStatus *err)
{
    DWORD count = 0;
    if (m_get_number_of_interfaces(&count) != NO_ERROR) {
        lur_set_status(err, kLurNoSystemLibrary);
        return 0;
    }
    lur_set_status(err, kLurOk);
    return count;
}

LurInterfaceList *CLurIpHelpNetworkInfo::get_interfaces(ELurStatus *err)
{
    return read_list<LurInterfaceList>(m_get_if_table, err, [](LurInterfaceList *list, const MIB_IFROW &row) {
        // A length beyond the description field is cut to the field.
        size_t length = row.dwDescrLen < sizeof(row.bDescr) ? row.dwDescrLen : sizeof(row.bDescr);
        return lur_append_interface(list, row.bDescr, length, static_cast<int32_t>(row.dwIndex),
                                    static_cast<int32_t>(row.dwType));
    });
}

LurAddressList *CLurIpHelpNetworkInfo::get_addresses(ELurStatus *err)
{
    return read_list<LurAddressList>(m_get_ip_addr_table, err, [](LurAddressList *list, const MIB_IPADDRROW &row) {
        LurAddressEntry entry = {static_cast<int32_t>(row.dwIndex), lur_ipv4_from_network(row.dwMask),
                                 row.dwBCastAddr, lur_ipv4_from_network(row.dwAddr)};
        return lur_append_record(list, entry);
    });
}

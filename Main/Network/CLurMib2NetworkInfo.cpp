/*
 * Answers the network queries by asking an SNMP agent library for MIB-II objects. Each list query
 * hands walk() a column list and a lambda; walk() makes one binding per column and next_row()
 * sends them with GETNEXT. The agent overwrites each name with the instance that follows, so the
 * same bindings serve as the next request. The lambda decodes bindings by position and appends one
 * record per row. load() must have succeeded before a query, because the queries call through the
 * bound pointers without testing them.
 */
#include "CLurMib2NetworkInfo.h"

#include <string.h>
#include <new>

namespace {

// One object identifier; only the first length entries of ids count, and the rest are zero.
struct Mib2Object {
    const char *name;
    UINT length;
    UINT ids[10];
};

// Mib2ObjectTable: index 0 is unused, so that the table is indexed by EMib2Object.
const Mib2Object kObjects[] = {
    {"", 0, {0}},
    {"ifNumber", 8, {1, 3, 6, 1, 2, 1, 2, 1}},
    {"ifIndex", 10, {1, 3, 6, 1, 2, 1, 2, 2, 1, 1}},
    {"ifDescr", 10, {1, 3, 6, 1, 2, 1, 2, 2, 1, 2}},
    {"ifType", 10, {1, 3, 6, 1, 2, 1, 2, 2, 1, 3}},
    {"ipAdEntAddr", 10, {1, 3, 6, 1, 2, 1, 4, 20, 1, 1}},
    {"ipAdEntIfIndex", 10, {1, 3, 6, 1, 2, 1, 4, 20, 1, 2}},
    {"ipAdEntNetMask", 10, {1, 3, 6, 1, 2, 1, 4, 20, 1, 3}},
    {"ipAdEntBcastAddr", 10, {1, 3, 6, 1, 2, 1, 4, 20, 1, 4}},
    {"ipRouteDest", 10, {1, 3, 6, 1, 2, 1, 4, 21, 1, 1}},
    {"ipRouteIfIndex", 10, {1, 3, 6, 1, 2, 1, 4, 21, 1, 2}},
    {"ipRouteNextHop", 10, {1, 3, 6, 1, 2, 1, 4, 21, 1, 7}},
    {"ipRouteType", 10, {1, 3, 6, 1, 2, 1, 4, 21, 1, 8}},
    {"ipRouteMask", 10, {1, 3, 6, 1, 2, 1, 4, 21, 1, 11}},
};

typedef CLurMib2NetworkInfo M;
// The order here fixes the indexes get_routes reads: b[0] is the destination, b[1] the interface
// index, b[2] the next hop, b[3] the type and b[4] the mask. The first column also decides where
// the walk ends.
const int kRouteColumns[] = {M::kIpRouteDest, M::kIpRouteIfIndex, M::kIpRouteNextHop, M::kIpRouteType,
                             M::kIpRouteMask, M::kEndOfList};
const int kInterfaceColumns[] = {M::kIfIndex, M::kIfDescr, M::kIfType, M::kEndOfList};
const int kAddressColumns[] = {M::kIpAdEntAddr, M::kIpAdEntIfIndex, M::kIpAdEntNetMask, M::kIpAdEntBcastAddr,
                               M::kEndOfList};
const int kCountColumns[] = {M::kIfNumber, M::kEndOfList};

// The longest name a walk follows; the tables' instance names are far shorter.
const UINT kMaxNameLength = 64;

// The names and values of the bindings live on the process heap, where the
// agent frees and allocates them as it answers.
void *heap_alloc(size_t n) { return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, n == 0 ? 1 : n); }
void heap_free(void *block)
{
    if (block != nullptr)
        HeapFree(GetProcessHeap(), 0, block);
}

// Frees what the value owns and leaves it as ASN_NULL, so a second call does no harm and the
// binding can go out in a new request.
void free_value(AsnAny &value)
{
    switch (value.asnType) {
    case ASN_OCTETSTRING:
    case ASN_IPADDRESS:
    case ASN_OPAQUE:
    case ASN_BITS:
    case ASN_SEQUENCE:
        // A stream that is not marked dynamic was not allocated for this value, so it must not go
        // to the heap.
        if (value.asnValue.string.dynamic)
            heap_free(value.asnValue.string.stream);
        break;
    case ASN_OBJECTIDENTIFIER:
        heap_free(value.asnValue.object.ids);
        break;
    default:
        break;
    }
    memset(&value, 0, sizeof(value));
    value.asnType = ASN_NULL;
}

// A binding list with one binding per column, values NULL, freed with the object.
class CBindingList {
public:
    explicit CBindingList(const int *columns) : m_ok(true)
    {
        UINT count = 0;
        while (columns[count] != M::kEndOfList)
            ++count;
        // A zero length keeps the destructor's loop from touching a list that could not be
        // allocated.
        m_list.len = 0;
        m_list.list = static_cast<SnmpVarBind *>(heap_alloc(count * sizeof(SnmpVarBind)));
        if (m_list.list == nullptr) {
            m_ok = false;
            return;
        }
        for (UINT i = 0; i < count; ++i) {
            const Mib2Object &object = kObjects[columns[i]];
            SnmpVarBind &binding = m_list.list[i];
            binding.value.asnType = ASN_NULL;
            binding.name.ids = static_cast<UINT *>(heap_alloc(object.length * sizeof(UINT)));
            if (binding.name.ids == nullptr) {
                m_ok = false;
                break;
            }
            memcpy(binding.name.ids, object.ids, object.length * sizeof(UINT));
            binding.name.idLength = object.length;
            // A binding is counted only once its name is in place: if the allocation fails at i =
            // 2, len stays 2 and the destructor frees the names of bindings 0 and 1 only.
            m_list.len = i + 1;
        }
    }
    ~CBindingList()
    {
        for (UINT i = 0; i < m_list.len; ++i) {
            heap_free(m_list.list[i].name.ids);
            free_value(m_list.list[i].value);
        }
        heap_free(m_list.list);
    }
    bool ok() const { return m_ok; }
    SnmpVarBindList *get() { return &m_list; }
    // Names binding i with an object's instance (the object's name and one
    // more sub-identifier); false when memory runs out.
    bool name_instance(UINT i, const Mib2Object &object, UINT instance)
    {
        // The new name is allocated before the old one is freed, so a failure leaves the binding
        // as it was.
        UINT *ids = static_cast<UINT *>(heap_alloc((object.length + 1) * sizeof(UINT)));
        if (ids == nullptr)
            return false;
        memcpy(ids, object.ids, object.length * sizeof(UINT));
        // For ifNumber, whose name has 8 sub-identifiers, instance 0 gives 1.3.6.1.2.1.2.1.0 with
        // a length of 9.
        ids[object.length] = instance;
        SnmpVarBind &binding = m_list.list[i];
        heap_free(binding.name.ids);
        free_value(binding.value);
        binding.name.ids = ids;
        binding.name.idLength = object.length + 1;
        return true;
    }

private:
    CBindingList(const CBindingList &) = delete;
    CBindingList &operator=(const CBindingList &) = delete;
    SnmpVarBindList m_list;
    bool m_ok;
};

// Readers of one binding's value; false when the value has another syntax
// or is too short.
bool read_integer(const SnmpVarBind &binding, int32_t *out)
{
    // asnValue is a union, so the type has to be tested before number is read. The unsigned types
    // share the same 32 bits; a value above 2147483647 comes out negative.
    BYTE type = binding.value.asnType;
    if (type != ASN_INTEGER && type != ASN_COUNTER32 && type != ASN_GAUGE32 && type != ASN_TIMETICKS &&
        type != ASN_UNSIGNED32)
        return false;
    *out = binding.value.asnValue.number;
    return true;
}

bool read_ipv4(const SnmpVarBind &binding, uint32_t *out)
{
    BYTE type = binding.value.asnType;
    const AsnOctetString &s = binding.value.asnValue.string;
    if ((type != ASN_IPADDRESS && type != ASN_OCTETSTRING) || s.length < 4 || s.stream == nullptr)
        return false;
    *out = (uint32_t(s.stream[0]) << 24) | (uint32_t(s.stream[1]) << 16) | (uint32_t(s.stream[2]) << 8) |
           s.stream[3];
    return true;
}

// Lends the binding's own bytes without copying them; they last only until the binding is freed or
// sent in another query. An empty string succeeds, even with a null stream.
bool read_octets(const SnmpVarBind &binding, const BYTE **data, size_t *length)
{
    BYTE type = binding.value.asnType;
    const AsnOctetString &s = binding.value.asnValue.string;
    if (type != ASN_OCTETSTRING || (s.length != 0 && s.stream == nullptr))
        return false;
    *data = s.stream;
    *length = s.length;
    return true;
}

bool lies_under(const AsnObjectIdentifier &name, const Mib2Object &column)
{
    return name.ids != nullptr && name.idLength >= column.length &&
           memcmp(name.ids, column.ids, column.length * sizeof(UINT)) == 0;
}

// Whether name a comes strictly before name b in GETNEXT order.
bool comes_before(const UINT *a, UINT a_length, const UINT *b, UINT b_length)
{
    // The first sub-identifier that differs decides, compared as a number: an instance ending in 2
    // comes before one ending in 10.
    for (UINT i = 0; i < a_length && i < b_length; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i];
    }
    // When one name begins the other, the shorter comes first. The bare ifIndex therefore precedes
    // ifIndex.1, which lets the first step of a walk pass; equal names give false.
    return a_length < b_length;
}

}  // namespace

CLurMib2NetworkInfo::CLurMib2NetworkInfo() : m_init(nullptr), m_init_ex(nullptr), m_query(nullptr), m_trap(nullptr)
{
}

const char *CLurMib2NetworkInfo::file_name() const { return "inetmib1.dll"; }

// Runs on every load(), so the agent is initialised each time. All four entry points must be
// present, including those the queries do not call.
ELurStatus CLurMib2NetworkInfo::bind(HMODULE module)
{
    bool bound = bind_proc(module, "SnmpExtensionInit", m_init) &&
                 bind_proc(module, "SnmpExtensionInitEx", m_init_ex) &&
                 bind_proc(module, "SnmpExtensionQuery", m_query) && bind_proc(module, "SnmpExtensionTrap", m_trap);
    if (!bound)
        return kLurNoSystemLibrary;
    // The agent writes its trap event and region here; both are dropped, since the queries poll
    // and wait for no trap.
    HANDLE trap_event = nullptr;
    AsnObjectIdentifier region = {0, nullptr};   // the agent's own
    return m_init(GetTickCount(), &trap_event, &region) ? kLurOk : kLurNoSystemLibrary;
}

ELurStatus CLurMib2NetworkInfo::next_row(SnmpVarBindList *list, bool *row)
{
    const AsnObjectIdentifier &first = list->list[0].name;
    // sent has a fixed size, so a longer name is refused before the copy; a name of exactly 64
    // sub-identifiers still fits.
    if (first.idLength > kMaxNameLength)
        return kLurNoSystemLibrary;
    UINT sent[kMaxNameLength];
    UINT sent_length = first.idLength;
    // first refers into the list that the agent overwrites, so after the query it shows the
    // answer. The comparison below needs this copy of what was asked.
    memcpy(sent, first.ids, sent_length * sizeof(UINT));

    AsnInteger32 error_status = 0, error_index = 0;
    if (!m_query(SNMP_PDU_GETNEXT, list, &error_status, &error_index))
        return kLurNoSystemLibrary;
    if (error_status != SNMP_ERRORSTATUS_NOERROR) {
        // Nothing after the first column's last instance ends the walk; an
        // error at any other binding leaves the row incomplete.
        *row = false;
        // error_index counts bindings from 1, so 1 stands for list[0], the first column.
        return error_index == 1 ? kLurOk : kLurNoSystemLibrary;
    }
    // An agent that does not move on would keep the walk going for ever.
    if (!comes_before(sent, sent_length, first.ids, first.ids != nullptr ? first.idLength : 0))
        return kLurNoSystemLibrary;
    *row = true;
    return kLurOk;
}

template <class List, class Build> List *CLurMib2NetworkInfo::walk(const int *columns, ELurStatus *err, Build build)
{
    CBindingList bindings(columns);
    // The list is created only when the bindings are complete; either failure leaves it null and
    // becomes kLurNoMemory.
    List *list = bindings.ok() ? new (std::nothrow) List() : nullptr;
    ELurStatus status = list != nullptr ? kLurOk : kLurNoMemory;
    const Mib2Object &column = kObjects[columns[0]];
    while (status == kLurOk) {
        bool row = false;
        status = next_row(bindings.get(), &row);
        // Leaving because no row came or the name has left the column keeps status at kLurOk, so
        // the rows read so far are the result. After the last ipRouteDest instance, for example,
        // GETNEXT moves on to ipRouteIfIndex, which no longer lies under the first column.
        if (status != kLurOk || !row || !lies_under(bindings.get()->list[0].name, column))
            break;
        status = build(list, bindings.get()->list);
    }
    // One row that cannot be decoded or stored discards the rows before it too.
    if (status != kLurOk)
        lur_drop_list(list);
    lur_set_status(err, status);
    return list;
}

LurRouteList *CLurMib2NetworkInfo::get_routes(ELurStatus *err)
{
    return walk<LurRouteList>(kRouteColumns, err, [](LurRouteList *list, const SnmpVarBind *b) {
        LurRouteEntry entry;
        // The && and || chain stops at the first value with the wrong syntax, and the entry is
        // appended only when all five fields have been set.
        if (!read_ipv4(b[0], &entry.destination) || !read_integer(b[1], &entry.if_index) ||
            !read_ipv4(b[2], &entry.next_hop) || !read_integer(b[3], &entry.type) || !read_ipv4(b[4], &entry.mask))
            return kLurNoSystemLibrary;
        return lur_append_record(list, entry);
    });
}

uint32_t CLurMib2NetworkInfo::get_interface_count(ELurStatus *err)
{
    CBindingList bindings(kCountColumns);
    if (!bindings.ok()) {
        lur_set_status(err, kLurNoMemory);
        return 0;
    }
    bool row = false;
    int32_t count = 0;
    // GETNEXT on the bare name ifNumber normally answers its single instance, ifNumber.0, so one
    // step replaces a walk.
    ELurStatus status = next_row(bindings.get(), &row);
    // A reference into the list, so it still shows the current binding after name_instance and the
    // GET have replaced its contents.
    SnmpVarBind &answer = bindings.get()->list[0];
    if (status == kLurOk && row && !lies_under(answer.name, kObjects[kIfNumber])) {
        // Some agents pass over the scalar's instance and answer the first
        // ifIndex instead; the count is then asked for by its instance name.
        status = bindings.name_instance(0, kObjects[kIfNumber], 0) ? kLurOk : kLurNoMemory;
        AsnInteger32 error_status = 0, error_index = 0;
        if (status == kLurOk && (!m_query(SNMP_PDU_GET, bindings.get(), &error_status, &error_index) ||
                                 error_status != SNMP_ERRORSTATUS_NOERROR))
            status = kLurNoSystemLibrary;
    }
    // next_row reports the end of the objects as kLurOk with row false; for a count that is a
    // failure, because there is no value to read.
    if (status == kLurOk && (!row || !read_integer(answer, &count)))
        status = kLurNoSystemLibrary;
    lur_set_status(err, status);
    return status == kLurOk ? static_cast<uint32_t>(count) : 0;
}

LurInterfaceList *CLurMib2NetworkInfo::get_interfaces(ELurStatus *err)
{
    return walk<LurInterfaceList>(kInterfaceColumns, err, [](LurInterfaceList *list, const SnmpVarBind *b) {
        int32_t index = 0, type = 0;
        const BYTE *description = nullptr;
        size_t length = 0;
        // The description travels with its length, as an octet string need not end in a zero.
        if (!read_integer(b[0], &index) || !read_octets(b[1], &description, &length) || !read_integer(b[2], &type))
            return kLurNoSystemLibrary;
        return lur_append_interface(list, description, length, index, type);
    });
}

LurAddressList *CLurMib2NetworkInfo::get_addresses(ELurStatus *err)
{
    return walk<LurAddressList>(kAddressColumns, err, [](LurAddressList *list, const SnmpVarBind *b) {
        LurAddressEntry entry;
        // MIB-II defines ipAdEntBcastAddr as an integer, not an address, so read_ipv4 would reject
        // it. The number is stored as it comes, without the octet joining the address and mask go
        // through.
        int32_t broadcast = 0;
        if (!read_ipv4(b[0], &entry.address) || !read_integer(b[1], &entry.if_index) ||
            !read_ipv4(b[2], &entry.mask) || !read_integer(b[3], &broadcast))
            return kLurNoSystemLibrary;
        entry.broadcast = static_cast<uint32_t>(broadcast);
        return lur_append_record(list, entry);
    });
}

// Test hooks of the network stand-ins (ws2_32.so, wsock32.so, iphlpapi.so,
// inetmib1.so).
// Product code never calls them.  A test reaches a hook of the very module
// instance the product code uses by loading the module by its Windows name and
// asking GetProcAddress for the hook's name:
//
//     HMODULE ws = LoadLibraryA("ws2_32.dll");
//     LurPlatWsCounts counts = (LurPlatWsCounts)GetProcAddress(ws, kLurPlatWsCounts);
#pragma once
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// ws2_32 / wsock32: the number of successful WSAStartup and WSACleanup calls
// since the module was loaded, and the starts not yet cleaned up.
typedef void (*LurPlatWsCounts)(LONG *startups, LONG *cleanups, LONG *active);
#define kLurPlatWsCounts "lurplat_ws_counts"

// ws2_32 / wsock32: while wsa_error is not 0, every WSAStartup fails with it
// (it is also what WSAGetLastError answers then).  0 switches the hook off.
typedef void (*LurPlatWsFailStartup)(int wsa_error);
#define kLurPlatWsFailStartup "lurplat_ws_fail_startup"

// ws2_32 / wsock32: while a hook is set, datagram sockets exchange their
// datagrams with it instead of the network (sockets are still created and
// bound).  sendto hands each datagram to send and answers what it answers;
// nothing is sent.  select finds a socket of its read set readable when
// pending answers non-zero, and never waits; write sets stay as given and
// exception sets empty.  recvfrom asks receive for the next datagram: it
// fills buf with at most len bytes and the sender (a Windows address of at
// most *fromlen bytes, *fromlen set) and answers the datagram's whole
// length; one longer than len makes recvfrom fail with WSAEMSGSIZE, as a
// datagram larger than the buffer does.  Null switches the hook off.
typedef struct LurPlatWsDatagramHook {
    void *context;
    int (*send)(void *context, const char *buf, int len, const struct sockaddr *to, int tolen);
    int (*pending)(void *context);
    int (*receive)(void *context, char *buf, int len, struct sockaddr *from, int *fromlen);
} LurPlatWsDatagramHook;
typedef void (*LurPlatWsSetDatagramHook)(const LurPlatWsDatagramHook *hook);
#define kLurPlatWsSetDatagramHook "lurplat_ws_set_datagram_hook"

// iphlpapi: one adapter of a fixed table that replaces the host's interfaces.
typedef struct LurPlatAdapter {
    const char *name;           // adapter name, also the description
    DWORD index;                // interface index (IPv4 and IPv6)
    UINT type;                  // IF_TYPE_* / MIB_IF_TYPE_* value
    BYTE mac[6];
    UINT mac_length;            // 0 for none
    const char *ipv4;           // first IPv4 address text, or null for none
    const char *ipv4_mask;      // its mask text, or null for 255.255.255.0
    const char *ipv6[4];        // IPv6 unicast address texts, null-terminated
    DWORD ipv6_scope;           // scope id given to the link-local ones
} LurPlatAdapter;

// iphlpapi: GetAdaptersInfo, GetAdaptersAddresses and GetBestInterfaceEx
// answer from this table of count adapters (copied); count 0 gives an empty
// table, a negative count returns to the host's interfaces.
typedef void (*LurPlatIpHelpSetAdapters)(const LurPlatAdapter *table, int count);
#define kLurPlatIpHelpSetAdapters "lurplat_iphlp_set_adapters"

// iphlpapi and inetmib1: fixed routing, interface and address tables that
// replace the host's.  Addresses and masks are dotted texts; rows are kept in
// the order given (GetIpForwardTable and friends sort only when asked to).
typedef struct LurPlatRoute {
    const char *destination;
    const char *mask;
    const char *next_hop;
    UINT type;                  // MIB_IPROUTE_TYPE_* (3 direct, 4 indirect)
    DWORD if_index;
} LurPlatRoute;

typedef struct LurPlatInterface {
    const char *description;
    DWORD index;
    UINT type;                  // IF_TYPE_* value
} LurPlatInterface;

typedef struct LurPlatIpAddress {
    const char *address;
    const char *mask;
    DWORD if_index;
} LurPlatIpAddress;

typedef struct LurPlatNetTables {
    const LurPlatRoute *routes;
    int route_count;
    const LurPlatInterface *interfaces;
    int interface_count;
    const LurPlatIpAddress *addresses;
    int address_count;
} LurPlatNetTables;

// Each module keeps its own copy of the tables given (so a test can tell
// which module answered); null returns to the host's tables.
typedef void (*LurPlatSetNetTables)(const LurPlatNetTables *tables);
#define kLurPlatIpHelpSetTables "lurplat_iphlp_set_tables"
#define kLurPlatMib2SetTables "lurplat_mib2_set_tables"

// inetmib1: a faulty agent, so that a test sees how a walk survives it.
// 0 answers correctly.
enum LurPlatMib2Fault {
    kLurPlatMib2Sound = 0,
    kLurPlatMib2NoProgress = 1,      // GETNEXT answers without moving the names on
    kLurPlatMib2ShortAddress = 2,    // IpAddress values of 2 bytes
    kLurPlatMib2LastBindingFails = 3, // noSuchName at the last binding of a list of several
    kLurPlatMib2SkipScalar = 4       // GETNEXT of a scalar's name passes over its .0 instance
};
typedef void (*LurPlatMib2SetFault)(int fault);
#define kLurPlatMib2SetFault "lurplat_mib2_set_fault"

// iphlpapi: the three table functions claim this many rows more in
// dwNumEntries than they fill (0 switches it off), so that a test sees that
// a reader never trusts the count beyond the bytes it was given.
typedef void (*LurPlatIpHelpOverstateRows)(DWORD extra);
#define kLurPlatIpHelpOverstateRows "lurplat_iphlp_overstate_rows"

#ifdef __cplusplus
}
#endif

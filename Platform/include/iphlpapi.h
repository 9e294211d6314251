// Linux stand-in for <iphlpapi.h>, the adapter records of <iptypes.h> and
// the table rows of <ipmib.h> and <ifmib.h>: the IP Helper functions that
// zeltrak5 binds at run time and the Windows layouts of what they hand out.
// The iphlpapi stand-in module defines the functions from the host's real
// interfaces and routes.
#pragma once
#include <winsock2.h>
#include <ws2tcpip.h>
#include <time.h>

#ifndef ERROR_SUCCESS
// The guards let these coexist with a Windows header that already defines the same code under
// another spelling, which would otherwise be a redefinition.
#define ERROR_SUCCESS 0
#endif
#ifndef ERROR_NOT_ENOUGH_MEMORY
#define ERROR_NOT_ENOUGH_MEMORY 8
#endif
#ifndef ERROR_NOT_SUPPORTED
#define ERROR_NOT_SUPPORTED 50
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87
#endif
#ifndef ERROR_BUFFER_OVERFLOW
#define ERROR_BUFFER_OVERFLOW 111
#endif
#ifndef ERROR_NO_DATA
#define ERROR_NO_DATA 232
#endif
#ifndef ERROR_NOT_FOUND
#define ERROR_NOT_FOUND 1168
#endif

// Array sizes in the records below. IP_ADAPTER_INFO adds 4 to the name and description sizes,
// giving 260 and 132 bytes, so use sizeof on the field rather than these constants.
#define MAX_ADAPTER_DESCRIPTION_LENGTH 128
#define MAX_ADAPTER_NAME_LENGTH 256
#define MAX_ADAPTER_ADDRESS_LENGTH 8
#define MAX_DHCPV6_DUID_LENGTH 130
#define MAX_DNS_SUFFIX_STRING_LENGTH 256

// The MIB_IF_TYPE_* and IF_TYPE_* names share one numbering: Ethernet is 6 and loopback 24 in
// both.
#define MIB_IF_TYPE_OTHER 1
#define MIB_IF_TYPE_ETHERNET 6
#define MIB_IF_TYPE_PPP 23
#define MIB_IF_TYPE_LOOPBACK 24
#define IF_TYPE_OTHER 1
#define IF_TYPE_ETHERNET_CSMACD 6
#define IF_TYPE_SOFTWARE_LOOPBACK 24
#define IF_TYPE_TUNNEL 131

// Single bits to be joined with OR: skipping anycast and multicast is 0x0002 | 0x0004 = 0x0006.
#define GAA_FLAG_SKIP_UNICAST 0x0001
#define GAA_FLAG_SKIP_ANYCAST 0x0002
#define GAA_FLAG_SKIP_MULTICAST 0x0004
#define GAA_FLAG_SKIP_DNS_SERVER 0x0008
#define GAA_FLAG_INCLUDE_PREFIX 0x0010
#define GAA_FLAG_SKIP_FRIENDLY_NAME 0x0020
#define GAA_FLAG_INCLUDE_WINS_INFO 0x0040
#define GAA_FLAG_INCLUDE_GATEWAYS 0x0080
#define GAA_FLAG_INCLUDE_ALL_INTERFACES 0x0100

typedef struct {
    char String[4 * 4];
} IP_ADDRESS_STRING, *PIP_ADDRESS_STRING, IP_MASK_STRING, *PIP_MASK_STRING;

typedef struct _IP_ADDR_STRING {
    struct _IP_ADDR_STRING *Next;
    IP_ADDRESS_STRING IpAddress;
    IP_MASK_STRING IpMask;
    DWORD Context;
} IP_ADDR_STRING, *PIP_ADDR_STRING;

typedef struct _IP_ADAPTER_INFO {
    struct _IP_ADAPTER_INFO *Next;
    DWORD ComboIndex;
    char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];
    char Description[MAX_ADAPTER_DESCRIPTION_LENGTH + 4];
    // Only the first AddressLength bytes of Address count; an Ethernet address uses 6 of the 8.
    unsigned int AddressLength;
    unsigned char Address[MAX_ADAPTER_ADDRESS_LENGTH];
    DWORD Index;
    unsigned int Type;
    unsigned int DhcpEnabled;
    PIP_ADDR_STRING CurrentIpAddress;
    // The list heads are part of the record, so a first node exists even when there is no address
    // to report. Only later nodes are reached through Next.
    IP_ADDR_STRING IpAddressList;
    IP_ADDR_STRING GatewayList;
    IP_ADDR_STRING DhcpServer;
    BOOL HaveWins;
    IP_ADDR_STRING PrimaryWinsServer;
    IP_ADDR_STRING SecondaryWinsServer;
    time_t LeaseObtained;
    time_t LeaseExpires;
} IP_ADAPTER_INFO, *PIP_ADAPTER_INFO;

typedef enum {
    IpPrefixOriginOther = 0,
    IpPrefixOriginManual,
    IpPrefixOriginWellKnown,
    IpPrefixOriginDhcp,
    IpPrefixOriginRouterAdvertisement
} IP_PREFIX_ORIGIN;

typedef enum {
    IpSuffixOriginOther = 0,
    IpSuffixOriginManual,
    IpSuffixOriginWellKnown,
    IpSuffixOriginDhcp,
    IpSuffixOriginLinkLayerAddress,
    IpSuffixOriginRandom
} IP_SUFFIX_ORIGIN;

typedef enum {
    IpDadStateInvalid = 0,
    IpDadStateTentative,
    IpDadStateDuplicate,
    IpDadStateDeprecated,
    IpDadStatePreferred
} IP_DAD_STATE;

typedef enum {
    // Counting starts at 1, so LowerLayerDown is 7 and a zeroed field matches no state. This is
    // not the MIB_IF_OPER_STATUS_* scale: 5 means dormant here but operational there.
    IfOperStatusUp = 1,
    IfOperStatusDown,
    IfOperStatusTesting,
    IfOperStatusUnknown,
    IfOperStatusDormant,
    IfOperStatusNotPresent,
    IfOperStatusLowerLayerDown
} IF_OPER_STATUS;

typedef struct _IP_ADAPTER_UNICAST_ADDRESS {
    union {
        // Gives the record 8-byte alignment. With 32-bit ULONG and DWORD, Length and Flags fill
        // exactly these 8 bytes, so Next sits at offset 8.
        uint64_t Alignment;
        struct {
            ULONG Length;
            DWORD Flags;
        };
    };
    struct _IP_ADAPTER_UNICAST_ADDRESS *Next;
    SOCKET_ADDRESS Address;
    IP_PREFIX_ORIGIN PrefixOrigin;
    IP_SUFFIX_ORIGIN SuffixOrigin;
    IP_DAD_STATE DadState;
    ULONG ValidLifetime;
    ULONG PreferredLifetime;
    ULONG LeaseLifetime;
    uint8_t OnLinkPrefixLength;
} IP_ADAPTER_UNICAST_ADDRESS, *PIP_ADAPTER_UNICAST_ADDRESS;

// Anycast, multicast, DNS-server, gateway and WINS entries share one shape.
typedef struct _IP_ADAPTER_OTHER_ADDRESS {
    // The typedef names below all mean this one struct, so the compiler does not notice when, say,
    // a DNS-server pointer is assigned to a gateway pointer.
    union {
        uint64_t Alignment;
        struct {
            ULONG Length;
            DWORD Flags;
        };
    };
    struct _IP_ADAPTER_OTHER_ADDRESS *Next;
    SOCKET_ADDRESS Address;
} IP_ADAPTER_ANYCAST_ADDRESS, *PIP_ADAPTER_ANYCAST_ADDRESS,
  IP_ADAPTER_MULTICAST_ADDRESS, *PIP_ADAPTER_MULTICAST_ADDRESS,
  IP_ADAPTER_DNS_SERVER_ADDRESS, *PIP_ADAPTER_DNS_SERVER_ADDRESS,
  IP_ADAPTER_GATEWAY_ADDRESS, *PIP_ADAPTER_GATEWAY_ADDRESS,
  IP_ADAPTER_WINS_SERVER_ADDRESS, *PIP_ADAPTER_WINS_SERVER_ADDRESS;

typedef struct _IP_ADAPTER_PREFIX {
    union {
        uint64_t Alignment;
        struct {
            ULONG Length;
            DWORD Flags;
        };
    };
    struct _IP_ADAPTER_PREFIX *Next;
    SOCKET_ADDRESS Address;
    ULONG PrefixLength;
} IP_ADAPTER_PREFIX, *PIP_ADAPTER_PREFIX;

typedef struct _IP_ADAPTER_DNS_SUFFIX {
    struct _IP_ADAPTER_DNS_SUFFIX *Next;
    // Text is in 16-bit units because wchar_t has 32 bits on Linux; wcslen and similar functions
    // cannot read it.
    uint16_t String[MAX_DNS_SUFFIX_STRING_LENGTH];   // WCHAR
} IP_ADAPTER_DNS_SUFFIX, *PIP_ADAPTER_DNS_SUFFIX;

typedef struct _IP_ADAPTER_ADDRESSES {
    union {
        uint64_t Alignment;
        struct {
            ULONG Length;
            // The interface index for IPv4; the one for IPv6 is kept apart in Ipv6IfIndex.
            DWORD IfIndex;
        };
    };
    struct _IP_ADAPTER_ADDRESSES *Next;
    // Plain char text, unlike the 16-bit texts further down.
    char *AdapterName;
    PIP_ADAPTER_UNICAST_ADDRESS FirstUnicastAddress;
    PIP_ADAPTER_ANYCAST_ADDRESS FirstAnycastAddress;
    PIP_ADAPTER_MULTICAST_ADDRESS FirstMulticastAddress;
    PIP_ADAPTER_DNS_SERVER_ADDRESS FirstDnsServerAddress;
    uint16_t *DnsSuffix;         // WCHAR texts
    uint16_t *Description;
    uint16_t *FriendlyName;
    unsigned char PhysicalAddress[MAX_ADAPTER_ADDRESS_LENGTH];
    ULONG PhysicalAddressLength;
    ULONG Flags;
    ULONG Mtu;
    ULONG IfType;
    IF_OPER_STATUS OperStatus;
    DWORD Ipv6IfIndex;
    // Indexed by IPv6 scope level, 0 to 15. Link-local is level 2, so its scope id is
    // ZoneIndices[2].
    ULONG ZoneIndices[16];
    PIP_ADAPTER_PREFIX FirstPrefix;
    uint64_t TransmitLinkSpeed;
    uint64_t ReceiveLinkSpeed;
    PIP_ADAPTER_WINS_SERVER_ADDRESS FirstWinsServerAddress;
    PIP_ADAPTER_GATEWAY_ADDRESS FirstGatewayAddress;
    ULONG Ipv4Metric;
    ULONG Ipv6Metric;
    uint64_t Luid;
    SOCKET_ADDRESS Dhcpv4Server;
    uint32_t CompartmentId;
    // A GUID kept as plain bytes. After the 4-byte CompartmentId it lands on the offset that a
    // 4-byte aligned GUID would have.
    unsigned char NetworkGuid[16];
    int ConnectionType;
    int TunnelType;
    SOCKET_ADDRESS Dhcpv6Server;
    // 130 is no multiple of 4, so two padding bytes follow before the length field.
    unsigned char Dhcpv6ClientDuid[MAX_DHCPV6_DUID_LENGTH];
    ULONG Dhcpv6ClientDuidLength;
    ULONG Dhcpv6Iaid;
    PIP_ADAPTER_DNS_SUFFIX FirstDnsSuffix;
} IP_ADAPTER_ADDRESSES, *PIP_ADAPTER_ADDRESSES;

// The routing, interface and address tables.  IPv4 values are DWORDs in
// network byte order (the first dotted part in the lowest byte).
#define MAX_INTERFACE_NAME_LEN 256
#define MAXLEN_PHYSADDR 8
#define MAXLEN_IFDESCR 256

#define MIB_IPROUTE_TYPE_OTHER 1
#define MIB_IPROUTE_TYPE_INVALID 2
#define MIB_IPROUTE_TYPE_DIRECT 3
#define MIB_IPROUTE_TYPE_INDIRECT 4

#define MIB_IPPROTO_OTHER 1
#define MIB_IPPROTO_LOCAL 2
#define MIB_IPPROTO_NETMGMT 3

#define MIB_IF_ADMIN_STATUS_UP 1
#define MIB_IF_ADMIN_STATUS_DOWN 2
// Values for dwOperStatus in MIB_IFROW; do not compare them with IF_OPER_STATUS.
#define MIB_IF_OPER_STATUS_NON_OPERATIONAL 0
#define MIB_IF_OPER_STATUS_OPERATIONAL 5

#define MIB_IPADDR_PRIMARY 0x0001

typedef struct _MIB_IPFORWARDROW {
    DWORD dwForwardDest;
    DWORD dwForwardMask;
    DWORD dwForwardPolicy;
    DWORD dwForwardNextHop;
    DWORD dwForwardIfIndex;
    DWORD dwForwardType;         // MIB_IPROUTE_TYPE_*
    DWORD dwForwardProto;        // MIB_IPPROTO_*
    DWORD dwForwardAge;
    DWORD dwForwardNextHopAS;
    DWORD dwForwardMetric1;
    DWORD dwForwardMetric2;
    DWORD dwForwardMetric3;
    DWORD dwForwardMetric4;
    DWORD dwForwardMetric5;
} MIB_IPFORWARDROW, *PMIB_IPFORWARDROW;

typedef struct _MIB_IPFORWARDTABLE {
    DWORD dwNumEntries;
    // Declared with one row but followed by dwNumEntries of them. Three rows of 56 bytes need 4 +
    // 3 * 56 = 172 bytes, so sizeof of the struct is too small for a longer table. Bound the loop
    // by the buffer size as well as the count, which the lurplat_iphlp_overstate_rows hook can
    // make too large.
    MIB_IPFORWARDROW table[1];
} MIB_IPFORWARDTABLE, *PMIB_IPFORWARDTABLE;

typedef struct _MIB_IFROW {
    uint16_t wszName[MAX_INTERFACE_NAME_LEN];   // WCHAR, 16 bits on Windows
    DWORD dwIndex;
    DWORD dwType;
    DWORD dwMtu;
    DWORD dwSpeed;
    DWORD dwPhysAddrLen;
    BYTE bPhysAddr[MAXLEN_PHYSADDR];
    DWORD dwAdminStatus;
    DWORD dwOperStatus;
    DWORD dwLastChange;
    // The counters have 32 bits and wrap; take differences in unsigned arithmetic.
    DWORD dwInOctets;
    DWORD dwInUcastPkts;
    DWORD dwInNUcastPkts;
    DWORD dwInDiscards;
    DWORD dwInErrors;
    DWORD dwInUnknownProtos;
    DWORD dwOutOctets;
    DWORD dwOutUcastPkts;
    DWORD dwOutNUcastPkts;
    DWORD dwOutDiscards;
    DWORD dwOutErrors;
    DWORD dwOutQLen;
    DWORD dwDescrLen;
    // Read no more than dwDescrLen bytes rather than relying on a terminating NUL.
    BYTE bDescr[MAXLEN_IFDESCR];
} MIB_IFROW, *PMIB_IFROW;

typedef struct _MIB_IFTABLE {
    DWORD dwNumEntries;
    // Rows are large, 860 bytes each: two need 4 + 2 * 860 = 1724 bytes.
    MIB_IFROW table[1];
} MIB_IFTABLE, *PMIB_IFTABLE;

typedef struct _MIB_IPADDRROW {
    DWORD dwAddr;
    DWORD dwIndex;
    DWORD dwMask;
    DWORD dwBCastAddr;           // the low bit of the broadcast address: 1
    DWORD dwReasmSize;
    // Keeps wType at offset 22 and the row at 24 bytes.
    unsigned short unused1;
    unsigned short wType;        // MIB_IPADDR_*
} MIB_IPADDRROW, *PMIB_IPADDRROW;

typedef struct _MIB_IPADDRTABLE {
    DWORD dwNumEntries;
    MIB_IPADDRROW table[1];
} MIB_IPADDRTABLE, *PMIB_IPADDRTABLE;

#ifdef __cplusplus
extern "C" {
#endif
// As on Windows, the size argument works both ways: it brings in the buffer's size and takes back
// the size needed when that was too small. Callers ask, allocate and ask again, and the table may
// grow between the two calls.
DWORD WINAPI GetIpForwardTable(PMIB_IPFORWARDTABLE pIpForwardTable, ULONG *pdwSize, BOOL bOrder);
DWORD WINAPI GetNumberOfInterfaces(DWORD *pdwNumIf);
DWORD WINAPI GetIfTable(PMIB_IFTABLE pIfTable, ULONG *pdwSize, BOOL bOrder);
DWORD WINAPI GetIpAddrTable(PMIB_IPADDRTABLE pIpAddrTable, ULONG *pdwSize, BOOL bOrder);
// The family comes from the sockaddr itself, so one function serves IPv4 and IPv6 destinations.
DWORD WINAPI GetBestInterfaceEx(struct sockaddr *pDestAddr, DWORD *pdwBestIfIndex);
ULONG WINAPI GetAdaptersInfo(PIP_ADAPTER_INFO AdapterInfo, ULONG *SizePointer);
// On Windows all records, texts and addresses lie in the caller's one buffer and point into it.
// Free it as a whole, and do not use a byte copy after the original is gone.
ULONG WINAPI GetAdaptersAddresses(ULONG Family, ULONG Flags, void *Reserved,
                                  PIP_ADAPTER_ADDRESSES AdapterAddresses, ULONG *SizePointer);
#ifdef __cplusplus
}
#endif

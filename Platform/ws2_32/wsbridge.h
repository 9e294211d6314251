// The seam between the two halves of the Winsock stand-in.
//
// winsock_api.cpp sees only the Windows headers and exports the Winsock entry
// points with their Windows signatures; posix_sockets.cpp sees only the C
// library's socket headers and does the work.  The Windows and Linux headers
// cannot share a translation unit (both define AF_INET6, sockaddr, fd_set ...),
// so what crosses here are plain integers, raw socket-address bytes in the
// Windows layout and standard-library containers.
//
// Every function that fails stores a Windows Sockets error code with
// lurws_set_error; WSAGetLastError reads it back.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

namespace lurws {

// The Windows values the POSIX half needs.  winsock_api.cpp checks each one
// against the stand-in headers at compile time.
enum WinValue : int {
    kWinAfUnspec = 0,
    kWinAfInet = 2,
    kWinAfIpx = 6,
    kWinAfInet6 = 23,
    kWinSolSocket = 0xffff,
    kWinIpprotoIp = 0,
    kWinIpprotoTcp = 6,
    kWinIpprotoIpv6 = 41,
    kWinSoDebug = 0x0001,
    kWinSoAcceptConn = 0x0002,
    kWinSoReuseAddr = 0x0004,
    kWinSoKeepAlive = 0x0008,
    kWinSoDontRoute = 0x0010,
    kWinSoBroadcast = 0x0020,
    kWinSoSndBuf = 0x1001,
    kWinSoRcvBuf = 0x1002,
    kWinSoSndTimeo = 0x1005,
    kWinSoRcvTimeo = 0x1006,
    kWinSoError = 0x1007,
    kWinSoType = 0x1008,
    kWinTcpNoDelay = 0x0001,
    kWinIpTos = 3,
    kWinIpTtl = 4,
    kWinIpMulticastIf = 9,
    kWinIpMulticastTtl = 10,
    kWinIpMulticastLoop = 11,
    kWinIpAddMembership = 12,
    kWinIpDropMembership = 13,
    kWinIpv6UnicastHops = 4,
    kWinIpv6MulticastIf = 9,
    kWinIpv6MulticastHops = 10,
    kWinIpv6MulticastLoop = 11,
    kWinIpv6AddMembership = 12,
    kWinIpv6DropMembership = 13,
    kWinIpv6V6Only = 27,
    kWinMsgOob = 0x1,
    kWinMsgPeek = 0x2,
    kWinMsgDontRoute = 0x4,
    kWinAiPassive = 0x0001,
    kWinAiCanonName = 0x0002,
    kWinAiNumericHost = 0x0004,
    kWinAiNumericServ = 0x0008,
    kWinAiAll = 0x0100,
    kWinAiAddrConfig = 0x0400,
    kWinAiV4Mapped = 0x0800,
    kWinNiNoFqdn = 0x01,
    kWinNiNumericHost = 0x02,
    kWinNiNameReqd = 0x04,
    kWinNiNumericServ = 0x08,
    kWinNiDgram = 0x10,
};

// Windows Sockets error codes the POSIX half answers.
enum WsaCode : int {
    kWsaNotEnoughMemory = 8,
    kWsaEintr = 10004,
    kWsaEbadf = 10009,
    kWsaEacces = 10013,
    kWsaEfault = 10014,
    kWsaEinval = 10022,
    kWsaEmfile = 10024,
    kWsaEwouldblock = 10035,
    kWsaEinprogress = 10036,
    kWsaEalready = 10037,
    kWsaEnotsock = 10038,
    kWsaEdestaddrreq = 10039,
    kWsaEmsgsize = 10040,
    kWsaEprototype = 10041,
    kWsaEnoprotoopt = 10042,
    kWsaEprotonosupport = 10043,
    kWsaEsocktnosupport = 10044,
    kWsaEopnotsupp = 10045,
    kWsaEpfnosupport = 10046,
    kWsaEafnosupport = 10047,
    kWsaEaddrinuse = 10048,
    kWsaEaddrnotavail = 10049,
    kWsaEnetdown = 10050,
    kWsaEnetunreach = 10051,
    kWsaEnetreset = 10052,
    kWsaEconnaborted = 10053,
    kWsaEconnreset = 10054,
    kWsaEnobufs = 10055,
    kWsaEisconn = 10056,
    kWsaEnotconn = 10057,
    kWsaEshutdown = 10058,
    kWsaEtimedout = 10060,
    kWsaEconnrefused = 10061,
    kWsaEnametoolong = 10063,
    kWsaEhostdown = 10064,
    kWsaEhostunreach = 10065,
    kWsaNotInitialised = 10093,
    kWsaTypeNotFound = 10109,
    kWsaHostNotFound = 11001,
    kWsaTryAgain = 11002,
    kWsaNoRecovery = 11003,
    kWsaNoData = 11004,
};

void lurws_set_error(int code);
int lurws_get_error();

// Sockets.  A socket is the file descriptor; -1 means failure.
int64_t px_socket(int win_family, int type, int protocol);
int px_close(int64_t s);
int px_bind(int64_t s, const void *win_addr, int len);
int px_connect(int64_t s, const void *win_addr, int len);
int px_listen(int64_t s, int backlog);
int64_t px_accept(int64_t s, void *win_addr, int *len);
int px_getsockname(int64_t s, void *win_addr, int *len);
// A null address sends on a connected socket.
int px_sendto(int64_t s, const void *buf, int len, int win_flags, const void *win_addr, int addr_len);
// A null address receives without reporting the sender.
int px_recvfrom(int64_t s, void *buf, int len, int win_flags, void *win_addr, int *addr_len);
int px_setsockopt(int64_t s, int win_level, int win_name, const void *value, int len);
int px_getsockopt(int64_t s, int win_level, int win_name, void *value, int *len);
int px_set_nonblocking(int64_t s, bool on);
int px_bytes_readable(int64_t s, uint32_t *count);

struct PollItem {
    int64_t socket;
    bool want_read, want_write, want_except;
    bool read_ready, write_ready, except_ready;
};
// Waits for any item; timeout_ms < 0 waits without limit.  The number of
// readiness flags set, 0 on time-out, -1 on failure.
int px_poll(std::vector<PollItem> &items, int64_t timeout_ms);

// Names and addresses.  The resolver functions answer 0 or a WSA code.
int px_gethostname(char *name, int len);

struct AddrResult {
    int family;            // Windows value
    int socktype;
    int protocol;
    std::vector<unsigned char> addr;   // Windows layout
    std::string canonname;
    bool has_canonname;
};
int px_getaddrinfo(const char *node, const char *service, int win_flags, int win_family, int socktype,
                   int protocol, std::vector<AddrResult> &out);
int px_getnameinfo(const void *win_addr, int len, char *host, size_t host_len, char *serv, size_t serv_len,
                   int win_flags);

struct HostResult {
    std::string name;
    std::vector<std::string> aliases;
    int family;            // Windows value
    std::vector<std::vector<unsigned char>> addrs;
};
int px_gethostbyname(const char *name, HostResult &out);
int px_gethostbyaddr(const void *addr, int len, int win_family, HostResult &out);

struct ServResult {
    std::string name;
    std::vector<std::string> aliases;
    std::string proto;
    uint16_t port_network_order;
};
int px_getservbyname(const char *name, const char *proto, ServResult &out);

// inet_addr's parse: true and the address in network byte order.
bool px_parse_ipv4(const char *text, uint32_t *network_order);

}  // namespace lurws

// The Windows half of the Winsock stand-in: the exported entry points with
// their Windows signatures, the Windows records (WSADATA, fd_set, hostent,
// servent, addrinfo) and the start-up count.  The work is done by the POSIX
// half (posix_sockets.cpp) through wsbridge.h.
//
// The same sources build ws2_32 and, with LURWS_WSOCK32, wsock32, which lacks
// getaddrinfo, getnameinfo and freeaddrinfo as the old library does.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <lurplat_net_test.h>

#include <atomic>
#include <new>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

#include "wsbridge.h"

using namespace lurws;

// The C library declares some of these names with its own types, so each
// entry point is defined under a private name and exported under the Windows
// one.
#define LURWS_ENTRY(ret, name, params)                                                      \
    extern "C" __attribute__((visibility("default"))) ret lurws_entry_##name params __asm__(#name); \
    ret lurws_entry_##name params

// The entry points hand address families to the POSIX half unchanged, so a mismatch here would
// make it misread every call. The build stops instead.
static_assert(kWinAfInet == AF_INET && kWinAfInet6 == AF_INET6 && kWinAfIpx == AF_IPX &&
              kWinAfUnspec == AF_UNSPEC, "address families");
static_assert(kWinSolSocket == SOL_SOCKET && kWinIpprotoIp == IPPROTO_IP && kWinIpprotoIpv6 == IPPROTO_IPV6 &&
              kWinIpprotoTcp == IPPROTO_TCP, "option levels");
// Option numbers are unique only within a level: SO_DEBUG and TCP_NODELAY are both 1, so level and
// name must travel together through setsockopt and getsockopt.
static_assert(kWinSoDebug == SO_DEBUG && kWinSoAcceptConn == SO_ACCEPTCONN && kWinSoReuseAddr == SO_REUSEADDR &&
              kWinSoKeepAlive == SO_KEEPALIVE && kWinSoDontRoute == SO_DONTROUTE &&
              kWinSoBroadcast == SO_BROADCAST && kWinSoSndBuf == SO_SNDBUF && kWinSoRcvBuf == SO_RCVBUF &&
              kWinSoSndTimeo == SO_SNDTIMEO && kWinSoRcvTimeo == SO_RCVTIMEO && kWinSoError == SO_ERROR &&
              kWinSoType == SO_TYPE && kWinTcpNoDelay == TCP_NODELAY, "socket options");
static_assert(kWinIpTos == IP_TOS && kWinIpTtl == IP_TTL && kWinIpMulticastIf == IP_MULTICAST_IF &&
              kWinIpMulticastTtl == IP_MULTICAST_TTL && kWinIpMulticastLoop == IP_MULTICAST_LOOP &&
              kWinIpAddMembership == IP_ADD_MEMBERSHIP && kWinIpDropMembership == IP_DROP_MEMBERSHIP,
              "IP options");
// These share numbers with the IPv4 options above (IPV6_UNICAST_HOPS and IP_TTL are both 4), and
// the level tells them apart.
static_assert(kWinIpv6UnicastHops == IPV6_UNICAST_HOPS && kWinIpv6MulticastIf == IPV6_MULTICAST_IF &&
              kWinIpv6MulticastHops == IPV6_MULTICAST_HOPS && kWinIpv6MulticastLoop == IPV6_MULTICAST_LOOP &&
              kWinIpv6AddMembership == IPV6_ADD_MEMBERSHIP && kWinIpv6DropMembership == IPV6_DROP_MEMBERSHIP &&
              kWinIpv6V6Only == IPV6_V6ONLY, "IPv6 options");
static_assert(kWinMsgOob == MSG_OOB && kWinMsgPeek == MSG_PEEK && kWinMsgDontRoute == MSG_DONTROUTE, "flags");
// getaddrinfo passes ai_flags across as the caller gave them, so the bits have to mean the same on
// both sides.
static_assert(kWinAiPassive == AI_PASSIVE && kWinAiCanonName == AI_CANONNAME &&
              kWinAiNumericHost == AI_NUMERICHOST && kWinAiNumericServ == AI_NUMERICSERV &&
              kWinAiAll == AI_ALL && kWinAiAddrConfig == AI_ADDRCONFIG && kWinAiV4Mapped == AI_V4MAPPED,
              "resolver flags");
static_assert(kWinNiNoFqdn == NI_NOFQDN && kWinNiNumericHost == NI_NUMERICHOST && kWinNiNameReqd == NI_NAMEREQD &&
              kWinNiNumericServ == NI_NUMERICSERV && kWinNiDgram == NI_DGRAM, "name flags");
// A code set by the POSIX half reaches WSAGetLastError as a bare integer with no translation on
// the way, so the numbers must agree with the Windows headers.
static_assert(kWsaNotEnoughMemory == WSA_NOT_ENOUGH_MEMORY && kWsaEintr == WSAEINTR && kWsaEacces == WSAEACCES &&
              kWsaEfault == WSAEFAULT && kWsaEinval == WSAEINVAL && kWsaEmfile == WSAEMFILE &&
              kWsaEwouldblock == WSAEWOULDBLOCK && kWsaEnotsock == WSAENOTSOCK && kWsaEmsgsize == WSAEMSGSIZE &&
              kWsaEnoprotoopt == WSAENOPROTOOPT && kWsaEsocktnosupport == WSAESOCKTNOSUPPORT &&
              kWsaEafnosupport == WSAEAFNOSUPPORT && kWsaEaddrinuse == WSAEADDRINUSE &&
              kWsaEaddrnotavail == WSAEADDRNOTAVAIL && kWsaEnetunreach == WSAENETUNREACH &&
              kWsaEconnreset == WSAECONNRESET && kWsaEconnrefused == WSAECONNREFUSED &&
              kWsaEhostunreach == WSAEHOSTUNREACH && kWsaNotInitialised == WSANOTINITIALISED &&
              kWsaTypeNotFound == WSATYPE_NOT_FOUND && kWsaHostNotFound == WSAHOST_NOT_FOUND &&
              kWsaTryAgain == WSATRY_AGAIN && kWsaNoRecovery == WSANO_RECOVERY && kWsaNoData == WSANO_DATA,
              "error codes");

namespace {

// Start-ups not yet matched by a clean-up. It stays at zero or above, because WSACleanup refuses
// to lower it past zero.
std::atomic<LONG> g_active(0);
// Successful start-ups, a running total that clean-up does not lower; refused or forced failures
// are not counted.
std::atomic<LONG> g_startups(0);
std::atomic<LONG> g_cleanups(0);
// Zero lets WSAStartup run normally; another value is the error it must answer.
std::atomic<int> g_fail_startup(0);
// The datagram hook of the tests: a copy, set while no socket is in use.
LurPlatWsDatagramHook g_hook_copy;
// Points at g_hook_copy while a hook is installed and is null otherwise, so one load tells sendto,
// recvfrom and select which path to take.
std::atomic<const LurPlatWsDatagramHook *> g_hook(nullptr);

// Windows refuses socket and resolver calls before WSAStartup (and after the
// last WSACleanup); so does the stand-in, so that an unbalanced clean-up
// shows in the tests.
bool started()
{
    // Every successful WSAStartup needs its own WSACleanup: after two start-ups and one clean-up
    // the count is 1 and calls still work.
    if (g_active.load() > 0)
        return true;
    lurws_set_error(WSANOTINITIALISED);
    return false;
}

// Stores the code for WSAGetLastError and gives back SOCKET_ERROR, so an entry point with an int
// result can fail in one return statement.
int socket_error(int code)
{
    lurws_set_error(code);
    return SOCKET_ERROR;
}

// The per-thread records that gethostbyname and its kin hand out, as Windows
// keeps them per thread.
struct HostStore {
    hostent h;
    std::string name;
    std::vector<std::string> aliases;
    std::vector<char *> alias_ptrs;
    std::vector<std::vector<unsigned char>> addrs;
    std::vector<char *> addr_ptrs;
};

// Kept apart from HostStore, so a service lookup does not overwrite a host record the same thread
// still holds.
struct ServStore {
    servent s;
    std::string name;
    std::vector<std::string> aliases;
    std::vector<char *> alias_ptrs;
    std::string proto;
};

thread_local HostStore t_host;
thread_local ServStore t_serv;
// Exactly the longest text: four groups of three digits, three dots and the terminator make 16.
thread_local char t_ntoa[16];

// Copies a lookup result into this thread's store and builds the null-terminated pointer arrays
// that hostent needs. The next gethostbyname or gethostbyaddr on the same thread overwrites the
// record, so callers must copy what they want to keep.
hostent *fill_host(const HostResult &r)
{
    HostStore &st = t_host;
    st.name = r.name;
    // All strings have to be in place before their addresses are taken, since growing the vector
    // later could move them.
    st.aliases = r.aliases;
    st.alias_ptrs.clear();
    for (std::string &a : st.aliases)
        st.alias_ptrs.push_back(&a[0]);
    // Callers walk the list up to this null, so a host without aliases still gets an array of one
    // null entry.
    st.alias_ptrs.push_back(nullptr);
    st.addrs = r.addrs;
    st.addr_ptrs.clear();
    for (std::vector<unsigned char> &a : st.addrs)
        st.addr_ptrs.push_back(reinterpret_cast<char *>(a.data()));
    st.addr_ptrs.push_back(nullptr);
    st.h.h_name = &st.name[0];
    // The array address is taken after the last push_back, because an earlier one could have
    // reallocated the vector.
    st.h.h_aliases = st.alias_ptrs.data();
    st.h.h_addrtype = static_cast<short>(r.family);
    // One length serves the whole address list: 16 bytes each for IPv6, 4 for anything else. The
    // addresses in the result must all be of r.family.
    st.h.h_length = static_cast<short>(r.family == AF_INET6 ? 16 : 4);
    st.h.h_addr_list = st.addr_ptrs.data();
    return &st.h;
}

}  // namespace

// ---- start-up and errors --------------------------------------------------

LURWS_ENTRY(int, WSAStartup, (WORD version, LPWSADATA data))
{
    // Tested before anything else, so a forced failure leaves the caller's data and the counters
    // untouched.
    int forced = g_fail_startup.load();
    if (forced != 0) {
        lurws_set_error(forced);
        return forced;
    }
    if (data == nullptr)
        return WSAEFAULT;
    // The low byte is the major version and the high byte the minor: 0x0101 asks for 1.1 and
    // 0x0202 for 2.2.
    BYTE major = LOBYTE(version);
    BYTE minor = HIBYTE(version);
    memset(data, 0, sizeof(*data));
    // Filled in before the version check, so a caller refused with WSAVERNOTSUPPORTED can still
    // read the highest version on offer.
    data->wHighVersion = MAKEWORD(2, 2);
    if (major < 1)
        return WSAVERNOTSUPPORTED;
    // A request above 2.2 is lowered to 2.2 and others are echoed: 0x0302, which is 2.3, gives
    // 2.2, while 0x0101 stays 1.1. The caller should compare wVersion with what it asked for.
    data->wVersion = (major > 2 || (major == 2 && minor > 2)) ? MAKEWORD(2, 2) : version;
    strcpy(data->szDescription, "WinSock 2.0");
    strcpy(data->szSystemStatus, "Running");
    // The limits are reported to version 1 callers; for version 2 they stay at the zero left by
    // memset.
    if (major < 2) {
        data->iMaxSockets = 32767;
        data->iMaxUdpDg = 65467;
    }
    // Counted after the last possible failure, so a refused start-up needs no WSACleanup.
    ++g_active;
    ++g_startups;
    return 0;
}

LURWS_ENTRY(int, WSACleanup, (void))
{
    // A failed exchange reloads active, so the loop retries with the current count and stops at
    // zero. A plain decrement after a test could let two threads both take the last start-up and
    // drive the count to -1.
    LONG active = g_active.load();
    while (active > 0 && !g_active.compare_exchange_weak(active, active - 1)) {
    }
    // A surplus clean-up fails and does not enter g_cleanups, which keeps active equal to
    // start-ups minus clean-ups.
    if (active <= 0)
        return socket_error(WSANOTINITIALISED);
    ++g_cleanups;
    return 0;
}

LURWS_ENTRY(int, WSAGetLastError, (void))
{
    // Works without a start-up, so the WSANOTINITIALISED stored by started() can be read.
    return lurws_get_error();
}

// ---- byte order and IPv4 texts -------------------------------------------

LURWS_ENTRY(u_short, htons, (u_short v)) { return static_cast<u_short>((v >> 8) | (v << 8)); }
// Swapping two bytes undoes itself, so both directions share one expression: 0x1234 becomes 0x3412
// and back again.
LURWS_ENTRY(u_short, ntohs, (u_short v)) { return static_cast<u_short>((v >> 8) | (v << 8)); }
LURWS_ENTRY(u_long, htonl, (u_long v)) { return __builtin_bswap32(v); }
LURWS_ENTRY(u_long, ntohl, (u_long v)) { return __builtin_bswap32(v); }

LURWS_ENTRY(u_long, inet_addr, (const char *text))
{
    uint32_t a;
    if (!px_parse_ipv4(text, &a))
        return INADDR_NONE;
    return a;
}

LURWS_ENTRY(char *, inet_ntoa, (struct in_addr a))
{
    // The bytes lie in memory in network order, so reading them in sequence gives the groups from
    // left to right without a swap.
    const u_char *b = &a.S_un.S_un_b.s_b1;
    // The text is built in a per-thread buffer, so a second call on the thread overwrites the
    // first result; two calls in one print statement would show the same address.
    char *out = t_ntoa;
    for (int i = 0; i < 4; ++i) {
        unsigned v = b[i];
        if (v >= 100)
            *out++ = static_cast<char>('0' + v / 100);
        // Leading zeros are dropped but inner ones kept. 105 passes both tests and gives 1, 0, 5;
        // 42 skips the hundreds and gives 4, 2; 7 gives its last digit alone.
        if (v >= 10)
            *out++ = static_cast<char>('0' + v / 10 % 10);
        *out++ = static_cast<char>('0' + v % 10);
        *out++ = i < 3 ? '.' : '\0';
    }
    return t_ntoa;
}

// ---- sockets ---------------------------------------------------------------

LURWS_ENTRY(SOCKET, socket, (int af, int type, int protocol))
{
    if (!started())
        return INVALID_SOCKET;
    int64_t s = px_socket(af, type, protocol);
    // SOCKET is unsigned, so failure has to be tested on the signed result before the cast.
    return s < 0 ? INVALID_SOCKET : static_cast<SOCKET>(s);
}

LURWS_ENTRY(int, closesocket, (SOCKET s))
{
    if (!started())
        return SOCKET_ERROR;
    // The POSIX half has already stored the error code, so this and the similar wrappers below
    // just turn its result into 0 or SOCKET_ERROR.
    return px_close(static_cast<int64_t>(s)) == 0 ? 0 : SOCKET_ERROR;
}

LURWS_ENTRY(int, bind, (SOCKET s, const struct sockaddr *name, int namelen))
{
    if (!started())
        return SOCKET_ERROR;
    return px_bind(static_cast<int64_t>(s), name, namelen) == 0 ? 0 : SOCKET_ERROR;
}

LURWS_ENTRY(int, connect, (SOCKET s, const struct sockaddr *name, int namelen))
{
    if (!started())
        return SOCKET_ERROR;
    return px_connect(static_cast<int64_t>(s), name, namelen) == 0 ? 0 : SOCKET_ERROR;
}

LURWS_ENTRY(int, listen, (SOCKET s, int backlog))
{
    if (!started())
        return SOCKET_ERROR;
    return px_listen(static_cast<int64_t>(s), backlog) == 0 ? 0 : SOCKET_ERROR;
}

LURWS_ENTRY(SOCKET, accept, (SOCKET s, struct sockaddr *addr, int *addrlen))
{
    if (!started())
        return INVALID_SOCKET;
    // addrlen goes in as the size of the caller's buffer and is passed through as a pointer, so
    // the POSIX half can write the length back.
    int64_t r = px_accept(static_cast<int64_t>(s), addr, addrlen);
    return r < 0 ? INVALID_SOCKET : static_cast<SOCKET>(r);
}

LURWS_ENTRY(int, getsockname, (SOCKET s, struct sockaddr *name, int *namelen))
{
    if (!started())
        return SOCKET_ERROR;
    return px_getsockname(static_cast<int64_t>(s), name, namelen) == 0 ? 0 : SOCKET_ERROR;
}

LURWS_ENTRY(int, sendto, (SOCKET s, const char *buf, int len, int flags, const struct sockaddr *to, int tolen))
{
    if (!started())
        return SOCKET_ERROR;
    // Refused here because px_sendto takes a null address to mean a connected socket, which is the
    // job of send.
    if (to == nullptr)
        return socket_error(WSAEFAULT);
    // With a hook installed the datagram goes to it and no real socket is touched; the socket
    // handle and flags are not passed on, and the hook's result is returned as it is.
    if (const LurPlatWsDatagramHook *hook = g_hook.load())
        return hook->send(hook->context, buf, len, to, tolen);
    int r = px_sendto(static_cast<int64_t>(s), buf, len, flags, to, tolen);
    return r < 0 ? SOCKET_ERROR : r;
}

LURWS_ENTRY(int, send, (SOCKET s, const char *buf, int len, int flags))
{
    if (!started())
        return SOCKET_ERROR;
    // The null address selects the connected form of px_sendto. The datagram hook is not consulted
    // here.
    int r = px_sendto(static_cast<int64_t>(s), buf, len, flags, nullptr, 0);
    return r < 0 ? SOCKET_ERROR : r;
}

LURWS_ENTRY(int, recvfrom, (SOCKET s, char *buf, int len, int flags, struct sockaddr *from, int *fromlen))
{
    if (!started())
        return SOCKET_ERROR;
    if (const LurPlatWsDatagramHook *hook = g_hook.load()) {
        // The hook is given a place for the sender even when the caller wants none, so it need not
        // handle a null address.
        char scratch[128];
        int scratch_length = sizeof scratch;
        int n = hook->receive(hook->context, buf, len, from != nullptr ? from : reinterpret_cast<sockaddr *>(scratch),
                              from != nullptr ? fromlen : &scratch_length);
        // A negative answer from the hook means that nothing is waiting, which a non-blocking
        // socket reports as WSAEWOULDBLOCK.
        if (n < 0)
            return socket_error(WSAEWOULDBLOCK);
        // The hook may answer the full size of a datagram larger than the buffer. With len 100 and
        // an answer of 150 the call fails with WSAEMSGSIZE, as Windows does for a datagram that
        // did not fit.
        return n > len ? socket_error(WSAEMSGSIZE) : n;
    }
    int r = px_recvfrom(static_cast<int64_t>(s), buf, len, flags, from, fromlen);
    return r < 0 ? SOCKET_ERROR : r;
}

LURWS_ENTRY(int, recv, (SOCKET s, char *buf, int len, int flags))
{
    if (!started())
        return SOCKET_ERROR;
    int r = px_recvfrom(static_cast<int64_t>(s), buf, len, flags, nullptr, nullptr);
    return r < 0 ? SOCKET_ERROR : r;
}

LURWS_ENTRY(int, setsockopt, (SOCKET s, int level, int optname, const char *optval, int optlen))
{
    if (!started())
        return SOCKET_ERROR;
    return px_setsockopt(static_cast<int64_t>(s), level, optname, optval, optlen) == 0 ? 0 : SOCKET_ERROR;
}

LURWS_ENTRY(int, getsockopt, (SOCKET s, int level, int optname, char *optval, int *optlen))
{
    if (!started())
        return SOCKET_ERROR;
    return px_getsockopt(static_cast<int64_t>(s), level, optname, optval, optlen) == 0 ? 0 : SOCKET_ERROR;
}

LURWS_ENTRY(int, ioctlsocket, (SOCKET s, LONG cmd, u_long *argp))
{
    if (!started())
        return SOCKET_ERROR;
    if (argp == nullptr)
        return socket_error(WSAEFAULT);
    int r;
    // FIONBIO has its top bit set, so a signed cmd could compare unequal to the constant; both
    // sides are made unsigned first.
    if (static_cast<u_long>(cmd) == static_cast<u_long>(FIONBIO))
        r = px_set_nonblocking(static_cast<int64_t>(s), *argp != 0);
    else if (static_cast<u_long>(cmd) == static_cast<u_long>(FIONREAD))
        r = px_bytes_readable(static_cast<int64_t>(s), argp);
    else
        return socket_error(WSAEINVAL);
    return r == 0 ? 0 : SOCKET_ERROR;
}

LURWS_ENTRY(int, select, (int nfds, fd_set *readfds, fd_set *writefds, fd_set *exceptfds,
                          const struct timeval *timeout))
{
    (void)nfds;   // ignored, as on Windows
    if (!started())
        return SOCKET_ERROR;
    // With a hook the answer is immediate and the timeout is ignored. Reading depends on the
    // hook's pending count, every socket asked about for writing counts as ready, and exceptions
    // are cleared.
    if (const LurPlatWsDatagramHook *hook = g_hook.load()) {
        int ready = 0;
        if (readfds != nullptr) {
            if (hook->pending(hook->context) == 0)
                readfds->fd_count = 0;
            ready += static_cast<int>(readfds->fd_count);
        }
        if (writefds != nullptr)
            ready += static_cast<int>(writefds->fd_count);
        if (exceptfds != nullptr)
            exceptfds->fd_count = 0;
        return ready;
    }
    // Windows passes up to three lists of sockets, while the poll wants one entry per socket with
    // its wishes combined. Index k is 0 for read, 1 for write and 2 for except, in both loops
    // below.
    std::vector<PollItem> items;
    fd_set *sets[3] = {readfds, writefds, exceptfds};
    for (int k = 0; k < 3; ++k) {
        if (sets[k] == nullptr)
            continue;
        // The count comes from the caller, so it is capped at the array size to keep the loop
        // inside fd_array.
        u_int n = sets[k]->fd_count < FD_SETSIZE ? sets[k]->fd_count : FD_SETSIZE;
        for (u_int i = 0; i < n; ++i) {
            int64_t fd = static_cast<int64_t>(sets[k]->fd_array[i]);
            PollItem *item = nullptr;
            for (PollItem &p : items)
                if (p.socket == fd)
                    item = &p;
            // A socket in several sets gets one entry: 5 in both the read and write sets gives one
            // item with want_read and want_write. The pointer is used at once, since the next
            // push_back may move the items.
            if (item == nullptr) {
                items.push_back(PollItem{fd, false, false, false, false, false, false});
                item = &items.back();
            }
            (k == 0 ? item->want_read : k == 1 ? item->want_write : item->want_except) = true;
        }
    }
    // Without a timeout the value stays -1, which px_poll takes as waiting without limit.
    int64_t ms = -1;
    if (timeout != nullptr) {
        if (timeout->tv_sec < 0 || timeout->tv_usec < 0)
            return socket_error(WSAEINVAL);
        // Microseconds are rounded up, so a short wait does not turn into a busy poll: 1
        // microsecond gives 1 ms, 1 s and 500 microseconds give 1001 ms, and zero stays 0.
        ms = static_cast<int64_t>(timeout->tv_sec) * 1000 + (static_cast<int64_t>(timeout->tv_usec) + 999) / 1000;
    }
    int r = px_poll(items, ms);
    // On failure the sets are left as the caller passed them; they are rewritten after a
    // successful poll or a time-out.
    if (r < 0)
        return SOCKET_ERROR;
    for (int k = 0; k < 3; ++k) {
        if (sets[k] == nullptr)
            continue;
        u_int n = sets[k]->fd_count < FD_SETSIZE ? sets[k]->fd_count : FD_SETSIZE;
        // Ready sockets are moved to the front of the same array. kept cannot pass i, so no unread
        // entry is overwritten. If a set holds 5, 7 and 9 and 7 and 9 are ready, the array starts
        // 7, 9 and the count becomes 2.
        u_int kept = 0;
        for (u_int i = 0; i < n; ++i) {
            int64_t fd = static_cast<int64_t>(sets[k]->fd_array[i]);
            for (const PollItem &p : items) {
                if (p.socket != fd)
                    continue;
                bool ready = k == 0 ? p.read_ready : k == 1 ? p.write_ready : p.except_ready;
                if (ready)
                    sets[k]->fd_array[kept++] = sets[k]->fd_array[i];
                // Each socket has a single item, so the search ends at the first match whether it
                // was ready or not.
                break;
            }
        }
        sets[k]->fd_count = kept;
    }
    return r;
}

LURWS_ENTRY(int, __WSAFDIsSet, (SOCKET fd, fd_set *set))
{
    if (set == nullptr)
        return 0;
    // This is the test behind FD_ISSET. After select has cut a set down to its ready sockets,
    // being a member means being ready.
    u_int n = set->fd_count < FD_SETSIZE ? set->fd_count : FD_SETSIZE;
    for (u_int i = 0; i < n; ++i)
        if (set->fd_array[i] == fd)
            return 1;
    return 0;
}

// ---- names -----------------------------------------------------------------

LURWS_ENTRY(int, gethostname, (char *name, int namelen))
{
    if (!started())
        return SOCKET_ERROR;
    return px_gethostname(name, namelen) == 0 ? 0 : SOCKET_ERROR;
}

LURWS_ENTRY(struct hostent *, gethostbyname, (const char *name))
{
    if (!started())
        return nullptr;
    HostResult r;
    int code = px_gethostbyname(name, r);
    // The resolver functions return their code, so it is stored here and the caller sees null.
    if (code != 0) {
        lurws_set_error(code);
        return nullptr;
    }
    return fill_host(r);
}

LURWS_ENTRY(struct hostent *, gethostbyaddr, (const char *addr, int len, int type))
{
    if (!started())
        return nullptr;
    HostResult r;
    int code = px_gethostbyaddr(addr, len, type, r);
    if (code != 0) {
        lurws_set_error(code);
        return nullptr;
    }
    return fill_host(r);
}

LURWS_ENTRY(struct servent *, getservbyname, (const char *name, const char *proto))
{
    if (!started())
        return nullptr;
    ServResult r;
    int code = px_getservbyname(name, proto, r);
    if (code != 0) {
        lurws_set_error(code);
        return nullptr;
    }
    // As in fill_host, the strings are copied before any pointer to them is taken. The record
    // lasts until the next getservbyname on this thread.
    ServStore &st = t_serv;
    st.name = r.name;
    st.aliases = r.aliases;
    st.alias_ptrs.clear();
    for (std::string &a : st.aliases)
        st.alias_ptrs.push_back(&a[0]);
    st.alias_ptrs.push_back(nullptr);
    st.proto = r.proto;
    st.s.s_name = &st.name[0];
    st.s.s_aliases = st.alias_ptrs.data();
    st.s.s_proto = &st.proto[0];
    // The port is already in network order and the cast keeps its bits, though the short may look
    // negative: 443 is stored as 0xBB01, or -17663, and ntohs gives 443 back.
    st.s.s_port = static_cast<short>(r.port_network_order);
    return &st.s;
}

#ifndef LURWS_WSOCK32

// Each result is one heap block: the record, its socket address and its
// canonical name; freeaddrinfo frees the chain.
LURWS_ENTRY(int, getaddrinfo, (const char *node, const char *service, const ADDRINFOA *hints, PADDRINFOA *res))
{
    if (res == nullptr)
        return socket_error(WSAEINVAL);
    *res = nullptr;
    // The resolver calls return the error code itself rather than SOCKET_ERROR; started() has
    // stored it as well.
    if (!started())
        return WSANOTINITIALISED;
    std::vector<AddrResult> found;
    // Missing hints mean no flags, any family, any socket type and any protocol.
    int code = px_getaddrinfo(node, service, hints != nullptr ? hints->ai_flags : 0,
                              hints != nullptr ? hints->ai_family : AF_UNSPEC,
                              hints != nullptr ? hints->ai_socktype : 0, hints != nullptr ? hints->ai_protocol : 0,
                              found);
    if (code != 0) {
        lurws_set_error(code);
        return code;
    }
    ADDRINFOA *head = nullptr;
    // tail points at the link to fill next, first head and then the ai_next of the last record, so
    // the results keep the resolver's order without a special case for the first one.
    ADDRINFOA **tail = &head;
    for (const AddrResult &r : found) {
        // The extra byte holds the terminator: a name of 4 characters takes 5 bytes, and a result
        // without a name takes none.
        size_t name_len = r.has_canonname ? r.canonname.size() + 1 : 0;
        size_t size = sizeof(ADDRINFOA) + sizeof(SOCKADDR_STORAGE) + name_len;
        // Zeroed memory matters: it ends the chain with a null ai_next, leaves ai_canonname null
        // when there is no name, and clears the unused part of the address.
        ADDRINFOA *ai = static_cast<ADDRINFOA *>(calloc(1, size));
        if (ai == nullptr) {
            // The chain is not yet visible to the caller, so the records built so far are released
            // here and *res stays null.
            while (head != nullptr) {
                ADDRINFOA *next = head->ai_next;
                free(head);
                head = next;
            }
            lurws_set_error(WSA_NOT_ENOUGH_MEMORY);
            return WSA_NOT_ENOUGH_MEMORY;
        }
        // The address starts right after the record. It must fit in a SOCKADDR_STORAGE, because
        // the name is placed directly behind that space.
        unsigned char *addr = reinterpret_cast<unsigned char *>(ai + 1);
        memcpy(addr, r.addr.data(), r.addr.size());
        ai->ai_flags = hints != nullptr ? hints->ai_flags : 0;
        ai->ai_family = r.family;
        ai->ai_socktype = r.socktype;
        ai->ai_protocol = r.protocol;
        ai->ai_addrlen = r.addr.size();
        ai->ai_addr = reinterpret_cast<struct sockaddr *>(addr);
        if (r.has_canonname) {
            ai->ai_canonname = reinterpret_cast<char *>(addr + sizeof(SOCKADDR_STORAGE));
            memcpy(ai->ai_canonname, r.canonname.c_str(), name_len);
        }
        *tail = ai;
        tail = &ai->ai_next;
    }
    *res = head;
    return 0;
}

LURWS_ENTRY(void, freeaddrinfo, (PADDRINFOA ai))
{
    while (ai != nullptr) {
        // The link is read before the block is freed, because it lies inside that block. One free
        // per record also releases its address and name, so callers must not free those
        // separately. A null chain does nothing, and no start-up is needed.
        ADDRINFOA *next = ai->ai_next;
        free(ai);
        ai = next;
    }
}

LURWS_ENTRY(int, getnameinfo, (const SOCKADDR *sa, int salen, char *host, DWORD hostlen, char *serv,
                               DWORD servlen, int flags))
{
    if (!started())
        return WSANOTINITIALISED;
    // A null buffer is given length zero whatever the caller passed, so the POSIX half sees no
    // claimed space behind a null pointer.
    int code = px_getnameinfo(sa, salen, host, host != nullptr ? hostlen : 0, serv, serv != nullptr ? servlen : 0,
                              flags);
    if (code != 0)
        lurws_set_error(code);
    return code;
}

#endif  // LURWS_WSOCK32

// ---- test hooks ------------------------------------------------------------

extern "C" __attribute__((visibility("default"))) void lurplat_ws_counts(LONG *startups, LONG *cleanups,
                                                                           LONG *active)
{
    // A null pointer skips that count. The three are loaded one after another, so they may
    // disagree while another thread is starting up or cleaning up.
    if (startups != nullptr)
        *startups = g_startups.load();
    if (cleanups != nullptr)
        *cleanups = g_cleanups.load();
    if (active != nullptr)
        *active = g_active.load();
}

extern "C" __attribute__((visibility("default"))) void lurplat_ws_fail_startup(int wsa_error)
{
    // The setting stays in force for every later WSAStartup until it is set back to 0.
    g_fail_startup.store(wsa_error);
}

extern "C" __attribute__((visibility("default"))) void lurplat_ws_set_datagram_hook(const LurPlatWsDatagramHook *hook)
{
    // Null removes the hook, and later calls go to real sockets again.
    if (hook == nullptr) {
        g_hook.store(nullptr);
        return;
    }
    // The copy is finished before the pointer is published, so a thread that sees the pointer also
    // sees the whole record. The caller's structure may then go away, but what its context points
    // to must live as long as the hook is in use.
    g_hook_copy = *hook;
    g_hook.store(&g_hook_copy);
}

extern "C" __attribute__((visibility("default"))) BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    // Nothing needs setting up at load: the counters start as constants and the record stores are
    // made per thread. Answering FALSE on process attach would make the load fail.
    return TRUE;
}

// The POSIX half of the Winsock stand-in: BSD sockets and the C library's
// resolver, with Windows values and behaviours translated at this edge.
//
// Windows behaviours reproduced here because the product code relies on them:
// - IPv6 sockets are IPv6-only;
// - a datagram larger than the receive buffer fails with WSAEMSGSIZE;
// - an ICMP error for an earlier datagram (port unreachable) makes the next
//   receive fail with WSAECONNRESET: the kernel's error queue is enabled on
//   every datagram socket and read before each receive;
// - a send to the unspecified address (0.0.0.0, ::) or to port 0 fails with
//   WSAEADDRNOTAVAIL instead of reaching the local host;
// - IPv6 scope ids are printed as numbers;
// - IPX does not exist in current Linux kernels: IPX sockets fail with
//   WSAEAFNOSUPPORT.
#include "wsbridge.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/errqueue.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>
#include <arpa/inet.h>

namespace lurws {

namespace {

// Last error of the calling thread, so one thread's failure never overwrites another's. A
// successful call leaves the old value in place; the px_ functions that return a WSA code directly
// do not store that code here.
thread_local int t_error = 0;

// Bounds every retry after an interrupted system call.
const int kMaxInterruptRetries = 100;

// Stores the code and yields -1, so that a caller can record and report a failure in one return
// statement.
int fail(int code)
{
    t_error = code;
    return -1;
}

// Answers false when the query itself fails, for example on a closed descriptor. That failure also
// overwrites errno, so a caller that still needs errno must save it first.
bool is_datagram(int fd)
{
    int type = 0;
    socklen_t len = sizeof(type);
    return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) == 0 && type == SOCK_DGRAM;
}

// The datagram flag matters for ECONNREFUSED only. A value that is not listed becomes WSAEINVAL,
// so a caller always gets a nonzero code back.
int wsa_from_errno(int e, bool datagram)
{
    switch (e) {
    case EINTR: return kWsaEintr;
    case EBADF: return kWsaEnotsock;
    case EACCES:
    case EPERM: return kWsaEacces;
    case EFAULT: return kWsaEfault;
    case EINVAL: return kWsaEinval;
    case EMFILE:
    case ENFILE: return kWsaEmfile;
    case EAGAIN: return kWsaEwouldblock;
    // A non-blocking connect that has only been started gives EINPROGRESS on Linux, while Winsock
    // reports WSAEWOULDBLOCK for it.
    case EINPROGRESS: return kWsaEwouldblock;
    case EALREADY: return kWsaEalready;
    case ENOTSOCK: return kWsaEnotsock;
    case EDESTADDRREQ: return kWsaEdestaddrreq;
    case EMSGSIZE: return kWsaEmsgsize;
    case EPROTOTYPE: return kWsaEprototype;
    case ENOPROTOOPT: return kWsaEnoprotoopt;
    case EPROTONOSUPPORT: return kWsaEprotonosupport;
    case ESOCKTNOSUPPORT: return kWsaEsocktnosupport;
    case EOPNOTSUPP: return kWsaEopnotsupp;
    case EPFNOSUPPORT: return kWsaEpfnosupport;
    case EAFNOSUPPORT: return kWsaEafnosupport;
    case EADDRINUSE: return kWsaEaddrinuse;
    case EADDRNOTAVAIL: return kWsaEaddrnotavail;
    case ENETDOWN: return kWsaEnetdown;
    case ENETUNREACH: return kWsaEnetunreach;
    case ENETRESET: return kWsaEnetreset;
    case ECONNABORTED: return kWsaEconnaborted;
    case ECONNRESET: return kWsaEconnreset;
    case ENOBUFS:
    case ENOMEM: return kWsaEnobufs;
    case EISCONN: return kWsaEisconn;
    case ENOTCONN: return kWsaEnotconn;
    case ESHUTDOWN:
    case EPIPE: return kWsaEshutdown;
    case ETIMEDOUT: return kWsaEtimedout;
    // Windows reports an ICMP port unreachable on a datagram socket as a reset.
    case ECONNREFUSED: return datagram ? kWsaEconnreset : kWsaEconnrefused;
    case ENAMETOOLONG: return kWsaEnametoolong;
    case EHOSTDOWN: return kWsaEhostdown;
    case EHOSTUNREACH: return kWsaEhostunreach;
    default: return kWsaEinval;
    }
}

// Pass -1 when there is no socket to ask about; the error is then translated as for a non-datagram
// socket.
int fail_errno(int fd)
{
    // Saved before is_datagram runs, because its getsockopt call may replace errno.
    int e = errno;
    return fail(wsa_from_errno(e, fd >= 0 && is_datagram(fd)));
}

// Translates getaddrinfo and getnameinfo results, which are EAI codes and not errno values. Codes
// without a case of their own, such as EAI_SYSTEM, end as WSANO_RECOVERY.
int wsa_from_eai(int e)
{
    switch (e) {
    case EAI_AGAIN: return kWsaTryAgain;
    case EAI_BADFLAGS: return kWsaEinval;
    case EAI_FAIL: return kWsaNoRecovery;
    case EAI_FAMILY: return kWsaEafnosupport;
    case EAI_MEMORY: return kWsaNotEnoughMemory;
    case EAI_NONAME: return kWsaHostNotFound;
    case EAI_SERVICE: return kWsaTypeNotFound;
    case EAI_SOCKTYPE: return kWsaEsocktnosupport;
#ifdef EAI_NODATA
    // EAI_NODATA and EAI_ADDRFAMILY are extensions that the C library's headers may leave
    // undefined, hence the guards around both cases.
    case EAI_NODATA: return kWsaNoData;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY: return kWsaNoData;
#endif
    default: return kWsaNoRecovery;
    }
}

uint16_t read_family(const void *win_addr)
{
    // The bytes are copied because the caller's buffer need not be aligned for a 16-bit read. At
    // least two readable bytes are required.
    uint16_t family;
    memcpy(&family, win_addr, sizeof(family));
    return family;
}

// Windows socket-address bytes to a Linux socket address: only the family
// value differs between the two layouts.  0 or a WSA code.
int to_posix(const void *win_addr, int len, sockaddr_storage *out, socklen_t *out_len)
{
    if (win_addr == nullptr || len < 2)
        return kWsaEfault;
    // Clearing first means that whatever a short address does not supply, such as the IPv6 scope
    // id, reads as zero.
    memset(out, 0, sizeof(*out));
    switch (read_family(win_addr)) {
    case kWinAfInet:
        // A longer length is accepted and the surplus ignored; only a buffer too short for the
        // whole structure is refused.
        if (len < static_cast<int>(sizeof(sockaddr_in)))
            return kWsaEfault;
        memcpy(out, win_addr, sizeof(sockaddr_in));
        // Must follow the memcpy, which has just put the Windows family value in this field.
        out->ss_family = AF_INET;
        *out_len = sizeof(sockaddr_in);
        return 0;
    case kWinAfInet6: {
        // 24 bytes is the older layout without the scope id.
        if (len < 24)
            return kWsaEfault;
        // With len 24, n is 24 and the last four bytes, the scope id, stay zero from the memset;
        // with len 40, n is capped at 28. The reported length is the full structure in both cases.
        size_t n = len < static_cast<int>(sizeof(sockaddr_in6)) ? static_cast<size_t>(len) : sizeof(sockaddr_in6);
        memcpy(out, win_addr, n);
        out->ss_family = AF_INET6;
        *out_len = sizeof(sockaddr_in6);
        return 0;
    }
    default:
        return kWsaEafnosupport;
    }
}

// A Linux socket address to Windows bytes; 0 or a WSA code.
int to_windows(const sockaddr_storage &in, void *win_addr, int *len)
{
    size_t n;
    uint16_t family;
    if (in.ss_family == AF_INET) {
        n = sizeof(sockaddr_in);
        family = kWinAfInet;
    } else if (in.ss_family == AF_INET6) {
        n = sizeof(sockaddr_in6);
        family = kWinAfInet6;
    } else {
        return kWsaEafnosupport;
    }
    // On entry *len is the room in the caller's buffer, on success the size written. When the
    // address does not fit, neither the buffer nor *len is changed, and nothing is truncated.
    if (len == nullptr || *len < static_cast<int>(n))
        return kWsaEfault;
    memcpy(win_addr, &in, n);
    // Overwrites the Linux family value that the line above copied; the remaining bytes are the
    // same in both layouts.
    memcpy(win_addr, &family, sizeof(family));
    *len = static_cast<int>(n);
    return 0;
}

// Every family other than AF_INET is copied as an IPv6 address, so the caller must already have
// filtered out the rest, as px_getaddrinfo does. The copy into a zeroed sockaddr_storage gives
// to_windows the type it takes without reading past a smaller source.
std::vector<unsigned char> windows_bytes(const sockaddr *sa)
{
    sockaddr_storage ss;
    memset(&ss, 0, sizeof(ss));
    memcpy(&ss, sa, sa->sa_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6));
    unsigned char buf[sizeof(sockaddr_storage)];
    int len = sizeof(buf);
    if (to_windows(ss, buf, &len) != 0)
        return std::vector<unsigned char>();
    return std::vector<unsigned char>(buf, buf + len);
}

// Anything that is not AF_INET is read as IPv6, so the family must be known to be one of the two
// before the call.
bool is_unspecified(const sockaddr_storage &ss)
{
    if (ss.ss_family == AF_INET) {
        const sockaddr_in &a = reinterpret_cast<const sockaddr_in &>(ss);
        return a.sin_addr.s_addr == htonl(INADDR_ANY);
    }
    const sockaddr_in6 &a = reinterpret_cast<const sockaddr_in6 &>(ss);
    return IN6_IS_ADDR_UNSPECIFIED(&a.sin6_addr);
}

// The port stays in network byte order. Callers only compare it with 0, which is the same in
// either order. The same family precondition as for is_unspecified applies.
uint16_t port_of(const sockaddr_storage &ss)
{
    if (ss.ss_family == AF_INET)
        return reinterpret_cast<const sockaddr_in &>(ss).sin_port;
    return reinterpret_cast<const sockaddr_in6 &>(ss).sin6_port;
}

// Takes one ICMP error for an earlier datagram off the socket's error queue.
// True and the WSA code when one was queued; local errors are dropped.
bool take_icmp_error(int fd, int *code)
{
    // Each pass removes one queue entry, and the bound keeps a queue that is being refilled from
    // holding the caller here. On a false return *code is left untouched.
    for (int i = 0; i < 64; ++i) {
        // Receives the payload of the datagram that caused the error. It is not used, so
        // truncation to this size does no harm.
        char data[512];
        char control[512];
        sockaddr_storage from;
        iovec iov = {data, sizeof(data)};
        msghdr msg;
        memset(&msg, 0, sizeof(msg));
        msg.msg_name = &from;
        msg.msg_namelen = sizeof(from);
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof(control);
        // Normally fails because the queue is empty, which ends the search. It also changes errno,
        // so callers must have saved any value they still need.
        if (recvmsg(fd, &msg, MSG_ERRQUEUE | MSG_DONTWAIT) < 0)
            return false;
        for (cmsghdr *c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
            bool ip = (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_RECVERR) ||
                      (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_RECVERR);
            if (!ip)
                continue;
            // Copied out because control data is not guaranteed to be aligned for this structure.
            sock_extended_err ee;
            memcpy(&ee, CMSG_DATA(c), sizeof(ee));
            // Errors raised by the local stack carry a different origin and are passed over, so
            // only reports that came back from the network reach the caller.
            if (ee.ee_origin != SO_EE_ORIGIN_ICMP && ee.ee_origin != SO_EE_ORIGIN_ICMP6)
                continue;
            switch (ee.ee_errno) {
            case ECONNREFUSED: *code = kWsaEconnreset; return true;
            case EHOSTUNREACH: *code = kWsaEhostunreach; return true;
            case ENETUNREACH: *code = kWsaEnetunreach; return true;
            // Leaves only the switch. Other ICMP errors are thereby discarded, and the outer loop
            // goes on to the next queue entry.
            default: break;
            }
        }
    }
    return false;
}

// The result is -1 for every other family, the unspecified one included; px_getaddrinfo therefore
// handles that one before calling here.
int posix_family(int win_family)
{
    if (win_family == kWinAfInet)
        return AF_INET;
    if (win_family == kWinAfInet6)
        return AF_INET6;
    return -1;
}

// One socket option: its Linux level and name and how its value is carried.
enum OptKind { kOptInt, kOptTimeout, kOptRaw, kOptError };
// The kind decides the conversion: kOptInt is a 32-bit integer, kOptTimeout is milliseconds
// against a timeval, kOptRaw passes the bytes through unchanged, and kOptError is a read-only
// errno value that must be translated.
struct OptMap {
    int win_level, win_name;
    int level, name;
    OptKind kind;
};

// An option without a row here is refused by both px_setsockopt and px_getsockopt. Use kOptRaw for
// a new row only if the value has the same layout on both systems, since nothing converts it.
const OptMap kOptions[] = {
    {kWinSolSocket, kWinSoDebug, SOL_SOCKET, SO_DEBUG, kOptInt},
    {kWinSolSocket, kWinSoAcceptConn, SOL_SOCKET, SO_ACCEPTCONN, kOptInt},
    {kWinSolSocket, kWinSoReuseAddr, SOL_SOCKET, SO_REUSEADDR, kOptInt},
    {kWinSolSocket, kWinSoKeepAlive, SOL_SOCKET, SO_KEEPALIVE, kOptInt},
    {kWinSolSocket, kWinSoDontRoute, SOL_SOCKET, SO_DONTROUTE, kOptInt},
    {kWinSolSocket, kWinSoBroadcast, SOL_SOCKET, SO_BROADCAST, kOptInt},
    {kWinSolSocket, kWinSoSndBuf, SOL_SOCKET, SO_SNDBUF, kOptInt},
    {kWinSolSocket, kWinSoRcvBuf, SOL_SOCKET, SO_RCVBUF, kOptInt},
    {kWinSolSocket, kWinSoSndTimeo, SOL_SOCKET, SO_SNDTIMEO, kOptTimeout},
    {kWinSolSocket, kWinSoRcvTimeo, SOL_SOCKET, SO_RCVTIMEO, kOptTimeout},
    {kWinSolSocket, kWinSoError, SOL_SOCKET, SO_ERROR, kOptError},
    {kWinSolSocket, kWinSoType, SOL_SOCKET, SO_TYPE, kOptInt},
    {kWinIpprotoTcp, kWinTcpNoDelay, IPPROTO_TCP, TCP_NODELAY, kOptInt},
    {kWinIpprotoIp, kWinIpTos, IPPROTO_IP, IP_TOS, kOptInt},
    {kWinIpprotoIp, kWinIpTtl, IPPROTO_IP, IP_TTL, kOptInt},
    {kWinIpprotoIp, kWinIpMulticastIf, IPPROTO_IP, IP_MULTICAST_IF, kOptRaw},
    {kWinIpprotoIp, kWinIpMulticastTtl, IPPROTO_IP, IP_MULTICAST_TTL, kOptInt},
    {kWinIpprotoIp, kWinIpMulticastLoop, IPPROTO_IP, IP_MULTICAST_LOOP, kOptInt},
    {kWinIpprotoIp, kWinIpAddMembership, IPPROTO_IP, IP_ADD_MEMBERSHIP, kOptRaw},
    {kWinIpprotoIp, kWinIpDropMembership, IPPROTO_IP, IP_DROP_MEMBERSHIP, kOptRaw},
    {kWinIpprotoIpv6, kWinIpv6UnicastHops, IPPROTO_IPV6, IPV6_UNICAST_HOPS, kOptInt},
    {kWinIpprotoIpv6, kWinIpv6MulticastIf, IPPROTO_IPV6, IPV6_MULTICAST_IF, kOptInt},
    {kWinIpprotoIpv6, kWinIpv6MulticastHops, IPPROTO_IPV6, IPV6_MULTICAST_HOPS, kOptInt},
    {kWinIpprotoIpv6, kWinIpv6MulticastLoop, IPPROTO_IPV6, IPV6_MULTICAST_LOOP, kOptInt},
    {kWinIpprotoIpv6, kWinIpv6AddMembership, IPPROTO_IPV6, IPV6_ADD_MEMBERSHIP, kOptRaw},
    {kWinIpprotoIpv6, kWinIpv6DropMembership, IPPROTO_IPV6, IPV6_DROP_MEMBERSHIP, kOptRaw},
    {kWinIpprotoIpv6, kWinIpv6V6Only, IPPROTO_IPV6, IPV6_V6ONLY, kOptInt},
};

// A null result means the option is unsupported; callers turn it into WSAENOPROTOOPT.
const OptMap *find_option(int win_level, int win_name)
{
    for (const OptMap &o : kOptions)
        if (o.win_level == win_level && o.win_name == win_name)
            return &o;
    return nullptr;
}

}  // namespace

void lurws_set_error(int code) { t_error = code; }
// Reading does not reset the value, so it can be read repeatedly until another failure or
// lurws_set_error replaces it.
int lurws_get_error() { return t_error; }

int64_t px_socket(int win_family, int type, int protocol)
{
    int family = posix_family(win_family);
    if (family < 0)
        return fail(kWsaEafnosupport);
    // These three types have the same numbers on both systems and go through untranslated. The
    // exact comparison also keeps out a type value with Linux flag bits such as SOCK_NONBLOCK
    // mixed in.
    if (type != SOCK_STREAM && type != SOCK_DGRAM && type != SOCK_RAW)
        return fail(kWsaEsocktnosupport);
    // SOCK_CLOEXEC keeps the descriptor from being inherited by a program started with exec;
    // px_accept asks for the same.
    int fd = socket(family, type | SOCK_CLOEXEC, protocol);
    if (fd < 0)
        return fail_errno(-1);
    int one = 1;
    // This has to happen before the socket is bound, since Linux refuses the change afterwards.
    // Without it an IPv6 socket bound to :: could also take IPv4 traffic, depending on the system
    // setting.
    if (family == AF_INET6)
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof(one));
    // Without this option Linux keeps no error queue for the socket, and take_icmp_error would
    // find nothing to report. Stream and raw sockets are left as they are.
    if (type == SOCK_DGRAM) {
        if (family == AF_INET)
            setsockopt(fd, IPPROTO_IP, IP_RECVERR, &one, sizeof(one));
        else
            setsockopt(fd, IPPROTO_IPV6, IPV6_RECVERR, &one, sizeof(one));
    }
    return fd;
}

int px_close(int64_t s)
{
    // The call is not repeated after an interruption: Linux has already released the descriptor
    // number by then, and a second close could hit a descriptor just given to another thread.
    if (close(static_cast<int>(s)) != 0)
        return fail(kWsaEnotsock);
    return 0;
}

int px_bind(int64_t s, const void *win_addr, int len)
{
    sockaddr_storage ss;
    socklen_t sl;
    int code = to_posix(win_addr, len, &ss, &sl);
    if (code != 0)
        return fail(code);
    if (bind(static_cast<int>(s), reinterpret_cast<sockaddr *>(&ss), sl) != 0)
        return fail_errno(static_cast<int>(s));
    return 0;
}

int px_connect(int64_t s, const void *win_addr, int len)
{
    sockaddr_storage ss;
    socklen_t sl;
    int code = to_posix(win_addr, len, &ss, &sl);
    if (code != 0)
        return fail(code);
    int r = -1;
    // Repeating a blocking connect on a socket that is still connecting makes Linux go on waiting
    // for the same attempt. A non-blocking connect leaves the loop at once with EINPROGRESS, which
    // the caller sees as WSAEWOULDBLOCK.
    for (int i = 0; i < kMaxInterruptRetries; ++i) {
        r = connect(static_cast<int>(s), reinterpret_cast<sockaddr *>(&ss), sl);
        if (r == 0 || errno != EINTR)
            break;
    }
    if (r != 0)
        return fail_errno(static_cast<int>(s));
    return 0;
}

int px_listen(int64_t s, int backlog)
{
    if (listen(static_cast<int>(s), backlog) != 0)
        return fail_errno(static_cast<int>(s));
    return 0;
}

// The peer address is optional: with a null win_addr, len is not looked at.
int64_t px_accept(int64_t s, void *win_addr, int *len)
{
    sockaddr_storage ss;
    socklen_t sl = sizeof(ss);
    int fd = -1;
    for (int i = 0; i < kMaxInterruptRetries; ++i) {
        fd = accept4(static_cast<int>(s), reinterpret_cast<sockaddr *>(&ss), &sl, SOCK_CLOEXEC);
        if (fd >= 0 || errno != EINTR)
            break;
    }
    if (fd < 0)
        return fail_errno(static_cast<int>(s));
    if (win_addr != nullptr) {
        int code = to_windows(ss, win_addr, len);
        // The connection has already been taken off the listen queue. Since the caller receives
        // only an error and no descriptor, it must be closed here or it would leak.
        if (code != 0) {
            close(fd);
            return fail(code);
        }
    }
    return fd;
}

int px_getsockname(int64_t s, void *win_addr, int *len)
{
    if (win_addr == nullptr || len == nullptr)
        return fail(kWsaEfault);
    sockaddr_storage ss;
    socklen_t sl = sizeof(ss);
    if (getsockname(static_cast<int>(s), reinterpret_cast<sockaddr *>(&ss), &sl) != 0)
        return fail_errno(static_cast<int>(s));
    // Windows refuses to name a socket that was never bound.
    if ((ss.ss_family == AF_INET || ss.ss_family == AF_INET6) && port_of(ss) == 0 && is_unspecified(ss))
        return fail(kWsaEinval);
    int code = to_windows(ss, win_addr, len);
    if (code != 0)
        return fail(code);
    return 0;
}

int px_sendto(int64_t s, const void *buf, int len, int win_flags, const void *win_addr, int addr_len)
{
    int fd = static_cast<int>(s);
    // A null buffer is fine with length 0, which allows an empty datagram to be sent.
    if (len < 0 || (buf == nullptr && len > 0))
        return fail(kWsaEfault);
    // Without MSG_NOSIGNAL, writing to a stream whose peer has gone would raise SIGPIPE and by
    // default end the process. With it the call fails with EPIPE, reported as WSAESHUTDOWN.
    int flags = MSG_NOSIGNAL;
    if (win_flags & kWinMsgOob)
        flags |= MSG_OOB;
    if (win_flags & kWinMsgDontRoute)
        flags |= MSG_DONTROUTE;
    sockaddr_storage ss;
    // Stays 0 when no destination is given, so that sendmsg gets a null name with length 0 and
    // uses the connected peer.
    socklen_t sl = 0;
    if (win_addr != nullptr) {
        int code = to_posix(win_addr, addr_len, &ss, &sl);
        if (code != 0)
            return fail(code);
        // Linux would deliver these to the local host; Windows refuses them.
        if (is_unspecified(ss) || port_of(ss) == 0)
            return fail(kWsaEaddrnotavail);
    }
    iovec iov = {const_cast<void *>(buf), static_cast<size_t>(len)};
    msghdr msg;
    memset(&msg, 0, sizeof(msg));
    msg.msg_name = win_addr != nullptr ? &ss : nullptr;
    msg.msg_namelen = sl;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    ssize_t r = -1;
    // Looked up before the loop, because a getsockopt between sendmsg and the errno test could
    // overwrite errno.
    bool datagram = is_datagram(fd);
    // A failed send clears the error pending on the socket, so the next pass can go through. If
    // errors keep arriving for all the passes, the last one is returned; for a datagram socket
    // ECONNREFUSED then becomes WSAECONNRESET.
    for (int i = 0; i < kMaxInterruptRetries; ++i) {
        r = sendmsg(fd, &msg, flags);
        if (r >= 0)
            break;
        // A pending ICMP error belongs to the next receive, as on Windows; it
        // stays on the error queue, and the send is tried again.
        if (errno == EINTR || (datagram && errno == ECONNREFUSED))
            continue;
        break;
    }
    if (r < 0)
        return fail_errno(fd);
    return static_cast<int>(r);
}

// Order matters here: queued ICMP errors first, then the data, then the sender's address, and
// truncation last.
int px_recvfrom(int64_t s, void *buf, int len, int win_flags, void *win_addr, int *addr_len)
{
    int fd = static_cast<int>(s);
    if (len < 0 || (buf == nullptr && len > 0))
        return fail(kWsaEfault);
    if (win_addr != nullptr && addr_len == nullptr)
        return fail(kWsaEfault);
    bool datagram = is_datagram(fd);
    int code = 0;
    // A queued error wins over data that is already waiting; that data stays in the socket for the
    // next call. The error is consumed even when the caller only asked to peek.
    if (datagram && take_icmp_error(fd, &code))
        return fail(code);
    int flags = 0;
    if (win_flags & kWinMsgOob)
        flags |= MSG_OOB;
    if (win_flags & kWinMsgPeek)
        flags |= MSG_PEEK;
    sockaddr_storage from;
    memset(&from, 0, sizeof(from));
    iovec iov = {buf, static_cast<size_t>(len)};
    msghdr msg;
    memset(&msg, 0, sizeof(msg));
    msg.msg_name = &from;
    msg.msg_namelen = sizeof(from);
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    ssize_t r = -1;
    // An ICMP error can still arrive while this call is blocked. It then ends the wait with
    // ECONNREFUSED, which is handled below.
    for (int i = 0; i < kMaxInterruptRetries; ++i) {
        r = recvmsg(fd, &msg, flags);
        if (r >= 0 || errno != EINTR)
            break;
    }
    if (r < 0) {
        // Saved because take_icmp_error below makes its own recvmsg call, which changes errno.
        int e = errno;
        if (datagram && e == ECONNREFUSED) {
            // The error was reported through the socket; drop its queue entry.
            int ignored;
            // If the entry stayed queued, the next receive would report the same error a second
            // time.
            take_icmp_error(fd, &ignored);
        }
        return fail(wsa_from_errno(e, datagram));
    }
    // A connected stream supplies no sender address and leaves the name length at 0; the caller's
    // address buffer and length are then not touched.
    if (win_addr != nullptr && msg.msg_namelen > 0) {
        code = to_windows(from, win_addr, addr_len);
        if (code != 0)
            return fail(code);
    }
    // With len 100 and a datagram of 150 bytes, the first 100 bytes are in the buffer, the kernel
    // sets MSG_TRUNC, and the call fails. Testing this after the address conversion means the
    // caller still learns who sent it. The rest of a datagram read without peeking is gone.
    if (datagram && (msg.msg_flags & MSG_TRUNC))
        return fail(kWsaEmsgsize);
    return static_cast<int>(r);
}

int px_setsockopt(int64_t s, int win_level, int win_name, const void *value, int len)
{
    const OptMap *o = find_option(win_level, win_name);
    // The pending socket error can only be read, so an attempt to set it is refused like an
    // unknown option.
    if (o == nullptr || o->kind == kOptError)
        return fail(kWsaEnoprotoopt);
    if (value == nullptr || len <= 0)
        return fail(kWsaEfault);
    int fd = static_cast<int>(s);
    int r;
    if (o->kind == kOptInt) {
        int v = 0;
        // Winsock callers may pass a one-byte boolean: a single byte of 1 gives v = 1. Lengths 2
        // and 3 also use just the first byte, and beyond four bytes the surplus is ignored.
        if (len >= 4)
            memcpy(&v, value, 4);
        else
            v = *static_cast<const unsigned char *>(value);
        r = setsockopt(fd, o->level, o->name, &v, sizeof(v));
    } else if (o->kind == kOptTimeout) {
        if (len < 4)
            return fail(kWsaEfault);
        uint32_t ms;
        memcpy(&ms, value, 4);
        timeval tv;
        // 1500 ms becomes 1 second and 500000 microseconds. A value of 0 gives a zero timeval,
        // which means no timeout on both systems.
        tv.tv_sec = ms / 1000;
        tv.tv_usec = (ms % 1000) * 1000;
        r = setsockopt(fd, o->level, o->name, &tv, sizeof(tv));
    } else {
        r = setsockopt(fd, o->level, o->name, value, static_cast<socklen_t>(len));
    }
    if (r != 0)
        return fail_errno(fd);
    return 0;
}

int px_getsockopt(int64_t s, int win_level, int win_name, void *value, int *len)
{
    const OptMap *o = find_option(win_level, win_name);
    if (o == nullptr)
        return fail(kWsaEnoprotoopt);
    if (value == nullptr || len == nullptr)
        return fail(kWsaEfault);
    int fd = static_cast<int>(s);
    if (o->kind == kOptRaw) {
        // For raw options *len is the room on entry and the size the kernel wrote on return. The
        // four-byte minimum further down applies to the converted kinds only.
        socklen_t sl = static_cast<socklen_t>(*len);
        if (getsockopt(fd, o->level, o->name, value, &sl) != 0)
            return fail_errno(fd);
        *len = static_cast<int>(sl);
        return 0;
    }
    if (*len < 4)
        return fail(kWsaEfault);
    int32_t out;
    if (o->kind == kOptTimeout) {
        timeval tv;
        socklen_t sl = sizeof(tv);
        if (getsockopt(fd, o->level, o->name, &tv, &sl) != 0)
            return fail_errno(fd);
        // The reverse of the conversion in px_setsockopt: 2 seconds and 500000 microseconds give
        // 2500. Fractions of a millisecond are cut off.
        out = static_cast<int32_t>(tv.tv_sec * 1000 + tv.tv_usec / 1000);
    } else {
        int v = 0;
        socklen_t sl = sizeof(v);
        if (getsockopt(fd, o->level, o->name, &v, &sl) != 0)
            return fail_errno(fd);
        // SO_ERROR delivers a Linux errno, which would be meaningless to a caller expecting a WSA
        // code. Zero must stay zero, as it means no error, whereas wsa_from_errno would turn it
        // into WSAEINVAL. Reading also clears the error in the kernel.
        out = o->kind == kOptError && v != 0 ? wsa_from_errno(v, is_datagram(fd)) : v;
    }
    memcpy(value, &out, 4);
    *len = 4;
    return 0;
}

int px_set_nonblocking(int64_t s, bool on)
{
    int fd = static_cast<int>(s);
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0)
        return fail(kWsaEnotsock);
    // Only the one bit is changed, so the other status flags read above survive.
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (fcntl(fd, F_SETFL, flags) != 0)
        return fail_errno(fd);
    return 0;
}

int px_bytes_readable(int64_t s, uint32_t *count)
{
    // For a stream this is the number of bytes queued; for a datagram socket Linux gives the size
    // of the next datagram.
    int n = 0;
    if (ioctl(static_cast<int>(s), FIONREAD, &n) != 0)
        return fail_errno(static_cast<int>(s));
    *count = static_cast<uint32_t>(n);
    return 0;
}

// A negative timeout waits without limit and 0 only checks. The ready flags are meaningful only
// when the result is not -1: a failed poll leaves them unset, and an invalid descriptor stops the
// loop part way.
int px_poll(std::vector<PollItem> &items, int64_t timeout_ms)
{
    if (items.empty())
        return fail(kWsaEinval);
    std::vector<pollfd> fds(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        fds[i].fd = static_cast<int>(items[i].socket);
        fds[i].events = static_cast<short>((items[i].want_read ? POLLIN : 0) |
                                           (items[i].want_write ? POLLOUT : 0) |
                                           (items[i].want_except ? POLLPRI : 0));
        fds[i].revents = 0;
    }
    // The monotonic clock is not affected by changes to the system time. Measuring from one fixed
    // start keeps interrupted waits from adding up to more than the requested timeout.
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    int r = -1;
    for (int attempt = 0; attempt < kMaxInterruptRetries; ++attempt) {
        int wait = -1;
        if (timeout_ms >= 0) {
            timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            // The nanosecond part may be negative, and the sum still comes out right: from 10.9 s
            // to 12.1 s it is 2 * 1000 - 800 = 1200 ms.
            int64_t spent = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
            int64_t left = timeout_ms - spent;
            // poll takes an int, so a longer remainder is capped at 0x7fffffff ms, about 24.8
            // days. Once the time is used up the wait is 0, never negative, because a negative
            // value would make poll wait for ever.
            wait = left > 0 ? static_cast<int>(left > 0x7fffffff ? 0x7fffffff : left) : 0;
        }
        r = poll(fds.data(), fds.size(), wait);
        if (r >= 0 || errno != EINTR)
            break;
    }
    if (r < 0)
        return fail_errno(-1);
    int count = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        short ev = fds[i].revents;
        // One descriptor that is not open fails the whole call, even if other sockets are ready.
        if (ev & POLLNVAL)
            return fail(kWsaEnotsock);
        // An error (such as a queued ICMP error) makes a socket readable, so
        // that the receive reports it.
        items[i].read_ready = items[i].want_read && (ev & (POLLIN | POLLERR | POLLHUP));
        // Errors and hang-ups also count as writable, so a caller waiting to write is woken and
        // meets the error in its next call.
        items[i].write_ready = items[i].want_write && (ev & (POLLOUT | POLLERR | POLLHUP));
        items[i].except_ready = items[i].want_except && (ev & POLLPRI);
        // Counts ready conditions and not sockets: one that is both readable and writable adds 2.
        count += items[i].read_ready + items[i].write_ready + items[i].except_ready;
    }
    return count;
}

int px_gethostname(char *name, int len)
{
    utsname u;
    if (name == nullptr || uname(&u) != 0)
        return fail(kWsaEfault);
    size_t n = strlen(u.nodename);
    // The terminator is included, so a four-letter name needs len of at least 5. A name that does
    // not fit is refused, not shortened.
    if (len <= 0 || n + 1 > static_cast<size_t>(len))
        return fail(kWsaEfault);
    memcpy(name, u.nodename, n + 1);
    return 0;
}

int px_getaddrinfo(const char *node, const char *service, int win_flags, int win_family, int socktype,
                   int protocol, std::vector<AddrResult> &out)
{
    // Cleared before any check, so on failure the caller never sees results from an earlier call.
    out.clear();
    const int known = kWinAiPassive | kWinAiCanonName | kWinAiNumericHost | kWinAiNumericServ | kWinAiAll |
                      kWinAiAddrConfig | kWinAiV4Mapped;
    // An unknown bit is an error and is not silently dropped. A newly supported flag therefore
    // needs both an entry in this mask and a translation line below.
    if (win_flags & ~known)
        return kWsaEinval;
    if (node == nullptr && service == nullptr)
        return kWsaHostNotFound;
    addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    if (win_flags & kWinAiPassive) hints.ai_flags |= AI_PASSIVE;
    if (win_flags & kWinAiCanonName) hints.ai_flags |= AI_CANONNAME;
    if (win_flags & kWinAiNumericHost) hints.ai_flags |= AI_NUMERICHOST;
    if (win_flags & kWinAiNumericServ) hints.ai_flags |= AI_NUMERICSERV;
    if (win_flags & kWinAiAll) hints.ai_flags |= AI_ALL;
    if (win_flags & kWinAiAddrConfig) hints.ai_flags |= AI_ADDRCONFIG;
    if (win_flags & kWinAiV4Mapped) hints.ai_flags |= AI_V4MAPPED;
    // The unspecified family is tested separately because posix_family would answer -1 for it.
    if (win_family == kWinAfUnspec)
        hints.ai_family = AF_UNSPEC;
    else if ((hints.ai_family = posix_family(win_family)) < 0)
        return kWsaEafnosupport;
    hints.ai_socktype = socktype;
    hints.ai_protocol = protocol;
    addrinfo *res = nullptr;
    int e = getaddrinfo(node, service, &hints, &res);
    if (e != 0)
        return wsa_from_eai(e);
    // The resolver puts the canonical name on the first entry only, and the result follows the
    // same rule.
    bool first = true;
    for (addrinfo *ai = res; ai != nullptr; ai = ai->ai_next) {
        // windows_bytes can handle only these two families, so others must be skipped before it is
        // called.
        if (ai->ai_family != AF_INET && ai->ai_family != AF_INET6)
            continue;
        AddrResult r;
        r.family = ai->ai_family == AF_INET ? kWinAfInet : kWinAfInet6;
        r.socktype = ai->ai_socktype;
        r.protocol = ai->ai_protocol;
        r.addr = windows_bytes(ai->ai_addr);
        r.has_canonname = first && ai->ai_canonname != nullptr;
        if (r.has_canonname)
            r.canonname = ai->ai_canonname;
        first = false;
        out.push_back(r);
    }
    freeaddrinfo(res);
    // The resolver may succeed and still leave nothing after the family filter; that is reported
    // as missing data and not as an empty success.
    return out.empty() ? kWsaNoData : 0;
}

int px_getnameinfo(const void *win_addr, int len, char *host, size_t host_len, char *serv, size_t serv_len,
                   int win_flags)
{
    sockaddr_storage ss;
    socklen_t sl;
    if (win_addr == nullptr)
        return kWsaEfault;
    uint16_t family = read_family(win_addr);
    if (family != kWinAfInet && family != kWinAfInet6)
        return kWsaEafnosupport;
    int code = to_posix(win_addr, len, &ss, &sl);
    if (code != 0)
        return code;
    // At least one of the two outputs must have room, otherwise there is nothing to look up.
    if ((host == nullptr || host_len == 0) && (serv == nullptr || serv_len == 0))
        return kWsaHostNotFound;
    int flags = 0;
    if (win_flags & kWinNiNoFqdn) flags |= NI_NOFQDN;
    if (win_flags & kWinNiNumericHost) flags |= NI_NUMERICHOST;
    if (win_flags & kWinNiNameReqd) flags |= NI_NAMEREQD;
    if (win_flags & kWinNiNumericServ) flags |= NI_NUMERICSERV;
    if (win_flags & kWinNiDgram) flags |= NI_DGRAM;
    // Windows prints a scope id as its number, never as an interface name:
    // the address is printed without it and the number appended.
    uint32_t scope = 0;
    if (ss.ss_family == AF_INET6) {
        sockaddr_in6 *sin6 = reinterpret_cast<sockaddr_in6 *>(&ss);
        // Kept before clearing, since getnameinfo would otherwise print the scope itself, possibly
        // as an interface name.
        scope = sin6->sin6_scope_id;
        sin6->sin6_scope_id = 0;
    }
    int e = getnameinfo(reinterpret_cast<sockaddr *>(&ss), sl, host_len > 0 ? host : nullptr,
                        static_cast<socklen_t>(host_len), serv_len > 0 ? serv : nullptr,
                        static_cast<socklen_t>(serv_len), flags);
    // EAI_OVERFLOW means that a caller's buffer was too small, which wsa_from_eai would report as
    // WSANO_RECOVERY.
    if (e != 0)
        return e == EAI_OVERFLOW ? kWsaEfault : wsa_from_eai(e);
    in6_addr numeric;
    // The lookup may have returned a host name, which must not get a suffix. Only text that parses
    // as an IPv6 address does: fe80::1 with scope 3 becomes fe80::1%3.
    if (scope != 0 && host_len > 0 && inet_pton(AF_INET6, host, &numeric) == 1) {
        size_t used = strlen(host);
        int n = snprintf(host + used, host_len - used, "%%%u", scope);
        // snprintf returns the length it wanted to write, so a result equal to the room means the
        // terminator did not fit. With host_len 10 and 7 characters used, the room is 3: %3 fits,
        // %12 fails.
        if (n < 0 || static_cast<size_t>(n) >= host_len - used)
            return kWsaEfault;
    }
    return 0;
}

int px_gethostbyname(const char *name, HostResult &out)
{
    char local[256];
    // A null name asks for the local host, so its own name is looked up instead.
    if (name == nullptr) {
        if (px_gethostname(local, sizeof(local)) != 0)
            return kWsaNoRecovery;
        name = local;
    }
    addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    // Without a fixed socket type the resolver would list each address once for every type. The
    // type chosen has no effect on the addresses themselves.
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo *res = nullptr;
    int e = getaddrinfo(name, nullptr, &hints, &res);
    if (e != 0)
        return wsa_from_eai(e);
    // The output is written only from here on, so a failed lookup leaves it as it was.
    out.name = res->ai_canonname != nullptr ? res->ai_canonname : name;
    out.aliases.clear();
    out.family = kWinAfInet;
    out.addrs.clear();
    for (addrinfo *ai = res; ai != nullptr; ai = ai->ai_next) {
        const sockaddr_in *sin = reinterpret_cast<const sockaddr_in *>(ai->ai_addr);
        const unsigned char *b = reinterpret_cast<const unsigned char *>(&sin->sin_addr);
        std::vector<unsigned char> a(b, b + 4);
        bool seen = false;
        // Drops repeated addresses with a linear search, which keeps the order the resolver chose.
        for (const std::vector<unsigned char> &x : out.addrs)
            seen = seen || x == a;
        if (!seen)
            out.addrs.push_back(a);
    }
    freeaddrinfo(res);
    return 0;
}

int px_gethostbyaddr(const void *addr, int len, int win_family, HostResult &out)
{
    if (addr == nullptr)
        return kWsaEfault;
    sockaddr_storage ss;
    memset(&ss, 0, sizeof(ss));
    socklen_t sl;
    // A longer length is accepted, but only the first 4 or 16 bytes count. A length that is too
    // short and an unsupported family both end in WSAEFAULT.
    if (win_family == kWinAfInet && len >= 4) {
        sockaddr_in *sin = reinterpret_cast<sockaddr_in *>(&ss);
        sin->sin_family = AF_INET;
        memcpy(&sin->sin_addr, addr, 4);
        sl = sizeof(*sin);
    } else if (win_family == kWinAfInet6 && len >= 16) {
        sockaddr_in6 *sin6 = reinterpret_cast<sockaddr_in6 *>(&ss);
        sin6->sin6_family = AF_INET6;
        memcpy(&sin6->sin6_addr, addr, 16);
        sl = sizeof(*sin6);
    } else {
        return kWsaEfault;
    }
    char host[NI_MAXHOST];
    // NI_NAMEREQD makes an address without a name fail; otherwise the resolver would hand back the
    // numeric text as if it were the host's name.
    int e = getnameinfo(reinterpret_cast<sockaddr *>(&ss), sl, host, sizeof(host), nullptr, 0, NI_NAMEREQD);
    if (e != 0)
        return wsa_from_eai(e);
    out.name = host;
    out.aliases.clear();
    out.family = win_family;
    const unsigned char *b = static_cast<const unsigned char *>(addr);
    // The list holds just the address that was asked about, in the caller's byte order.
    out.addrs.assign(1, std::vector<unsigned char>(b, b + (win_family == kWinAfInet ? 4 : 16)));
    return 0;
}

int px_getservbyname(const char *name, const char *proto, ServResult &out)
{
    if (name == nullptr)
        return kWsaEfault;
    servent se;
    servent *result = nullptr;
    // Backs the strings and the alias list that se points to, so they must be copied into the
    // result before this function returns.
    char buf[4096];
    // The reentrant call returns 0 even when nothing matches and shows that only by a null result,
    // so both have to be tested. A null proto matches any protocol.
    if (getservbyname_r(name, proto, &se, buf, sizeof(buf), &result) != 0 || result == nullptr)
        return kWsaNoData;
    out.name = se.s_name;
    out.aliases.clear();
    for (char **a = se.s_aliases; a != nullptr && *a != nullptr; ++a)
        out.aliases.push_back(*a);
    out.proto = se.s_proto;
    // s_port already holds the port in network order inside an int; it is narrowed but not
    // swapped.
    out.port_network_order = static_cast<uint16_t>(se.s_port);
    return 0;
}

bool px_parse_ipv4(const char *text, uint32_t *network_order)
{
    in_addr a;
    if (text == nullptr || inet_aton(text, &a) == 0)
        return false;
    *network_order = a.s_addr;
    return true;
}

}  // namespace lurws

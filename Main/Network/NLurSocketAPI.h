// NLurSocketAPI: the run-time binding of Winsock ("ws2_32.dll", or else
// "wsock32.dll").  Every other part of zeltrak5 calls Winsock only through
// these process-wide function pointers, which are null until bound.
//
// A missing required entry point fails the binding; the three optional ones
// (getaddrinfo, getnameinfo, freeaddrinfo) only decide has_addrinfo, and with
// it the socket utility's variant.  Starts and clean-ups come in pairs, per
// operation and per socket: a clean-up follows only a start that succeeded.
#pragma once
#include <winsock2.h>
#include <ws2tcpip.h>
#include "ELurStatus.h"

namespace NLurSocketAPI {

typedef int(WSAAPI *PFN_WSAStartup)(WORD version, LPWSADATA data);
typedef int(WSAAPI *PFN_WSACleanup)(void);
typedef int(WSAAPI *PFN_WSAGetLastError)(void);
typedef SOCKET(WSAAPI *PFN_socket)(int af, int type, int protocol);
typedef int(WSAAPI *PFN_bind)(SOCKET s, const struct sockaddr *name, int namelen);
typedef u_short(WSAAPI *PFN_htons)(u_short value);
typedef u_short(WSAAPI *PFN_ntohs)(u_short value);
typedef int(WSAAPI *PFN_getsockname)(SOCKET s, struct sockaddr *name, int *namelen);
typedef int(WSAAPI *PFN_gethostname)(char *name, int namelen);
typedef struct hostent *(WSAAPI *PFN_gethostbyname)(const char *name);
typedef int(WSAAPI *PFN_getsockopt)(SOCKET s, int level, int optname, char *optval, int *optlen);
typedef int(WSAAPI *PFN_setsockopt)(SOCKET s, int level, int optname, const char *optval, int optlen);
typedef u_long(WSAAPI *PFN_inet_addr)(const char *text);
typedef char *(WSAAPI *PFN_inet_ntoa)(struct in_addr address);
typedef int(WSAAPI *PFN_sendto)(SOCKET s, const char *buf, int len, int flags, const struct sockaddr *to,
                                int tolen);
typedef int(WSAAPI *PFN_recvfrom)(SOCKET s, char *buf, int len, int flags, struct sockaddr *from, int *fromlen);
typedef int(WSAAPI *PFN_select)(int nfds, fd_set *readfds, fd_set *writefds, fd_set *exceptfds,
                                const struct timeval *timeout);
typedef int(WSAAPI *PFN_closesocket)(SOCKET s);
typedef struct hostent *(WSAAPI *PFN_gethostbyaddr)(const char *addr, int len, int type);
typedef struct servent *(WSAAPI *PFN_getservbyname)(const char *name, const char *proto);
typedef u_long(WSAAPI *PFN_htonl)(u_long value);
typedef u_long(WSAAPI *PFN_ntohl)(u_long value);
typedef int(WSAAPI *PFN_connect)(SOCKET s, const struct sockaddr *name, int namelen);
typedef int(WSAAPI *PFN_listen)(SOCKET s, int backlog);
typedef int(WSAAPI *PFN_ioctlsocket)(SOCKET s, LONG cmd, u_long *argp);
typedef int(WSAAPI *PFN_recv)(SOCKET s, char *buf, int len, int flags);
typedef int(WSAAPI *PFN_send)(SOCKET s, const char *buf, int len, int flags);
typedef SOCKET(WSAAPI *PFN_accept)(SOCKET s, struct sockaddr *addr, int *addrlen);
typedef int(WSAAPI *PFN___WSAFDIsSet)(SOCKET fd, fd_set *set);
typedef int(WSAAPI *PFN_getaddrinfo)(const char *node, const char *service, const struct addrinfo *hints,
                                     struct addrinfo **result);
typedef int(WSAAPI *PFN_getnameinfo)(const struct sockaddr *addr, int addrlen, char *host, DWORD hostlen,
                                     char *serv, DWORD servlen, int flags);
typedef void(WSAAPI *PFN_freeaddrinfo)(struct addrinfo *info);

// Required, in binding order.
extern PFN_WSAStartup p_WSAStartup;
extern PFN_WSACleanup p_WSACleanup;
extern PFN_WSAGetLastError p_WSAGetLastError;
extern PFN_socket p_socket;
extern PFN_bind p_bind;
extern PFN_htons p_htons;
extern PFN_ntohs p_ntohs;
extern PFN_getsockname p_getsockname;
extern PFN_gethostname p_gethostname;
extern PFN_gethostbyname p_gethostbyname;
extern PFN_getsockopt p_getsockopt;
extern PFN_setsockopt p_setsockopt;
extern PFN_inet_addr p_inet_addr;
extern PFN_inet_ntoa p_inet_ntoa;
extern PFN_sendto p_sendto;
extern PFN_recvfrom p_recvfrom;
extern PFN_select p_select;
extern PFN_closesocket p_closesocket;
extern PFN_gethostbyaddr p_gethostbyaddr;
extern PFN_getservbyname p_getservbyname;
extern PFN_htonl p_htonl;
extern PFN_ntohl p_ntohl;
extern PFN_connect p_connect;
extern PFN_listen p_listen;
extern PFN_ioctlsocket p_ioctlsocket;
extern PFN_recv p_recv;
extern PFN_send p_send;
extern PFN_accept p_accept;
extern PFN___WSAFDIsSet p___WSAFDIsSet;
// Optional.
extern PFN_getaddrinfo p_getaddrinfo;
extern PFN_getnameinfo p_getnameinfo;
extern PFN_freeaddrinfo p_freeaddrinfo;

// Binds Winsock once: kLurOk, kLurNoSystemLibrary when neither library
// loads, or the status of set_api (the module is then freed again).
ELurStatus load();
// Fills the variables from a loaded module: kLurOk or kLurFailed.  On
// failure every variable is null again.
ELurStatus set_api(HMODULE module);
// Binds as load does; the address-information flag, false when binding fails.
bool has_addrinfo();
// Bind, then WSAStartup(1.1) or WSAStartup(2.2): kLurOk, the binding's
// failure, or kLurFailed (with its log line) when WSAStartup fails.
ELurStatus startup_1_1();
ELurStatus startup_2_2();
// WSACleanup when Winsock is bound; nothing otherwise.
void cleanup();
bool is_loaded();

}  // namespace NLurSocketAPI

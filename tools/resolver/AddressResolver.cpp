/*
 * Turns a port name, host name or address text into an address text in the caller's buffer and a
 * result code. The two lookup exports differ just in the name they log: both go through
 * answer_call, which runs resolve, checks that the answer fits, copies it out and logs the
 * outcome. Inside resolve the sources are tried from cheapest to dearest, ending with a
 * getaddrinfo query through a Winsock loaded for that one query. No state is kept between calls:
 * the environment, the port table and the log file are opened afresh each time.
 */
#include "AddressResolver.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "ResolverRules.h"

namespace {

typedef int(WSAAPI *PFN_WSAStartup)(WORD version, LPWSADATA data);
typedef int(WSAAPI *PFN_WSACleanup)(void);
typedef int(WSAAPI *PFN_getaddrinfo)(const char *node, const char *service, const struct addrinfo *hints,
                                     struct addrinfo **result);
typedef int(WSAAPI *PFN_getnameinfo)(const struct sockaddr *addr, int addrlen, char *host, DWORD hostlen,
                                     char *serv, DWORD servlen, int flags);
typedef void(WSAAPI *PFN_freeaddrinfo)(struct addrinfo *info);

// A null text means a call without arguments, and just its name is written. The file is opened and
// closed on each call, so a finished line can be read while the host is still running.
void log_call(const char *call, const char *text, int32_t result, const std::string &answer)
{
    const char *file = getenv("LUR_RESOLVER_LOG");
    if (file == nullptr || *file == '\0')
        return;
    // Binary, so that every line ends in "\n" alone on both builds.
    FILE *log = fopen(file, "ab");
    if (log == nullptr)
        return;
    if (text == nullptr)
        fprintf(log, "%s\n", call);
    else
        fprintf(log, "%s %s -> %d %s\n", call, text, static_cast<int>(result), answer.c_str());
    fclose(log);
}

// The platform's name resolution, bound at run time as the libraries of the
// system bind Winsock: IPv4 answers are preferred over IPv6 ones.
bool resolve_host_name(const char *name, std::string &address)
{
    HMODULE winsock = LoadLibraryA("ws2_32.dll");
    if (winsock == nullptr)
        return false;
    // The five entry points are checked together below, so one missing export leaves the name
    // unresolved.
    auto start = reinterpret_cast<PFN_WSAStartup>(reinterpret_cast<void *>(GetProcAddress(winsock, "WSAStartup")));
    auto cleanup = reinterpret_cast<PFN_WSACleanup>(reinterpret_cast<void *>(GetProcAddress(winsock, "WSACleanup")));
    auto lookup = reinterpret_cast<PFN_getaddrinfo>(reinterpret_cast<void *>(GetProcAddress(winsock, "getaddrinfo")));
    auto numeric =
        reinterpret_cast<PFN_getnameinfo>(reinterpret_cast<void *>(GetProcAddress(winsock, "getnameinfo")));
    auto release =
        reinterpret_cast<PFN_freeaddrinfo>(reinterpret_cast<void *>(GetProcAddress(winsock, "freeaddrinfo")));
    bool resolved = false;
    WSADATA data;
    // start comes last in the condition, so WSAStartup runs after all five pointers are known to
    // be there, and cleanup in the body pairs with a start that succeeded.
    if (start != nullptr && cleanup != nullptr && lookup != nullptr && numeric != nullptr && release != nullptr &&
        start(MAKEWORD(2, 2), &data) == 0) {
        struct addrinfo hints;
        memset(&hints, 0, sizeof hints);
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_DGRAM;
        struct addrinfo *answers = nullptr;
        if (lookup(name, nullptr, &hints, &answers) == 0) {
            // The whole list is walked once per family, so the order of the answers does not
            // matter: for an IPv6 entry followed by an IPv4 one, the IPv4 text is taken.
            for (int family : {AF_INET, AF_INET6}) {
                for (struct addrinfo *a = answers; a != nullptr && !resolved; a = a->ai_next) {
                    char text[NI_MAXHOST];
                    // An address whose text has 48 or more characters is passed over and the walk
                    // goes on, as the terminating zero needs the last byte.
                    if (a->ai_family == family &&
                        numeric(a->ai_addr, static_cast<int>(a->ai_addrlen), text, sizeof text, nullptr, 0,
                                NI_NUMERICHOST) == 0 &&
                        strlen(text) < static_cast<size_t>(kResolverAnswerSize)) {
                        address = text;
                        resolved = true;
                    }
                }
            }
            release(answers);
        }
        cleanup();
    }
    FreeLibrary(winsock);
    return resolved;
}

int32_t resolve(const char *text, std::string &answer)
{
    // On kNotResolved, answer may still hold text from the table, so the caller must go by the
    // result.
    if (text == nullptr || *text == '\0')
        return kNotResolved;
    const std::string name(text);
    int32_t result = kNotResolved;
    // An entry of the table ends the search even when its own result is -1, so a table can make a
    // name fail that would resolve further down.
    if (resolver_table_lookup(getenv("LUR_RESOLVER_PORTS"), name, answer, result))
        return result;
    answer = resolver_port_address(name);
    if (!answer.empty())
        return kResolvedIp;
    result = resolver_numeric_kind(name);
    if (result != kNotResolved) {
        answer = name;
        return result;
    }
    // A broken address or port name is no host name: it is not handed to the
    // name resolution, which would ask the network about it.
    return resolver_may_be_host_name(name) && resolve_host_name(text, answer) ? kResolvedIp : kNotResolved;
}

int32_t answer_call(const char *call, const char *text, char *address)
{
    std::string answer;
    int32_t result = resolve(text, answer);
    // Only a text that fits the smaller of the caller's buffers is an answer.
    if (result != kNotResolved && (address == nullptr || answer.size() >= static_cast<size_t>(kResolverAnswerSize)))
        result = kNotResolved;
    if (result != kNotResolved)
        memcpy(address, answer.c_str(), answer.size() + 1);
    // A null argument is logged as "(null)" because log_call takes a null text for a call without
    // arguments.
    log_call(call, text != nullptr ? text : "(null)", result, result != kNotResolved ? answer : std::string());
    return result;
}

}  // namespace

extern "C" int32_t GetAddressFromPort(const char *text, char *address)
{
    return answer_call("GetAddressFromPort", text, address);
}

extern "C" int32_t GetIPAddressFromPort(const char *portName, char *address)
{
    return answer_call("GetIPAddressFromPort", portName, address);
}

extern "C" int32_t WaitForRunningThreads(void)
{
    log_call("WaitForRunningThreads", nullptr, 0, std::string());
    return 0;
}

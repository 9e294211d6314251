// The address-resolution library of the tests and the main job: the three
// calls a device configuration module makes of the library that the printer
// driver names.  A fixture, not part of the system.
//
//   GetAddressFromPort(text, address)      port name, host name or address text
//   GetIPAddressFromPort(portName, address) the same, for a port name
//   WaitForRunningThreads()                returns at once: no thread of its own
//
// Results: 0 an IP address (IPv4 or IPv6) was written, 1 an IPX address
// (network:node), -1 not resolved (nothing written).  A port table may give
// any other result for an entry, so that tests can see how a caller treats
// results it does not expect.
//
// What it reads (environment):
//   LUR_RESOLVER_PORTS  a file of lines "NAME ADDRESS [RESULT]" ('#' starts a
//                       comment); NAME is matched without regard to case and
//                       may be a port or a host name.  Looked at first.
//   LUR_RESOLVER_LOG    a file that gets one line per call, for tests that
//                       check which calls a module makes.
// Then "IP_<address>" and "IP_<address>_<n>" (the standard TCP/IP port
// names), numeric IPv4, IPv6 and IPX texts, and last the platform's name
// resolution (getaddrinfo through Winsock, IPv4 preferred) for a text that
// may be a host name (no ':', not digits and dots only, no "IP_" prefix).
#pragma once
#include <stdint.h>

#if defined(_WIN32)
#define ADDRESO_API
#else
#define ADDRESO_API __attribute__((visibility("default")))
#endif

extern "C" {
ADDRESO_API int32_t GetAddressFromPort(const char *text, char *address);
ADDRESO_API int32_t GetIPAddressFromPort(const char *portName, char *address);
ADDRESO_API int32_t WaitForRunningThreads(void);
}

// Bytes the caller's buffer is sure to hold: a port name's answer buffer is
// the smaller one, so no answer is longer than that.
constexpr int kResolverAnswerSize = 48;

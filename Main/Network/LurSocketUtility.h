// The socket utility's C functions: questions about address texts and local
// interfaces.  Each makes sure the one process-wide utility exists and
// forwards to it; when it cannot be made they answer kLurNoMemory.  A null
// text counts as an empty text, which is no address.
//
// Which status an unrecognised address text gives depends on the utility's
// variant (kLurFailed with the IPv6-capable one, kLurNotFound with the
// IPv4-only one); callers test for non-zero only.
#pragma once
#include <stdint.h>
#include "ELurStatus.h"
#include "ILurByteString.h"
#include "ILurNetworkAddress.h"

ELurStatus lur_socket_utility();

ELurStatus lur_normalize_address(const char *text, ILurByteString **out);
ELurStatus lur_classify_address(const char *text, ILurNetworkAddress::EProtocol *protocol);
ELurStatus lur_is_address(const char *text, bool *out);
// True when both texts normalise to the same bytes.
ELurStatus lur_compare_address(const char *a, const char *b, bool *out);
// Whether the machine has a usable interface for the protocol.
ELurStatus lur_has_interface(ILurNetworkAddress::EProtocol protocol, bool *out);

ELurStatus lur_resolve_host(const char *name, ILurNetworkAddressList **out);
ELurStatus lur_get_host_name(const char *text, ILurByteString **out);
ELurStatus lur_get_host_address(ILurNetworkAddress::EProtocol protocol, ILurNetworkAddress **out);
ELurStatus lur_get_service_port(const char *name, ILurNetworkAddress::EProtocol protocol, uint16_t *port);
ELurStatus lur_get_source_address(const ILurNetworkAddress *destination, ILurNetworkAddress **out);
ELurStatus lur_count_interfaces(ILurNetworkAddress::EProtocol protocol, uint32_t *count);
ELurStatus lur_get_mac_address(ILurNetworkAddress::EProtocol protocol, const char *text, ILurByteString **out);
ELurStatus lur_is_local_mac_address(const char *text, bool *out);

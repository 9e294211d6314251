// The process-wide local network information behind the socket utility's
// source-address query.
#pragma once
#include "ILurNetworkAddress.h"

// The local IPv4 address from which the destination is reached (see
// CLurNetworkInfo::get_source_address).  Queries are serialised by one
// process-wide route lock; the information object is made on the first
// call and destroyed when the module unloads.
ELurStatus lur_route_source_address(const ILurNetworkAddress *destination, ILurNetworkAddress **out);

// ELusSmiType: the syntax tag of an SMI value.
//
// The standard syntaxes carry their BER tag; the two address syntaxes of our
// own that never travel on the wire use numbers above 0xFF.
#pragma once
#include <stdint.h>

enum ELusSmiType : int32_t {
    kSmiInteger = 0x02,          // INTEGER (Integer32)
    kSmiOctetString = 0x04,      // OCTET STRING
    kSmiNull = 0x05,             // NULL
    kSmiObjectId = 0x06,         // OBJECT IDENTIFIER
    kSmiIpAddress = 0x40,        // IpAddress, 4 bytes
    kSmiCounter32 = 0x41,        // Counter32
    kSmiGauge32 = 0x42,          // Gauge32 (Unsigned32)
    kSmiTimeTicks = 0x43,        // TimeTicks
    kSmiOpaque = 0x44,           // Opaque
    kSmiCounter64 = 0x46,        // Counter64
    kSmiIpv6Address = 0x48,      // IPv6 address, 16 bytes
    kSmiNoSuchObject = 0x80,     // exception value noSuchObject
    kSmiNoSuchInstance = 0x81,   // exception value noSuchInstance
    kSmiEndOfMibView = 0x82,     // exception value endOfMibView
    kSmiUdpAddress = 0xFF02,     // IPv4 address and UDP port, 6 bytes
    kSmiIpxAddress = 0xFF03,     // IPX network, node and socket, 12 bytes
};

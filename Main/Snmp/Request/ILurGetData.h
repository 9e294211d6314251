// ILurGetData: one operation with one agent: a GET of one or more objects, a
// SET, or a GET-NEXT walk of a table.
//
// Calling order: lur_create_get_data, optionally set_community, init, one or
// more add_oid_string, one sending operation, destroy.  A further init starts
// a new request on the same object and keeps the community.  After a failure
// the object is only fit for destroy or a new init.
//
//   ILurGetData *g = lur_create_get_data(&err);
//   g->set_community("public");
//   g->init("192.168.0.10", ILurNetworkAddress::kIPv4, 161, 0, nullptr, 3000, 2, 0);
//   g->add_oid_string("1.3.6.1.2.1.1.5", true);
//   char name[256] = "";
//   err = g->get_data(name);
//   g->destroy();
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "ELurStatus.h"
#include "ILurList.h"
#include "ILurNetworkAddress.h"
#include "LurUsmParams.h"

// More rows than any printer's table has; the bound of one walk.
constexpr size_t kLurMaxWalkRows = 4096;

class ILurGetData {
public:
    virtual void destroy() = 0;                                                     // 0
    // Cut to 255 bytes; used by the next init.  The default is "public".
    virtual void set_community(const char *community) = 0;                          // 1
    // version 2 makes an SNMPv3 request with usm (required then); any other
    // version an SNMPv1 request with the community.  max_message_size 0, or
    // above the cap (1400 for IPv4 and IPv6, 546 for IPX), becomes the cap.
    virtual ELurStatus init(const char *address, ILurNetworkAddress::EProtocol protocol,
                            uint16_t port, int32_t version, const LurUsmParams *usm,
                            int32_t timeout_ms, int32_t retries,
                            uint32_t max_message_size) = 0;                         // 2
    // A binding with a NULL value; scalar appends the sub-identifier 0.
    virtual ELurStatus add_oid_string(const char *oid, bool scalar) = 0;            // 3
    // A binding named oid.instance with the INTEGER value (for a SET).
    virtual ELurStatus add_oid_string(const char *oid, const char *instance,
                                      int32_t value) = 0;                           // 4
    // SET; kLurNotFound when the agent refuses it with any error status.
    virtual ELurStatus set_data() = 0;                                              // 5
    // GET-NEXT walk below root: one copy of each reply PDU (one row) is
    // appended to rows, whose owner is the caller.  A walk ends, with 0, at
    // the end of the table or after kLurMaxWalkRows rows (an agent whose
    // table never ends must not hold the caller for ever).
    virtual ELurStatus get_data(ILusPduList *rows, const char *root) = 0;           // 6
    // GET; the first value's text into a 256-byte buffer (unchanged when
    // the text is empty).
    virtual ELurStatus get_data(char *text) = 0;                                    // 7
    // GET; the first count values as integers (-1 for a value without one).
    virtual ELurStatus get_data(int32_t *values, int32_t count) = 0;                // 8
    // GET; the first value as an integer.
    virtual ELurStatus get_data(int32_t *value) = 0;                                // 9
    // The socket utility's classification of an address text.
    virtual ELurStatus classify_address(const char *address,
                                        ILurNetworkAddress::EProtocol *protocol) = 0;   // 10

protected:
    ~ILurGetData() {}
};

// A new get-data object; null and kLurNoMemory.
ILurGetData *lur_create_get_data(ELurStatus *err = nullptr);

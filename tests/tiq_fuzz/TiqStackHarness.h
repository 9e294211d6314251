// The whole TIQ stack in one process without a network: zeltrak5 is loaded
// as a driver loads it, and the Winsock stand-in's datagram hook swallows
// every request and hands out reply datagrams from a source of the test.
// One flow is a set-up, a refresh, every table, the jobs, a cancel, the
// character set and a discovery on one handle (Linux only).
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <vector>

typedef std::vector<unsigned char> CStackBytes;

// One reply as the source hands it out.
struct CStackReply {
    CStackBytes bytes;
    bool from_stranger = false;   // from another address than the request went to
    bool oversized = false;       // larger than any receive buffer
};

class CStackReplySource {
public:
    virtual ~CStackReplySource() {}
    // Every request the flow sends, in order; its replies become pending.
    virtual void on_request(const unsigned char *bytes, size_t n) = 0;
    // The next pending reply; false when none is pending.
    virtual bool next(CStackReply *reply) = 0;
    virtual bool pending() const = 0;
};

// Moves *at past one BER element's tag and definite length: its content
// length, or -1 when the bytes end first.
long tiq_stack_enter(const unsigned char *bytes, size_t n, size_t *at);
// The request id element (tag, length and content) of an SNMPv1 or v2c
// request as our encoder writes it; empty when the bytes are not one.
CStackBytes tiq_stack_request_id(const unsigned char *bytes, size_t n);
// A message of version 1, community "public" and a PDU whose first byte is
// its tag, followed by request_id and then the rest of pdu.
CStackBytes tiq_stack_message(const CStackBytes &request_id, const unsigned char *pdu, size_t n);

// Runs one flow with its replies from source.  False when zeltrak5 or the
// stand-in's hook cannot be had (the reason goes to stderr once).
bool tiq_stack_run(CStackReplySource &source);

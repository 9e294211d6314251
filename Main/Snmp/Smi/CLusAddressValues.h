// The address syntaxes: fixed-size octet strings with their own layouts,
// texts and index forms.
//
//   CLusIpAddress    IpAddress, 4 bytes, network order                "%d.%d.%d.%d"
//   CLusIpv6Address  IPv6 address, 16 bytes, network order            "%x:%x:%x:%x:%x:%x:%x:%x"
//   CLusUdpAddress   IPv4 address (4 bytes) and UDP port (2, high first) "%d.%d.%d.%d/%d"
//   CLusIpxAddress   network (4), node (6), socket (2, high first)
//                    "%02x%02x%02x%02x:%02x%02x%02x%02x%02x%02x/%x"
//
// initialize fills the buffer with zero bytes of the size; from then on a
// value always holds exactly its size.  The IPv4-with-port and IPX index forms
// begin with the transport domain arc (1 for UDP, 5 for IPX).
#pragma once
#include "CLusOctetString.h"

// Four bytes that can also be read and set as one 32-bit number. CLusUdpAddress derives from it,
// so a change to its layout or to get_uint reaches both.
class CLusIpAddress : public CLusOctetString {
public:
    // CLusUdpAddress hides this constant; it does not override it. Methods of this class therefore
    // mean 4 even on a derived object, which is why the derived class overrides the methods that
    // depend on the size.
    static const size_t kSize = 4;

    ELurStatus initialize() override;
    ELurStatus accept(ILusValueVisitor *visitor) override;
    ILusSnmpValue *clone(ELurStatus *status) const override;
    void clear() override;
    ELusSmiType get_type() const override;
    void query(uint32_t id, void **out) const override;
    uint32_t get_uint(ELurStatus *status) const override;
    ELurStatus set_uint(uint32_t value) override;
    ELurStatus set_bytes(const void *data, size_t length) override;
    ELurStatus write_text(ILurByteString *out) const override;
    ELurStatus set_text(const char *text) override;
    // Constant, whatever the content: a zeroed address still answers 4.
    size_t get_length() const override;
    size_t get_index_length(bool implied) const override;
    ELurStatus append_to_index(ILusOid *oid, bool implied) const override;
    ELurStatus from_index(const ILusOid *oid, bool implied, uint32_t count) override;

protected:
    // Protected, as in the other address classes, so code outside the hierarchy can neither delete
    // a value directly nor put one on the stack.
    ~CLusIpAddress() override {}
};

// Reuses get_uint and set_uint of CLusIpAddress, which touch bytes 0 to 3 only and so leave the
// port alone. In C++ it is a CLusIpAddress, yet get_type and query do not present it as one.
class CLusUdpAddress : public CLusIpAddress {
public:
    static const size_t kSize = 6;
    // Must not be 0, since the index helpers take an arc of 0 to mean no prefix.
    static const uint32_t kDomainArc = 1;

    ELurStatus initialize() override;
    ELurStatus accept(ILusValueVisitor *visitor) override;
    ILusSnmpValue *clone(ELurStatus *status) const override;
    void clear() override;
    ELusSmiType get_type() const override;
    void query(uint32_t id, void **out) const override;
    // Answers the port as a plain number; the byte order matters only inside the buffer.
    uint16_t get_port(ELurStatus *status) const override;
    ELurStatus set_port(uint16_t port) override;
    ELurStatus set_bytes(const void *data, size_t length) override;
    ELurStatus write_text(ILurByteString *out) const override;
    ELurStatus set_text(const char *text) override;
    size_t get_length() const override;
    size_t get_index_length(bool implied) const override;
    ELurStatus append_to_index(ILusOid *oid, bool implied) const override;
    ELurStatus from_index(const ILusOid *oid, bool implied, uint32_t count) override;

protected:
    ~CLusUdpAddress() override {}
};

// Its index form has no domain arc, just the size 16 and the bytes, or the bytes alone when
// implied.
class CLusIpv6Address : public CLusOctetString {
public:
    static const size_t kSize = 16;

    ELurStatus initialize() override;
    ELurStatus accept(ILusValueVisitor *visitor) override;
    ILusSnmpValue *clone(ELurStatus *status) const override;
    void clear() override;
    ELusSmiType get_type() const override;
    void query(uint32_t id, void **out) const override;
    ELurStatus set_bytes(const void *data, size_t length) override;
    ELurStatus write_text(ILurByteString *out) const override;
    ELurStatus set_text(const char *text) override;
    size_t get_length() const override;
    size_t get_index_length(bool implied) const override;
    ELurStatus append_to_index(ILusOid *oid, bool implied) const override;
    ELurStatus from_index(const ILusOid *oid, bool implied, uint32_t count) override;

protected:
    ~CLusIpv6Address() override {}
};

// Derives straight from CLusOctetString because its first four bytes are a network number, not an
// IPv4 address. get_port and set_port carry the IPX socket.
class CLusIpxAddress : public CLusOctetString {
public:
    // The sum of 4, 6 and 2; the text and port code relies on the offsets 4 and 10 that follow
    // from it.
    static const size_t kSize = 12;
    // Sets these indexes apart from those of CLusUdpAddress, which begin with 1.
    static const uint32_t kDomainArc = 5;

    ELurStatus initialize() override;
    ELurStatus accept(ILusValueVisitor *visitor) override;
    ILusSnmpValue *clone(ELurStatus *status) const override;
    void clear() override;
    ELusSmiType get_type() const override;
    void query(uint32_t id, void **out) const override;
    uint16_t get_port(ELurStatus *status) const override;
    ELurStatus set_port(uint16_t port) override;
    ELurStatus set_bytes(const void *data, size_t length) override;
    ELurStatus write_text(ILurByteString *out) const override;
    ELurStatus set_text(const char *text) override;
    size_t get_length() const override;
    size_t get_index_length(bool implied) const override;
    ELurStatus append_to_index(ILusOid *oid, bool implied) const override;
    ELurStatus from_index(const ILusOid *oid, bool implied, uint32_t count) override;

protected:
    ~CLusIpxAddress() override {}
};

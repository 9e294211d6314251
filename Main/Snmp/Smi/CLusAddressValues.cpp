/*
 * Stores four kinds of network address as fixed-size byte strings and converts them to and from
 * numbers, text and OID index form. The helpers in the unnamed namespace do the shared work; the
 * class methods mostly supply a size, offsets and a domain arc, and work directly on m_data.
 * initialize has to succeed first, since clear, the text and index parsers and the number and port
 * setters write into m_data without allocating. Multi-byte fields are kept high byte first
 * whatever the host order.
 */
#include "CLusAddressValues.h"

#include <string.h>
#include <new>

#include "ILurByteString.h"
#include "ILusOid.h"
#include "ILusValueVisitor.h"
#include "LusNumberText.h"

namespace {

// Fills a fixed-size value with size zero bytes.
ELurStatus fill_zeros(CLusOctetString *value, size_t size)
{
    // Sixteen bytes cover the largest kSize here, that of CLusIpv6Address; a longer fixed value
    // needs a longer array, or copy_bytes would be given a size past its end.
    static const unsigned char kZeros[16] = {0};
    return value->copy_bytes(kZeros, size);
}

// Shared by the set_bytes overrides: input of another length is refused, not padded or cut, and
// the old value stays.
ELurStatus set_fixed_bytes(CLusOctetString *value, const void *data, size_t length, size_t size)
{
    // A null pointer with the right size would leave no bytes behind a length
    // that keeps answering the size.
    if (length != size || data == nullptr)
        return kLurBadArgument;
    return value->copy_bytes(data, length);
}

// Index form: [domain arc], unless implied the size, then the bytes.
ELurStatus append_fixed_index(const unsigned char *bytes, size_t size, uint32_t arc,
                              ILusOid *oid, bool implied)
{
    if (oid == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    if (arc != 0 && (status = oid->append_subid(arc)) != kLurOk)
        return status;
    if (!implied && (status = oid->append_subid(static_cast<uint32_t>(size))) != kLurOk)
        return status;
    for (size_t i = 0; i < size; ++i) {
        if ((status = oid->append_subid(bytes[i])) != kLurOk)
            return status;
    }
    return kLurOk;
}

// Reads the index form written by append_fixed_index into bytes (already
// zeroed); each good byte is stored at once.
ELurStatus read_fixed_index(unsigned char *bytes, size_t size, uint32_t arc,
                            const ILusOid *oid, bool implied)
{
    ELurStatus status = kLurOk;
    // Advances only past the parts this form has, so the byte loop starts at position 0, 1 or 2.
    size_t position = 0;
    if (arc != 0) {
        uint32_t domain = oid->get_subid(position++, &status);
        if (status != kLurOk)
            return status;
        if (domain != arc)
            return kLurValueOutOfRange;
    }
    if (!implied) {
        uint32_t length = oid->get_subid(position++, &status);
        // A missing length and a wrong one both give kLurValueOutOfRange, whereas a missing domain
        // or byte passes on the status of get_subid.
        if (status != kLurOk || length != size)
            return kLurValueOutOfRange;
    }
    for (size_t i = 0; i < size; ++i) {
        uint32_t subid = oid->get_subid(position++, &status);
        if (status != kLurOk)
            return status;
        // A sub-identifier has 32 bits but must fit one byte here; without the check the cast
        // would turn 256 into 0.
        if (subid > 0xFFu)
            return kLurValueOutOfRange;
        bytes[i] = static_cast<unsigned char>(subid);
    }
    return kLurOk;
}

// Scans the four numbers of "%d.%d.%d.%d" and, when all four are there,
// stores each in turn once it passes 0..255.  *p is left after the fourth.
ELurStatus scan_ipv4(const char **p, unsigned char *bytes)
{
    uint32_t numbers[4];
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && !lus_scan_literal(p, '.'))
            return kLurBadArgument;
        if (!lus_scan_decimal(p, &numbers[i]))
            return kLurBadArgument;
    }
    for (int i = 0; i < 4; ++i) {
        if (numbers[i] > 255u)
            return kLurBadArgument;
        bytes[i] = static_cast<unsigned char>(numbers[i]);
    }
    return kLurOk;
}

size_t format_ipv4(const unsigned char *bytes, char *out)
{
    size_t n = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            out[n++] = '.';
        n += lus_format_uint32(bytes[i], out + n);
    }
    return n;
}

uint32_t read_be32(const unsigned char *bytes)
{
    // The casts come before the shifts because a byte promotes to int, and 0x80 or more shifted by
    // 24 does not fit a signed int. The bytes 10, 0, 0, 1 give 0x0A000001.
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

void write_be32(unsigned char *bytes, uint32_t value)
{
    bytes[0] = static_cast<unsigned char>(value >> 24);
    bytes[1] = static_cast<unsigned char>(value >> 16);
    bytes[2] = static_cast<unsigned char>(value >> 8);
    bytes[3] = static_cast<unsigned char>(value);
}

uint16_t read_be16(const unsigned char *bytes)
{
    // No cast is needed before this shift, as 0xFF00 fits an int. The bytes 0 and 161 give 161,
    // the bytes 1 and 0 give 256.
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

void write_be16(unsigned char *bytes, uint16_t value)
{
    bytes[0] = static_cast<unsigned char>(value >> 8);
    bytes[1] = static_cast<unsigned char>(value);
}

ELurStatus write_chars(ILurByteString *out, const char *text, size_t n)
{
    if (out == nullptr)
        return kLurBadArgument;
    return out->assign(text, n);
}

} // namespace

// ---- CLusIpAddress -------------------------------------------------------

ELurStatus CLusIpAddress::initialize()
{
    return fill_zeros(this, kSize);
}

ELurStatus CLusIpAddress::accept(ILusValueVisitor *visitor)
{
    if (visitor == nullptr)
        return kLurBadArgument;
    return visitor->visit_ip_address(this);
}

ILusSnmpValue *CLusIpAddress::clone(ELurStatus *status) const
{
    // initialize is not called on the new object here; finish_clone receives it with this as the
    // source, also when the allocation gave null.
    return finish_clone(new (std::nothrow) CLusIpAddress(), this, status);
}

void CLusIpAddress::clear()
{
    memset(m_data, 0, kSize);
}

ELusSmiType CLusIpAddress::get_type() const
{
    return kSmiIpAddress;
}

void CLusIpAddress::query(uint32_t id, void **out) const
{
    // The const_cast is needed because out carries a plain void pointer even from a const value;
    // other ids go on to the base class.
    if (out != nullptr && id == kLusIdIpAddress)
        *out = const_cast<CLusIpAddress *>(this);
    else
        CLusOctetString::query(id, out);
}

uint32_t CLusIpAddress::get_uint(ELurStatus *status) const
{
    lur_set_status(status, kLurOk);
    return read_be32(m_data);
}

ELurStatus CLusIpAddress::set_uint(uint32_t value)
{
    // Stores 0x0A000001 as 10, 0, 0, 1 on any host, the inverse of get_uint.
    write_be32(m_data, value);
    return kLurOk;
}

ELurStatus CLusIpAddress::set_bytes(const void *data, size_t length)
{
    return set_fixed_bytes(this, data, length, kSize);
}

ELurStatus CLusIpAddress::write_text(ILurByteString *out) const
{
    char text[16];
    return write_chars(out, text, format_ipv4(m_data, text));
}

ELurStatus CLusIpAddress::set_text(const char *text)
{
    if (text == nullptr)
        return kLurBadArgument;
    // text is this method's own copy of the pointer, so scan_ipv4 can advance it without the
    // caller noticing.
    return scan_ipv4(&text, m_data);
}

size_t CLusIpAddress::get_length() const
{
    return kSize;
}

size_t CLusIpAddress::get_index_length(bool implied) const
{
    // Gives 5, or 4 without the length; it must agree with the number of arcs append_to_index
    // writes.
    return kSize + (implied ? 0 : 1);
}

ELurStatus CLusIpAddress::append_to_index(ILusOid *oid, bool implied) const
{
    return append_fixed_index(m_data, kSize, 0, oid, implied);
}

ELurStatus CLusIpAddress::from_index(const ILusOid *oid, bool implied, uint32_t)
{
    if (oid == nullptr)
        return kLurBadArgument;
    // Cleared first, so a read that fails halfway leaves zeros behind the good bytes and nothing
    // of the old address. The unnamed count is not needed, as the size is fixed.
    clear();
    return read_fixed_index(m_data, kSize, 0, oid, implied);
}

// ---- CLusUdpAddress ------------------------------------------------------

ELurStatus CLusUdpAddress::initialize()
{
    return fill_zeros(this, kSize);
}

ELurStatus CLusUdpAddress::accept(ILusValueVisitor *visitor)
{
    if (visitor == nullptr)
        return kLurBadArgument;
    return visitor->visit_udp_address(this);
}

ILusSnmpValue *CLusUdpAddress::clone(ELurStatus *status) const
{
    return finish_clone(new (std::nothrow) CLusUdpAddress(), this, status);
}

void CLusUdpAddress::clear()
{
    memset(m_data, 0, kSize);
}

ELusSmiType CLusUdpAddress::get_type() const
{
    return kSmiUdpAddress;
}

// The fallback skips the direct base CLusIpAddress, whose query would answer kLusIdIpAddress.
void CLusUdpAddress::query(uint32_t id, void **out) const
{
    // An IPv4 address with a port is an octet string but not an IpAddress.
    if (out != nullptr && id == kLusIdUdpAddress)
        *out = const_cast<CLusUdpAddress *>(this);
    else
        CLusOctetString::query(id, out);
}

uint16_t CLusUdpAddress::get_port(ELurStatus *status) const
{
    lur_set_status(status, kLurOk);
    // The port sits behind the four address bytes, at offsets 4 and 5.
    return read_be16(m_data + 4);
}

ELurStatus CLusUdpAddress::set_port(uint16_t port)
{
    write_be16(m_data + 4, port);
    return kLurOk;
}

ELurStatus CLusUdpAddress::set_bytes(const void *data, size_t length)
{
    return set_fixed_bytes(this, data, length, kSize);
}

ELurStatus CLusUdpAddress::write_text(ILurByteString *out) const
{
    // Holds 21 characters at most: 15 for the address, the slash and 5 for the port.
    char text[32];
    size_t n = format_ipv4(m_data, text);
    text[n++] = '/';
    n += lus_format_uint32(read_be16(m_data + 4), text + n);
    return write_chars(out, text, n);
}

ELurStatus CLusUdpAddress::set_text(const char *text)
{
    if (text == nullptr)
        return kLurBadArgument;
    // All five numbers must be there before anything is stored.
    const char *probe = text;
    // The first pass moves probe, so text still points at the start when scan_ipv4 reads the
    // address again to store it.
    uint32_t port = 0;
    for (int i = 0; i < 4; ++i) {
        uint32_t number = 0;
        if ((i > 0 && !lus_scan_literal(&probe, '.')) || !lus_scan_decimal(&probe, &number))
            return kLurBadArgument;
    }
    if (!lus_scan_literal(&probe, '/') || !lus_scan_decimal(&probe, &port))
        return kLurBadArgument;
    ELurStatus status = scan_ipv4(&text, m_data);
    if (status != kLurOk)
        return status;
    // Tested before the cast, which would turn 65536 into port 0.
    if (port >= 0x10000u)
        return kLurBadArgument;
    return set_port(static_cast<uint16_t>(port));
}

size_t CLusUdpAddress::get_length() const
{
    return kSize;
}

size_t CLusUdpAddress::get_index_length(bool implied) const
{
    // Domain arc, length and six bytes make 8, or 7 when implied.
    return kSize + 1 + (implied ? 0 : 1);
}

ELurStatus CLusUdpAddress::append_to_index(ILusOid *oid, bool implied) const
{
    return append_fixed_index(m_data, kSize, kDomainArc, oid, implied);
}

ELurStatus CLusUdpAddress::from_index(const ILusOid *oid, bool implied, uint32_t)
{
    if (oid == nullptr)
        return kLurBadArgument;
    clear();
    // The first arc must be 1, so an index of another domain is refused before an address byte is
    // read.
    return read_fixed_index(m_data, kSize, kDomainArc, oid, implied);
}

// ---- CLusIpv6Address -----------------------------------------------------

ELurStatus CLusIpv6Address::initialize()
{
    return fill_zeros(this, kSize);
}

ELurStatus CLusIpv6Address::accept(ILusValueVisitor *visitor)
{
    if (visitor == nullptr)
        return kLurBadArgument;
    return visitor->visit_ipv6_address(this);
}

ILusSnmpValue *CLusIpv6Address::clone(ELurStatus *status) const
{
    return finish_clone(new (std::nothrow) CLusIpv6Address(), this, status);
}

void CLusIpv6Address::clear()
{
    memset(m_data, 0, kSize);
}

ELusSmiType CLusIpv6Address::get_type() const
{
    return kSmiIpv6Address;
}

void CLusIpv6Address::query(uint32_t id, void **out) const
{
    if (out != nullptr && id == kLusIdIpv6Address)
        *out = const_cast<CLusIpv6Address *>(this);
    else
        CLusOctetString::query(id, out);
}

ELurStatus CLusIpv6Address::set_bytes(const void *data, size_t length)
{
    return set_fixed_bytes(this, data, length, kSize);
}

ELurStatus CLusIpv6Address::write_text(ILurByteString *out) const
{
    // Eight groups of up to four digits and seven colons make 39 characters. Zero groups are
    // written out, so the loopback address reads 0:0:0:0:0:0:0:1.
    char text[40];
    size_t n = 0;
    for (size_t group = 0; group < 8; ++group) {
        if (group > 0)
            text[n++] = ':';
        n += lus_format_hex(read_be16(m_data + 2 * group), 1, text + n);
    }
    return write_chars(out, text, n);
}

ELurStatus CLusIpv6Address::set_text(const char *text)
{
    if (text == nullptr)
        return kLurBadArgument;
    // Eight groups or nothing: the abbreviated form with "::" is refused.
    uint32_t groups[8];
    for (int i = 0; i < 8; ++i) {
        if ((i > 0 && !lus_scan_literal(&text, ':')) || !lus_scan_hex(&text, 0, &groups[i]))
            return kLurBadArgument;
    }
    // Group i fills bytes 2i and 2i + 1, so the last group lands in bytes 14 and 15.
    for (int i = 0; i < 8; ++i)
        write_be16(m_data + 2 * i, static_cast<uint16_t>(groups[i] & 0xFFFFu));
    return kLurOk;
}

size_t CLusIpv6Address::get_length() const
{
    return kSize;
}

size_t CLusIpv6Address::get_index_length(bool implied) const
{
    // Sixteen bytes and the length make 17, or 16 when implied; there is no domain arc.
    return kSize + (implied ? 0 : 1);
}

ELurStatus CLusIpv6Address::append_to_index(ILusOid *oid, bool implied) const
{
    return append_fixed_index(m_data, kSize, 0, oid, implied);
}

ELurStatus CLusIpv6Address::from_index(const ILusOid *oid, bool implied, uint32_t)
{
    if (oid == nullptr)
        return kLurBadArgument;
    clear();
    return read_fixed_index(m_data, kSize, 0, oid, implied);
}

// ---- CLusIpxAddress ------------------------------------------------------

ELurStatus CLusIpxAddress::initialize()
{
    return fill_zeros(this, kSize);
}

ELurStatus CLusIpxAddress::accept(ILusValueVisitor *visitor)
{
    if (visitor == nullptr)
        return kLurBadArgument;
    return visitor->visit_ipx_address(this);
}

ILusSnmpValue *CLusIpxAddress::clone(ELurStatus *status) const
{
    return finish_clone(new (std::nothrow) CLusIpxAddress(), this, status);
}

void CLusIpxAddress::clear()
{
    memset(m_data, 0, kSize);
}

ELusSmiType CLusIpxAddress::get_type() const
{
    return kSmiIpxAddress;
}

void CLusIpxAddress::query(uint32_t id, void **out) const
{
    if (out != nullptr && id == kLusIdIpxAddress)
        *out = const_cast<CLusIpxAddress *>(this);
    else
        CLusOctetString::query(id, out);
}

uint16_t CLusIpxAddress::get_port(ELurStatus *status) const
{
    lur_set_status(status, kLurOk);
    // The socket number takes the last two of the twelve bytes, behind 4 network and 6 node bytes.
    return read_be16(m_data + 10);
}

ELurStatus CLusIpxAddress::set_port(uint16_t port)
{
    write_be16(m_data + 10, port);
    return kLurOk;
}

ELurStatus CLusIpxAddress::set_bytes(const void *data, size_t length)
{
    return set_fixed_bytes(this, data, length, kSize);
}

ELurStatus CLusIpxAddress::write_text(ILurByteString *out) const
{
    // Twenty hex digits, the colon, the slash and up to 4 socket digits make 26 characters at
    // most.
    char text[32];
    size_t n = 0;
    for (size_t i = 0; i < 10; ++i) {
        if (i == 4)
            text[n++] = ':';
        n += lus_format_hex(m_data[i], 2, text + n);
    }
    text[n++] = '/';
    n += lus_format_hex(read_be16(m_data + 10), 1, text + n);
    return write_chars(out, text, n);
}

ELurStatus CLusIpxAddress::set_text(const char *text)
{
    if (text == nullptr)
        return kLurBadArgument;
    // "%2x%2x%2x%2x:%2x%2x%2x%2x%2x%2x/%x": every field must be there first.
    uint32_t fields[10];
    uint32_t socket = 0;
    for (int i = 0; i < 10; ++i) {
        // The width of 2 splits the unbroken run of digits into bytes; the colon is expected only
        // before field 4, where the node begins.
        if ((i == 4 && !lus_scan_literal(&text, ':')) || !lus_scan_hex(&text, 2, &fields[i]))
            return kLurBadArgument;
    }
    if (!lus_scan_literal(&text, '/') || !lus_scan_hex(&text, 0, &socket))
        return kLurBadArgument;
    // For 00000001:00a0c9112233/451 the network bytes become 0, 0, 0, 1, the node bytes start with
    // 0x00, 0xA0, and set_port then stores 0x04, 0x51.
    for (int i = 0; i < 10; ++i)
        m_data[i] = static_cast<unsigned char>(fields[i] & 0xFFu);
    if (socket >= 0x10000u)
        return kLurBadArgument;
    return set_port(static_cast<uint16_t>(socket));
}

size_t CLusIpxAddress::get_length() const
{
    return kSize;
}

size_t CLusIpxAddress::get_index_length(bool implied) const
{
    // Domain arc, length and twelve bytes make 14, or 13 when implied.
    return kSize + 1 + (implied ? 0 : 1);
}

ELurStatus CLusIpxAddress::append_to_index(ILusOid *oid, bool implied) const
{
    return append_fixed_index(m_data, kSize, kDomainArc, oid, implied);
}

ELurStatus CLusIpxAddress::from_index(const ILusOid *oid, bool implied, uint32_t)
{
    if (oid == nullptr)
        return kLurBadArgument;
    clear();
    // Expects the index to begin 5.12, or with 5 alone when implied.
    return read_fixed_index(m_data, kSize, kDomainArc, oid, implied);
}

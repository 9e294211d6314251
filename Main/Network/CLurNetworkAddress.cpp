/*
 * Holds a network address as text, protocol and port, and supplies the factories that create such
 * addresses and the mapping between protocols and Winsock address families. The text setters make
 * a folded copy first and replace the owned text only after their checks have passed, so a failed
 * call leaves the object unchanged. Several methods use m_text without testing it; an address
 * therefore has to come from lur_create_network_address, which gives it an empty text, and it ends
 * with destroy(). Classifying, comparing and normalizing are left to the lur_ address functions.
 */
#include "CLurNetworkAddress.h"

#include <new>
#include <string.h>
#include "CLurByteString.h"
#include "LurSocketUtility.h"

CLurNetworkAddress::CLurNetworkAddress() : m_text(nullptr), m_protocol(kNoProtocol), m_port(0) {}

CLurNetworkAddress::~CLurNetworkAddress()
{
    if (m_text != nullptr)
        m_text->destroy();
}

void CLurNetworkAddress::destroy() { delete this; }

ELurStatus CLurNetworkAddress::make_folded(const char *text, ILurByteString **out)
{
    *out = nullptr;
    size_t n = strlen(text);
    char *folded = new (std::nothrow) char[n + 1];
    if (folded == nullptr)
        return kLurNoMemory;
    // Running to i == n copies the ending zero as well. Only the hexadecimal letters are folded,
    // by adding 32: "FE80::1" becomes "fe80::1", while a "G" stays as it is.
    for (size_t i = 0; i <= n; ++i)
        folded[i] = (text[i] >= 'A' && text[i] <= 'F') ? static_cast<char>(text[i] + 32) : text[i];
    ELurStatus status = kLurOk;
    ILurByteString *copy = lur_create_byte_string(folded, n, &status);
    delete[] folded;
    // A null result is reported as a failure even if the status still says kLurOk, so callers can
    // rely on a copy whenever they get kLurOk.
    if (copy == nullptr)
        return status != kLurOk ? status : kLurNoMemory;
    *out = copy;
    return kLurOk;
}

ELurStatus CLurNetworkAddress::set_endpoint(const char *text, EProtocol protocol, uint16_t port)
{
    if (text == nullptr)
        return kLurBadArgument;
    ILurByteString *copy = nullptr;
    ELurStatus status = make_folded(text, &copy);
    if (status != kLurOk)
        return status;
    // Port 0 and kNoProtocol mean "keep the present value" here: an address on port 80 stays on 80
    // when given 0. To clear either one, use set_port or set_protocol.
    if (port != 0)
        m_port = port;
    if (protocol != kNoProtocol)
        m_protocol = protocol;
    // The old text goes only after the copy is made, so the caller may pass this object's own
    // get_address().
    if (m_text != nullptr)
        m_text->destroy();
    m_text = copy;
    return kLurOk;
}

ELurStatus CLurNetworkAddress::set_address(const char *text)
{
    if (text == nullptr)
        return kLurBadArgument;
    ILurByteString *copy = nullptr;
    ELurStatus status = make_folded(text, &copy);
    if (status != kLurOk)
        return status;
    EProtocol classified = kNoProtocol;
    status = lur_classify_address(text, &classified);
    if (status != kLurOk) {
        copy->destroy();
        return status;
    }
    // An address without a protocol takes the one the text is classified as. One that already has
    // a protocol keeps it and refuses other kinds: text classified as kIPv6 fails on an address
    // set to kIPv4.
    if (m_protocol == kNoProtocol) {
        m_protocol = classified;
    } else if (m_protocol != classified) {
        copy->destroy();
        return kLurBadArgument;
    }
    if (m_text != nullptr)
        m_text->destroy();
    m_text = copy;
    return kLurOk;
}

const ILurByteString *CLurNetworkAddress::get_address_string() const { return m_text; }

ELurStatus CLurNetworkAddress::get_endpoint(ILurByteString **text, EProtocol *protocol, uint16_t *port) const
{
    if (text == nullptr)
        return kLurBadArgument;
    ILurByteString *copy = nullptr;
    // The caller receives a copy and has to destroy it. Protocol and port are optional outputs,
    // and nothing is written when the clone fails.
    ELurStatus status = m_text->clone(&copy);
    if (status != kLurOk)
        return status;
    *text = copy;
    if (protocol != nullptr)
        *protocol = m_protocol;
    if (port != nullptr)
        *port = m_port;
    return kLurOk;
}

ELurStatus CLurNetworkAddress::set_protocol(EProtocol protocol)
{
    m_protocol = protocol;
    return kLurOk;
}

ELurStatus CLurNetworkAddress::set_port(uint16_t port)
{
    m_port = port;
    return kLurOk;
}

ILurNetworkAddress::EProtocol CLurNetworkAddress::get_protocol() const { return m_protocol; }

uint16_t CLurNetworkAddress::get_port() const { return m_port; }

bool CLurNetworkAddress::equals(const ILurNetworkAddress *other) const
{
    if (other == nullptr)
        return false;
    bool same = false;
    // A comparison that fails counts as not equal. With the same text and protocol, port 80 here
    // against 0 there gives true, but 0 here against 80 there gives false, so the order of the
    // operands matters.
    if (lur_compare_address(get_address(), other->get_address(), &same) != kLurOk)
        return false;
    // One-sided: port 0 in the other address matches any port.
    return same && other->get_protocol() == m_protocol && (other->get_port() == 0 || other->get_port() == m_port);
}

ELurStatus CLurNetworkAddress::clone(ILurNetworkAddress **out) const
{
    if (out == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    // The new address starts with kNoProtocol and port 0, so the copy comes out right even where
    // set_endpoint skips those two values.
    ILurNetworkAddress *copy = lur_create_network_address(&status);
    if (copy == nullptr)
        return status;
    // An empty text has no characters to copy: set_endpoint refuses the null.
    status = copy->set_endpoint(get_address(), m_protocol, m_port);
    if (status != kLurOk) {
        copy->destroy();
        return status;
    }
    *out = copy;
    return kLurOk;
}

bool CLurNetworkAddress::is_valid_address() const
{
    bool valid = false;
    if (lur_is_address(get_address(), &valid) != kLurOk)
        return false;
    return valid;
}

ELurStatus CLurNetworkAddress::normalize()
{
    ILurByteString *canonical = nullptr;
    ELurStatus status = lur_normalize_address(get_address(), &canonical);
    if (status != kLurOk)
        return status;
    // Only the text is rewritten; protocol and port stay. canonical is owned here and must outlive
    // the assign, which reads its characters.
    status = m_text->assign(canonical->data() != nullptr ? canonical->data() : "");
    canonical->destroy();
    return status;
}

const char *CLurNetworkAddress::get_address() const { return m_text->data(); }

ILurNetworkAddress *lur_create_network_address(ELurStatus *err)
{
    CLurNetworkAddress *address = new (std::nothrow) CLurNetworkAddress();
    if (address == nullptr) {
        lur_set_status(err, kLurNoMemory);
        return nullptr;
    }
    // A new address holds an empty text of its own.
    if (address->set_endpoint("", ILurNetworkAddress::kNoProtocol, 0) != kLurOk) {
        // The destructor is private, so destroy() is the way to free it; m_text is still null at
        // this point, which the destructor allows.
        address->destroy();
        lur_set_status(err, kLurNoMemory);
        return nullptr;
    }
    lur_set_status(err, kLurOk);
    return address;
}

ILurNetworkAddress *lur_create_network_address_from_string(const char *text, uint16_t port, ELurStatus *err)
{
    ILurNetworkAddress *address = lur_create_network_address(err);
    if (address == nullptr)
        return nullptr;
    ILurNetworkAddress::EProtocol protocol = ILurNetworkAddress::kNoProtocol;
    // The protocol comes from the text itself, and text that cannot be classified yields no
    // address at all.
    ELurStatus status = lur_classify_address(text, &protocol);
    if (status != kLurOk) {
        address->destroy();
        lur_set_status(err, status);
        return nullptr;
    }
    lur_set_status(err, address->set_endpoint(text, protocol, port));
    return address;
}

// Takes the protocol as given by the caller and does not classify the text.
ILurNetworkAddress *lur_create_network_address_endpoint(const char *text, ILurNetworkAddress::EProtocol protocol,
                                                        uint16_t port, ELurStatus *err)
{
    ILurNetworkAddress *address = lur_create_network_address(err);
    if (address == nullptr)
        return nullptr;
    lur_set_status(err, address->set_endpoint(text, protocol, port));
    return address;
}

ILurNetworkAddressList *lur_create_network_address_list(ELurStatus *err)
{
    return lur_create_owning_list<ILurNetworkAddress>(err);
}

// The numbers are Winsock's AF_INET (2), AF_IPX (6) and AF_INET6 (23); other families become
// kNoProtocol.
ILurNetworkAddress::EProtocol lur_protocol_from_family(uint16_t family)
{
    switch (family) {
    case 2: return ILurNetworkAddress::kIPv4;
    case 6: return ILurNetworkAddress::kIPX;
    case 23: return ILurNetworkAddress::kIPv6;
    default: return ILurNetworkAddress::kNoProtocol;
    }
}

// The reverse mapping; a protocol without a family gives 0, which is AF_UNSPEC.
uint16_t lur_family_from_protocol(int32_t protocol)
{
    switch (protocol) {
    case ILurNetworkAddress::kIPv4: return 2;
    case ILurNetworkAddress::kIPX: return 6;
    case ILurNetworkAddress::kIPv6: return 23;
    default: return 0;
    }
}

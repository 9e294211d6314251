// CLurNetworkAddress: the one implementation of ILurNetworkAddress.
#pragma once
#include "ILurNetworkAddress.h"

class CLurNetworkAddress final : public ILurNetworkAddress {
public:
    CLurNetworkAddress();

    void destroy() override;
    ELurStatus set_address(const char *text) override;
    ELurStatus set_endpoint(const char *text, EProtocol protocol, uint16_t port) override;
    const ILurByteString *get_address_string() const override;
    ELurStatus get_endpoint(ILurByteString **text, EProtocol *protocol, uint16_t *port) const override;
    ELurStatus set_protocol(EProtocol protocol) override;
    ELurStatus set_port(uint16_t port) override;
    EProtocol get_protocol() const override;
    uint16_t get_port() const override;
    bool equals(const ILurNetworkAddress *other) const override;
    ELurStatus clone(ILurNetworkAddress **out) const override;
    bool is_valid_address() const override;
    ELurStatus normalize() override;
    const char *get_address() const override;

    // Makes the text's folded copy: "A" to "F" become "a" to "f".
    static ELurStatus make_folded(const char *text, ILurByteString **out);

private:
    ~CLurNetworkAddress();
    CLurNetworkAddress(const CLurNetworkAddress &) = delete;
    CLurNetworkAddress &operator=(const CLurNetworkAddress &) = delete;

    ILurByteString *m_text;   // owned; null only when it could not be allocated
    EProtocol m_protocol;
    uint16_t m_port;
};

// DataGramSocket: the implementation of ILurDataGramSocket, with one class
// per family supplying the protected operations:
//   DataGramSocketIPv4   socket(AF_INET, SOCK_DGRAM, 0), Winsock 1.1, "0.0.0.0"
//   DataGramSocketIPX    socket(AF_IPX, SOCK_DGRAM, NSPROTO_IPX), Winsock 1.1,
//                        "00000000:000000000000"
//   DataGramSocketIPv6   socket(AF_INET6, SOCK_DGRAM, 0), Winsock 2.2,
//                        "0000:0000:0000:0000:0000:0000:0000:0000"
// Every socket-address buffer is 128 bytes and passed with that length.
#pragma once
#include <winsock2.h>
#include <ws2tcpip.h>
#include "ILurDataGramSocket.h"

class DataGramSocket : public ILurDataGramSocket {
public:
    typedef ILurNetworkAddress::EProtocol EProtocol;

    static ELurStatus create(EProtocol protocol, uint16_t port, ILurDataGramSocket **out);

    void destroy() override;
    ELurStatus send(const void *data, int32_t length, const ILurNetworkAddress *destination) override;
    ELurStatus receive(void *buffer, int32_t size, int32_t timeout_ms, int32_t *received,
                       ILurNetworkAddress **sender) override;
    const ILurNetworkAddress *get_local_address() const override;
    ELurStatus set_broadcast(bool on) override;
    ELurStatus join_multicast_group(const char *group) override;

    // An IPv6 group text into 16 bytes, most significant first; "::" is
    // expanded to eight groups.  kLurBadArgument for anything that does not
    // give exactly eight groups.
    static ELurStatus parse_ipv6_address(const char *text, unsigned char out[16]);

protected:
    DataGramSocket();
    virtual ~DataGramSocket();                                                               // 6
    virtual ELurStatus startup() = 0;                                                        // 7
    virtual ELurStatus set_any_address(ILurNetworkAddress *local) = 0;                       // 8
    virtual bool to_network_address(const SOCKADDR_STORAGE *from, ILurNetworkAddress *address) = 0; // 9
    virtual bool to_sockaddr(SOCKADDR_STORAGE *out, const ILurNetworkAddress *address) = 0;  // 10
    virtual ELurStatus create_socket() = 0;                                                  // 11

    ELurStatus open();

    SOCKET m_socket;
    ILurNetworkAddress *m_local;
    bool m_started;

private:
    DataGramSocket(const DataGramSocket &) = delete;
    DataGramSocket &operator=(const DataGramSocket &) = delete;
};

// IPv4 and IPX start Winsock 1.1.
class DataGramSocketWinsock11 : public DataGramSocket {
protected:
    ELurStatus startup() override;
};

class DataGramSocketIPv4 final : public DataGramSocketWinsock11 {
protected:
    ELurStatus set_any_address(ILurNetworkAddress *local) override;
    bool to_network_address(const SOCKADDR_STORAGE *from, ILurNetworkAddress *address) override;
    bool to_sockaddr(SOCKADDR_STORAGE *out, const ILurNetworkAddress *address) override;
    ELurStatus create_socket() override;
};

class DataGramSocketIPX final : public DataGramSocketWinsock11 {
protected:
    ELurStatus set_any_address(ILurNetworkAddress *local) override;
    bool to_network_address(const SOCKADDR_STORAGE *from, ILurNetworkAddress *address) override;
    bool to_sockaddr(SOCKADDR_STORAGE *out, const ILurNetworkAddress *address) override;
    ELurStatus create_socket() override;
};

class DataGramSocketIPv6 final : public DataGramSocket {
protected:
    ELurStatus startup() override;
    ELurStatus set_any_address(ILurNetworkAddress *local) override;
    bool to_network_address(const SOCKADDR_STORAGE *from, ILurNetworkAddress *address) override;
    bool to_sockaddr(SOCKADDR_STORAGE *out, const ILurNetworkAddress *address) override;
    ELurStatus create_socket() override;
};

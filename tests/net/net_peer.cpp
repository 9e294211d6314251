// A small client of the datagram sockets that the broadcast and multicast
// tests start on the hosts of a test network:
//
//   net_peer recv 4|6 TIMEOUT_MS
//       binds a socket to any port, prints "READY <port>", waits for one
//       datagram and prints "RECV <status> <length> <sender> <port> <data>"
//   net_peer send 4|6 DESTINATION PORT DATA BROADCAST(0|1)
//       prints "SENT <status>" (after "FLAG <status>" when BROADCAST is 1)
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "ILurDataGramSocket.h"

namespace {

ILurNetworkAddress::EProtocol protocol_of(const char *arg)
{
    return strcmp(arg, "6") == 0 ? ILurNetworkAddress::kIPv6 : ILurNetworkAddress::kIPv4;
}

int receive(ILurNetworkAddress::EProtocol protocol, int timeout_ms)
{
    ILurDataGramSocket *s = nullptr;
    ELurStatus status = lur_create_datagram_socket(protocol, &s);
    if (status != kLurOk) {
        printf("READY-FAILED %d\n", static_cast<int>(status));
        return 1;
    }
    printf("READY %d\n", s->get_local_address()->get_port());
    fflush(stdout);
    char buffer[512];
    int32_t received = 0;
    ILurNetworkAddress *from = nullptr;
    status = s->receive(buffer, sizeof(buffer) - 1, timeout_ms, &received, &from);
    if (status == kLurOk) {
        buffer[received] = '\0';
        printf("RECV 0 %d %s %d %s\n", static_cast<int>(received), from->get_address(), from->get_port(), buffer);
        from->destroy();
    } else {
        printf("RECV %d\n", static_cast<int>(status));
    }
    fflush(stdout);
    s->destroy();
    return 0;
}

int send(ILurNetworkAddress::EProtocol protocol, const char *destination, int port, const char *data, bool broadcast)
{
    ILurDataGramSocket *s = nullptr;
    ELurStatus status = lur_create_datagram_socket(protocol, &s);
    if (status != kLurOk) {
        printf("SENT %d\n", static_cast<int>(status));
        return 1;
    }
    if (broadcast)
        printf("FLAG %d\n", static_cast<int>(s->set_broadcast(true)));
    ILurNetworkAddress *to = lur_create_network_address_from_string(destination, static_cast<uint16_t>(port), &status);
    if (to != nullptr && status == kLurOk)
        status = s->send(data, static_cast<int32_t>(strlen(data)), to);
    printf("SENT %d\n", static_cast<int>(status));
    fflush(stdout);
    if (to != nullptr)
        to->destroy();
    s->destroy();
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && strcmp(argv[1], "recv") == 0)
        return receive(protocol_of(argv[2]), atoi(argv[3]));
    if (argc == 7 && strcmp(argv[1], "send") == 0)
        return send(protocol_of(argv[2]), argv[3], atoi(argv[4]), argv[5], strcmp(argv[6], "1") == 0);
    fprintf(stderr, "usage: net_peer recv 4|6 TIMEOUT_MS | send 4|6 DESTINATION PORT DATA 0|1\n");
    return 2;
}

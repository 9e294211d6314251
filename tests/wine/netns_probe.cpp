// Prints the local IPv4 address that a UDP socket connected to the given
// address gets.  Connecting a datagram socket sends nothing; the address the
// routing table picks shows in which network namespace the socket was made.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        return 2;
    }
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        return 3;
    }
    int status = 4;
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(9);
    if (s != INVALID_SOCKET && inet_pton(AF_INET, argv[1], &peer.sin_addr) == 1 &&
        connect(s, reinterpret_cast<sockaddr*>(&peer), sizeof(peer)) == 0) {
        sockaddr_in local = {};
        int size = sizeof(local);
        char text[INET_ADDRSTRLEN] = {};
        if (getsockname(s, reinterpret_cast<sockaddr*>(&local), &size) == 0 &&
            inet_ntop(AF_INET, &local.sin_addr, text, sizeof(text)) != nullptr) {
            std::printf("local=%s\n", text);
            status = 0;
        }
    }
    if (s != INVALID_SOCKET) {
        closesocket(s);
    }
    WSACleanup();
    return status;
}

// CLurAdapterTable: one snapshot of IP Helper's adapter lists for the
// interface counts and hardware-address operations of the socket utility.
// Each read replaces its buffer; the buffers are freed with the table.
#pragma once
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include "CLurAutoRelease.h"
#include "ELurStatus.h"

class CLurAdapterTable {
public:
    CLurAdapterTable() {}

    // kLurNoSystemLibrary when IP Helper does not load.
    ELurStatus init();
    // The adapter information list (GetAdaptersInfo).
    ELurStatus read_info(IP_ADAPTER_INFO **list);
    // The IPv6 adapter address list (AF_INET6; skip anycast, multicast and DNS
    // servers, include prefixes).
    ELurStatus read_ipv6(IP_ADAPTER_ADDRESSES **list);

    static const ULONG kIpv6Flags = 0x1E;

private:
    CLurAdapterTable(const CLurAdapterTable &) = delete;
    CLurAdapterTable &operator=(const CLurAdapterTable &) = delete;

    CLurScopedBuffer m_info;
    CLurScopedBuffer m_addresses;
};

// The binding of the address-resolution library that the printer driver
// names: the address behind a port name or a host name.  Every call into the
// library, from every device of the process, runs under one resolver lock,
// which lives while at least one binding exists.  The library is loaded
// when the binding is made and tried again by every call while it is
// missing; when the binding ends, the library's WaitForRunningThreads runs
// before it is unloaded.
#pragma once

#include <stdint.h>

#include "CDllLoader.h"

class CAddResoDll : public CDllLoader {
public:
    explicit CAddResoDll(const char *fileName);
    ~CAddResoDll() override;

    void Unload() override;
    void ResetPointers() override;

    // The transport of the address written into `address` (48 bytes for a
    // port name, 256 for a host name): 1 IP, 2 IPX, 4 or 3 for the kinds no
    // set-up takes; 0 when the text was not resolved.
    int32_t GetAddressFromPort(const char *text, char *address);
    // The same for a port name, whose answer is taken as an IP address.
    int32_t GetIPAddressFromPort(const char *portName, char *address);

    // Bindings that exist in the process (for tests).
    static int32_t BindingCount();

private:
    typedef int32_t (*PFN_Resolve)(const char *text, char *address);
    typedef int32_t (*PFN_WaitForRunningThreads)(void);

    int32_t Resolve(PFN_Resolve &cached, const char *name, const char *text, char *address);

    PFN_Resolve m_pfnGetAddressFromPort = nullptr;
    PFN_Resolve m_pfnGetIPAddressFromPort = nullptr;
    PFN_WaitForRunningThreads m_pfnWaitForRunningThreads = nullptr;
};

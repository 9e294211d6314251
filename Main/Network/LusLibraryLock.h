// lus_library_lock: the process-wide lock of the SNMP library adaptation,
// made when zeltrak5 is loaded and deleted at unload.  It guards the count of
// the library's resource locks, the binding of advapi32, key generation and
// every use of the platform's cryptographic functions by the library.
// Nothing is taken while it is held, and it is never held while waiting for
// the network.
#pragma once
#include "CLurCriticalSection.h"

extern CLurCriticalSection lus_library_lock;

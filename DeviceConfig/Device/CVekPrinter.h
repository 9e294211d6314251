// The printer a device has made current: its management handle with the
// transport and address it was set up with, and whether the input-tray table
// of that handle has been read.  A record is shared by reference: the device
// holds one while it is current, and every value or tray call holds one for
// the length of its TIQ call, so that a set-up that replaces the current
// printer meanwhile never releases a handle that a call still uses.  The
// handle is released when the last reference goes.
#pragma once

#include <windows.h>

#include "TIQ.h"
#include "VekHeap.h"

struct CVekPrinter : public CVekHeapObject {
    TIQHandle handle = nullptr;
    int32_t transport = kTIQTransportIPv4;
    char address[256] = "";
    bool trayTableRead = false;
    LONG references = 1;
};

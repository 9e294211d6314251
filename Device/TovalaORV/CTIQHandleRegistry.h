// CTIQHandleRegistry: the handles that TIQInit gave and TIQUnInit has not
// released yet.
//
// Every TIQ function looks its handle up here first, so that a handle that
// was released, or a pointer that never was a handle, is refused without
// being dereferenced.  The lookups and changes run under a lock of the
// registry's own, held only for the lookup or the change: the handle itself
// is still used by one thread at a time and outside the lock.
//
//   CTIQHandle *h = CTIQHandleRegistry::find(handle);   // null: unknown
//   CTIQHandle *gone = CTIQHandleRegistry::remove(handle);
//   delete gone;                                        // null: nothing to do
#pragma once

class CTIQHandle;

class CTIQHandleRegistry {
public:
    // Registers a new handle; false when no room can be made for it.
    static bool add(CTIQHandle *handle);
    // The registered handle at this address, or null.
    static CTIQHandle *find(const void *handle);
    // Unregisters and gives back the handle at this address (the caller
    // frees it), or null when it is not registered.
    static CTIQHandle *remove(const void *handle);
};

// The twelve exports of zelvek3.  Each checks its pointer arguments first
// (a null one answers kVekInvalidParameter and does nothing else) and hands
// the call to the device object.
#include "CVekDevice.h"
#include "JOMVEK.h"
#include "VekModule.h"

namespace {

CVekDevice *AsDevice(JOMVEK_DEVICE device)
{
    return static_cast<CVekDevice *>(device);
}

// Destroys the device and drops the module reference it took, so that
// zelvek3 may be unloaded once nothing else uses it.
DWORD WINAPI CloseDeviceThreadProc(LPVOID parameter)
{
    CVekDevice *device = static_cast<CVekDevice *>(parameter);
    const HMODULE reference = device->ModuleReference();
    delete device;
    if (reference != nullptr)
        FreeLibraryAndExitThread(reference, 0);
    return 0;
}

}  // namespace

extern "C" {

JOMVEK_API JOMVEK_DEVICE JOMVEK_CALL JOMVEK_OpenDevice(const char *resolverLibrary, const char *managementLibrary)
{
    if (resolverLibrary == nullptr || managementLibrary == nullptr)
        return nullptr;
    CVekDevice *device = new CVekDevice(resolverLibrary, managementLibrary);
    if (device == nullptr)
        return nullptr;
    // Keeps zelvek3 loaded while the device exists; its workers and close
    // thread run in it.  Only a reference taken here is dropped at the end.
    device->SetModuleReference(LoadLibraryA(g_szModulePath));
    return device;
}

JOMVEK_API int32_t JOMVEK_CALL JOMVEK_CloseDevice(JOMVEK_DEVICE device)
{
    if (device == nullptr)
        return kVekInvalidParameter;
    // The device's workers may still run: the close thread waits for them,
    // and the driver is answered at once.
    if (HANDLE thread = CreateThread(nullptr, 0, &CloseDeviceThreadProc, device, 0, nullptr)) {
        CloseHandle(thread);
        return kVekSuccess;
    }
    const HMODULE reference = AsDevice(device)->ModuleReference();
    delete AsDevice(device);
    if (reference != nullptr)
        FreeLibrary(reference);
    return kVekSuccess;
}

JOMVEK_API int32_t JOMVEK_CALL JOMVEK_SelectDevice(JOMVEK_DEVICE device, void *parent, const char *portName,
                                                   const char *displayName, const char *oidPrefix)
{
    if (device == nullptr || displayName == nullptr || oidPrefix == nullptr)
        return kVekInvalidParameter;
    return AsDevice(device)->SelectDevice(static_cast<HWND>(parent), portName, displayName, oidPrefix);
}

JOMVEK_API int32_t JOMVEK_CALL JOMVEK_SetAttribute(JOMVEK_DEVICE device, const char *key, const void *value)
{
    if (device == nullptr || key == nullptr || value == nullptr)
        return kVekInvalidParameter;
    return AsDevice(device)->SetAttribute(key, value);
}

JOMVEK_API int32_t JOMVEK_CALL JOMVEK_GetValueBoolean(JOMVEK_DEVICE device, const char *option, uint16_t index,
                                                      int16_t *value)
{
    if (device == nullptr || option == nullptr || value == nullptr)
        return kVekInvalidParameter;
    return AsDevice(device)->GetValueBoolean(option, index, value);
}

JOMVEK_API int32_t JOMVEK_CALL JOMVEK_GetValueInteger(JOMVEK_DEVICE device, const char *option, uint16_t index,
                                                      int32_t *value)
{
    if (device == nullptr || option == nullptr || value == nullptr)
        return kVekInvalidParameter;
    return AsDevice(device)->GetValueInteger(option, index, value);
}

JOMVEK_API int32_t JOMVEK_CALL JOMVEK_GetValueUInteger(JOMVEK_DEVICE device, const char *option, uint16_t index,
                                                       uint32_t *value)
{
    if (device == nullptr || option == nullptr || value == nullptr)
        return kVekInvalidParameter;
    return AsDevice(device)->GetValueUInteger(option, index, value);
}

JOMVEK_API int32_t JOMVEK_CALL JOMVEK_GetValueString(JOMVEK_DEVICE device, const char *option, uint16_t index,
                                                     char *value)
{
    if (device == nullptr || option == nullptr || value == nullptr)
        return kVekInvalidParameter;
    return AsDevice(device)->GetValueString(option, index, value);
}

JOMVEK_API int32_t JOMVEK_CALL JOMVEK_GetNumberOfInputTrayInfo(JOMVEK_DEVICE device, int32_t *count)
{
    if (device == nullptr || count == nullptr)
        return kVekInvalidParameter;
    return AsDevice(device)->GetNumberOfInputTrayInfo(count);
}

JOMVEK_API int32_t JOMVEK_CALL JOMVEK_GetInputTrayInfo(JOMVEK_DEVICE device, uint16_t index,
                                                       TIQInputTrayInfo *record)
{
    if (device == nullptr || record == nullptr)
        return kVekInvalidParameter;
    return AsDevice(device)->GetInputTrayInfo(index, record);
}

JOMVEK_API int32_t JOMVEK_CALL JOMVEK_GetNumberOfInputTrayInfoEx(JOMVEK_DEVICE device, int32_t *count)
{
    if (device == nullptr || count == nullptr)
        return kVekInvalidParameter;
    return AsDevice(device)->GetNumberOfInputTrayInfoEx(count);
}

JOMVEK_API int32_t JOMVEK_CALL JOMVEK_GetInputTrayInfoEx(JOMVEK_DEVICE device, uint16_t index,
                                                         TIQInputTrayInfoEx *record)
{
    if (device == nullptr || record == nullptr)
        return kVekInvalidParameter;
    return AsDevice(device)->GetInputTrayInfoEx(index, record);
}

}  // extern "C"

// The TIQ interface as a caller outside zeltrak5 sees it: the library loaded
// by file name at run time and every function looked up by name, as the
// device configuration module does.
#pragma once
#include <windows.h>
#include <string>
#include "TIQ.h"

// Every exported TIQ function, in the order of its declaration.
#define TIQ_API_FUNCTIONS(X)                                                                                 \
    X(TIQInit) X(TIQUnInit) X(TIQCommandString) X(TIQCommandInteger) X(TIQFindAddFilter)                    \
    X(TIQFindClearFilter) X(TIQFindResetPosition) X(TIQFindDeviceSNMPEx) X(TIQFindDeviceSNMP)               \
    X(TIQGetDeviceNext) X(TIQInitDeviceEx) X(TIQInitDevice) X(TIQIsSupportedOID) X(TIQRefreshOptions)        \
    X(TIQGetOptionValueBoolean) X(TIQGetOptionValueInteger) X(TIQGetOptionValueUInteger)                    \
    X(TIQGetOptionValueString) X(TIQTransportAvailable) X(TIQGetNumberOfStorageInfo) X(TIQGetStorageInfo)   \
    X(TIQGetNumberOfDeviceInfo) X(TIQGetDeviceInfo) X(TIQGetPrinterInfo) X(TIQGetNumberOfInputTrayInfo)     \
    X(TIQGetNumberOfInputTrayInfoEx) X(TIQGetInputTrayInfo) X(TIQGetInputTrayInfoEx)                        \
    X(TIQGetNumberOfOutputTrayInfo) X(TIQGetOutputTrayInfo) X(TIQGetNumberOfTonerInfo) X(TIQGetTonerInfo)   \
    X(TIQGetNumberOfAlertInfo) X(TIQGetAlertInfo) X(TIQGetNumberOfJobInfo) X(TIQGetJobInfo) X(TIQCancelJob) \
    X(TIQGetCharSet)

struct CTIQApi {
#define TIQ_API_MEMBER(name) PFN_##name name = nullptr;
    TIQ_API_FUNCTIONS(TIQ_API_MEMBER)
#undef TIQ_API_MEMBER

    HMODULE module = nullptr;

    // Loads zeltrak5 and looks up every function; false with the reason
    // (the first name that is missing) in *error.
    bool load(std::string *error)
    {
        module = LoadLibraryA("zeltrak5.dll");
        if (module == nullptr) {
            *error = "LoadLibraryA(\"zeltrak5.dll\") failed: " + std::to_string(GetLastError());
            return false;
        }
#define TIQ_API_LOOKUP(name)                                                                         \
    name = reinterpret_cast<PFN_##name>(reinterpret_cast<void *>(GetProcAddress(module, #name))); \
    if (name == nullptr) {                                                                           \
        *error = "no entry point " #name;                                                            \
        return false;                                                                                \
    }
        TIQ_API_FUNCTIONS(TIQ_API_LOOKUP)
#undef TIQ_API_LOOKUP
        return true;
    }

    ~CTIQApi()
    {
        if (module != nullptr)
            FreeLibrary(module);
    }
};

// The process's one loaded interface, made on first use; null (and the
// reason) when zeltrak5 or one of its functions is missing.
inline const CTIQApi *tiq_api(std::string *error = nullptr)
{
    static std::string reason;
    static CTIQApi *api = [] {
        CTIQApi *made = new CTIQApi;
        if (!made->load(&reason)) {
            delete made;
            return static_cast<CTIQApi *>(nullptr);
        }
        return made;
    }();
    if (error != nullptr)
        *error = reason;
    return api;
}

// A handle that TIQUnInit frees when the scope ends.
class CTIQHandleScope {
public:
    explicit CTIQHandleScope(const CTIQApi *api) : m_api(api), m_handle(nullptr), m_status(api->TIQInit(&m_handle)) {}
    ~CTIQHandleScope() { m_api->TIQUnInit(m_handle); }
    TIQHandle get() const { return m_handle; }
    int32_t status() const { return m_status; }

private:
    CTIQHandleScope(const CTIQHandleScope &) = delete;
    CTIQHandleScope &operator=(const CTIQHandleScope &) = delete;
    const CTIQApi *m_api;
    TIQHandle m_handle;
    int32_t m_status;
};

#define TIQ_REQUIRE_API(api)                           \
    std::string tiq_api_error_;                        \
    const CTIQApi *api = tiq_api(&tiq_api_error_);     \
    ASSERT_NE(nullptr, api) << tiq_api_error_

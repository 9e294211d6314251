// Bindings with entry points missing: a missing required one fails the
// binding with its log line, frees the module and leaves no variable bound;
// a missing optional one only switches its feature off.  Runs in a process
// of its own; each test walks one binder through its configurations.
#include <gtest/gtest.h>

#include <lurplat_test.h>
#include "LogRecorder.h"
#include "LurLibrary.h"
#include "LurSocketUtility.h"
#include "NLurAdvapiAPI.h"
#include "NLurIpHelpAPI.h"
#include "NLurSocketAPI.h"

namespace {

typedef ILurNetworkAddress A;

class HiddenEntryPoints : public ::testing::Test {
protected:
    void SetUp() override { log_recorder().clear(); }
    void TearDown() override { lurplat_reset_hooks(); }
};

TEST_F(HiddenEntryPoints, Winsock)
{
    using namespace NLurSocketAPI;
    lurplat_hide_proc("ws2_32.dll", "select");
    EXPECT_EQ(kLurFailed, load());
    EXPECT_EQ(1, log_recorder().count("[NLurSocketAPI::set_api] fail GetProcAddress \"select\": GetLastError()=127"))
        << log_recorder().all();
    EXPECT_EQ(1, log_recorder().count("[NLurSocketAPI::set_api] exit."));
    // Nothing half-bound stays behind, and there is no second attempt with
    // the other library.
    EXPECT_EQ(nullptr, p_WSAStartup);
    EXPECT_EQ(nullptr, p_recvfrom);
    EXPECT_FALSE(is_loaded());
    EXPECT_EQ(nullptr, GetModuleHandleA("ws2_32.dll"));
    EXPECT_EQ(nullptr, GetModuleHandleA("wsock32.dll"));
    EXPECT_EQ(kLurFailed, startup_1_1());
    cleanup();   // nothing bound: nothing to do

    // The next call tries again from the start; a missing optional entry
    // point gives a binding without address information and no error line.
    lurplat_reset_hooks();
    lurplat_hide_proc("ws2_32.dll", "getnameinfo");
    log_recorder().clear();
    EXPECT_EQ(kLurOk, load());
    EXPECT_FALSE(has_addrinfo());
    EXPECT_NE(nullptr, p_select);
    EXPECT_EQ(0, log_recorder().count("fail GetProcAddress")) << log_recorder().all();
    A::EProtocol protocol = A::kIPv4;
    EXPECT_EQ(kLurNotFound, lur_classify_address("fe80::1", &protocol));
}

TEST_F(HiddenEntryPoints, IpHelper)
{
    using namespace NLurIpHelpAPI;
    lurplat_hide_proc("iphlpapi.dll", "GetAdaptersInfo");
    lurplat_hide_proc("iphlpapi.dll", "GetAdaptersAddresses");
    EXPECT_EQ(kLurOk, load());
    EXPECT_TRUE(is_loaded());
    EXPECT_NE(nullptr, p_GetBestInterfaceEx);
    EXPECT_EQ(nullptr, p_GetAdaptersInfo);
    EXPECT_EQ(1, log_recorder().count(
                     "[NLurIpHelpAPI::set_api] fail GetProcAddress \"GetAdaptersAddresses\": GetLastError()=127"))
        << log_recorder().all();
    // IPv6 has no fall-back; IPv4 asks whether a datagram socket binds.
    bool v4 = false, v6 = true;
    EXPECT_EQ(kLurOk, lur_has_interface(A::kIPv6, &v6));
    EXPECT_FALSE(v6);
    EXPECT_EQ(kLurOk, lur_has_interface(A::kIPv4, &v4));
    EXPECT_TRUE(v4);
    uint32_t n = 0;
    EXPECT_EQ(kLurNoSystemLibrary, lur_count_interfaces(A::kIPv4, &n));
}

TEST_F(HiddenEntryPoints, Advapi32)
{
    using namespace NLurAdvapiAPI;
    lurplat_hide_proc("advapi32.dll", "RegOpenKeyExA");
    EXPECT_FALSE(load());
    EXPECT_EQ(nullptr, p_CloseEventLog);
    EXPECT_EQ(nullptr, p_RegQueryValueExA);
    EXPECT_EQ(nullptr, GetModuleHandleA("advapi32.dll"));

    // Without the CryptoAPI names the library binds, with the flag off.
    lurplat_reset_hooks();
    const char *crypt[] = {"CryptAcquireContextA", "CryptCreateHash", "CryptHashData", "CryptGetHashParam",
                           "CryptDeriveKey", "CryptGetUserKey", "CryptGenKey", "CryptEncrypt", "CryptImportKey",
                           "CryptSetKeyParam", "CryptDecrypt", "CryptGenRandom", "CryptDestroyKey",
                           "CryptDestroyHash", "CryptReleaseContext"};
    for (const char *name : crypt)
        lurplat_hide_proc("advapi32.dll", name);
    EXPECT_TRUE(load());
    EXPECT_FALSE(has_crypt_api());
    EXPECT_NE(nullptr, p_StartServiceCtrlDispatcherA);
    EXPECT_EQ(nullptr, p_CryptAcquireContextA);
}

TEST(LibraryFunctions, ModesAndNullNames)
{
    EXPECT_EQ(nullptr, lur_load_library(nullptr, 0));
    HMODULE m = lur_load_library("iphlpapi.dll", 1);
    ASSERT_NE(nullptr, m);
    EXPECT_FALSE(lur_free_library(m, 2));   // frees nothing
    EXPECT_TRUE(lur_free_library(m, 1));    // the platform counts as NT
    DWORD platform = 0;
    EXPECT_TRUE(lur_get_platform_id(&platform));
    EXPECT_EQ(static_cast<DWORD>(VER_PLATFORM_WIN32_NT), platform);
    EXPECT_EQ(nullptr, lur_load_library("no-such-library.dll", 0));
    lurplat_reset_hooks();
}

}  // namespace

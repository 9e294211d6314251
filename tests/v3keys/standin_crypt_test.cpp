// What only the Linux stand-ins can show: keys when advapi32 or its CryptoAPI
// names are missing (kernel32's hide hooks), and the advapi32 stand-in's
// refusal of handles that name no live object.  Each case runs in a process
// of its own (ctest), so the binding starts from nothing in every case.
#include <gtest/gtest.h>

#include <string.h>
#include <lurplat_test.h>

#include "LusUsmKeys.h"
#include "NLurAdvapiAPI.h"

namespace {

using namespace NLurAdvapiAPI;

const unsigned char kPhrase[] = "maplesyrup";
const unsigned char kEngine[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};

void expect_no_keys()
{
    unsigned char key[kLusUsmMaxKeyLength];
    memset(key, 0xa5, sizeof(key));
    size_t length = sizeof(key);
    EXPECT_EQ(kLurNoSystemLibrary, lus_usm_password_to_key(kLusUsmHashMD5, kPhrase, 10, key, &length));
    EXPECT_EQ(sizeof(key), length);
    EXPECT_EQ(kLurNoSystemLibrary, lus_usm_password_to_key(kLusUsmHashSHA1, kPhrase, 1, key, &length));
    EXPECT_EQ(kLurNoSystemLibrary,
              lus_usm_localize_key(kLusUsmHashSHA1, key, 20, kEngine, sizeof(kEngine), key, &length));
    EXPECT_EQ(sizeof(key), length);
    EXPECT_EQ(0xa5, key[0]);
    // The argument checks still come first.
    EXPECT_EQ(kLurBadArgument, lus_usm_password_to_key(kLusUsmHashMD5, kPhrase, 0, key, &length));
}

class UsmKeysWithoutCryptoApi : public ::testing::Test {
protected:
    void TearDown() override { lurplat_reset_hooks(); }
};

// One CryptoAPI name missing is enough: advapi32 binds without the CryptoAPI.
TEST_F(UsmKeysWithoutCryptoApi, OneNameHidden)
{
    lurplat_hide_proc("advapi32.dll", "CryptGetHashParam");
    expect_no_keys();
    EXPECT_TRUE(load());
    EXPECT_FALSE(has_crypt_api());
}

TEST_F(UsmKeysWithoutCryptoApi, AllNamesHidden)
{
    const char *names[] = {"CryptAcquireContextA", "CryptCreateHash", "CryptHashData",   "CryptGetHashParam",
                           "CryptDeriveKey",       "CryptGetUserKey", "CryptGenKey",     "CryptEncrypt",
                           "CryptImportKey",       "CryptSetKeyParam", "CryptDecrypt",   "CryptGenRandom",
                           "CryptDestroyKey",      "CryptDestroyHash", "CryptReleaseContext"};
    for (const char *name : names)
        lurplat_hide_proc("advapi32.dll", name);
    expect_no_keys();
    EXPECT_FALSE(has_crypt_api());
}

// Without advapi32 at all nothing binds; once it is there the next key binds
// it and succeeds.
TEST_F(UsmKeysWithoutCryptoApi, NoAdvapi32ThenBoundLater)
{
    lurplat_hide_module("advapi32.dll");
    expect_no_keys();
    EXPECT_EQ(nullptr, GetModuleHandleA("advapi32.dll"));
    lurplat_reset_hooks();
    unsigned char key[kLusUsmMaxKeyLength];
    size_t length = sizeof(key);
    ASSERT_EQ(kLurOk, lus_usm_password_to_key(kLusUsmHashMD5, kPhrase, 10, key, &length));
    EXPECT_EQ(16u, length);
    EXPECT_EQ(0x9f, key[0]);
    EXPECT_EQ(0x63, key[15]);
}

// The stand-in keeps its handles in a table: a released provider, a destroyed
// hash, a handle of the other kind or a made-up value is refused without
// being used.
TEST(CryptApiStandIn, StaleAndForeignHandlesRefused)
{
    ASSERT_TRUE(load());
    ASSERT_TRUE(has_crypt_api());
    HCRYPTPROV provider = 0;
    ASSERT_TRUE(p_CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
    HCRYPTHASH hash = 0;
    ASSERT_TRUE(p_CryptCreateHash(provider, CALG_MD5, 0, 0, &hash));
    const DWORD invalid = ERROR_INVALID_PARAMETER;
    BYTE value[16];
    DWORD size = sizeof(value);
    HCRYPTHASH other = 0;

    SetLastError(0);
    EXPECT_FALSE(p_CryptCreateHash(hash, CALG_MD5, 0, 0, &other));   // a hash as provider
    EXPECT_EQ(invalid, GetLastError());
    SetLastError(0);
    EXPECT_FALSE(p_CryptHashData(provider, value, 1, 0));            // a provider as hash
    EXPECT_EQ(invalid, GetLastError());
    SetLastError(0);
    EXPECT_FALSE(p_CryptGenRandom(0x1234, sizeof(value), value));    // made up
    EXPECT_EQ(invalid, GetLastError());

    // Flags and algorithms that Windows documents as refused, which Wine
    // lets pass.
    HCRYPTPROV flagged = 0;
    SetLastError(0);
    EXPECT_FALSE(p_CryptAcquireContextA(&flagged, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT | 0x00100000));
    EXPECT_EQ(static_cast<DWORD>(NTE_BAD_FLAGS), GetLastError());
    SetLastError(0);
    EXPECT_FALSE(p_CryptCreateHash(provider, CALG_DES, 0, 0, &other));
    EXPECT_EQ(static_cast<DWORD>(NTE_BAD_ALGID), GetLastError());
    // Keyed or flagged MD5 is refused too.
    SetLastError(0);
    EXPECT_FALSE(p_CryptCreateHash(provider, CALG_MD5, 0x10, 0, &other));
    EXPECT_EQ(static_cast<DWORD>(NTE_BAD_KEY), GetLastError());
    SetLastError(0);
    EXPECT_FALSE(p_CryptCreateHash(provider, CALG_MD5, 0, 4, &other));
    EXPECT_EQ(static_cast<DWORD>(NTE_BAD_FLAGS), GetLastError());
    // A context with key containers does not exist here.
    HCRYPTPROV keyed = 0;
    SetLastError(0);
    EXPECT_FALSE(p_CryptAcquireContextA(&keyed, "container", nullptr, PROV_RSA_FULL, 0));
    EXPECT_EQ(static_cast<DWORD>(NTE_BAD_KEYSET), GetLastError());

    EXPECT_TRUE(p_CryptDestroyHash(hash));
    SetLastError(0);
    EXPECT_FALSE(p_CryptGetHashParam(hash, HP_HASHVAL, value, &size, 0));
    EXPECT_EQ(invalid, GetLastError());
    EXPECT_FALSE(p_CryptDestroyHash(hash));
    EXPECT_TRUE(p_CryptReleaseContext(provider, 0));
    SetLastError(0);
    EXPECT_FALSE(p_CryptReleaseContext(provider, 0));
    EXPECT_EQ(invalid, GetLastError());
    SetLastError(0);
    EXPECT_FALSE(p_CryptCreateHash(provider, CALG_SHA1, 0, 0, &other));
    EXPECT_EQ(invalid, GetLastError());
}

}  // namespace

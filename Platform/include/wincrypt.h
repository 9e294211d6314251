// Linux stand-in for <wincrypt.h>: the CryptoAPI handles, values and the 15
// functions that the SNMP library's cryptographic back end binds from
// advapi32.  The advapi32 stand-in implements the hashing subset (MD5, SHA-1,
// random bytes) and answers the key functions with
// ERROR_CALL_NOT_IMPLEMENTED.
#pragma once
#include <windows.h>

#ifndef WINADVAPI
// Declares a hashing and encryption interface in which each object is an integer handle. A
// provider context comes first; hashes and keys are created from it, fed or used, and destroyed
// before the context is released. The functions return a BOOL, and the reason for a failure is
// read with GetLastError. The guard lets this definition coexist with the same one in windows.h.
#define WINADVAPI __attribute__((visibility("default")))
#endif

// All three handle types are the same integer type, so the compiler does not notice a key passed
// where a hash is expected.
typedef ULONG_PTR HCRYPTPROV;
typedef ULONG_PTR HCRYPTKEY;
typedef ULONG_PTR HCRYPTHASH;
typedef unsigned int ALG_ID;

#define PROV_RSA_FULL 1
#define PROV_RSA_AES 24
// Asks for a temporary context without a stored key container, which is enough for hashing and
// random bytes.
#define CRYPT_VERIFYCONTEXT 0xF0000000
#define CRYPT_NEWKEYSET 0x00000008
#define CRYPT_EXPORTABLE 0x00000001
#define CALG_MD5 0x00008003
#define CALG_SHA1 0x00008004
#define CALG_HMAC 0x00008009
#define CALG_DES 0x00006601
#define CALG_AES_128 0x0000660e
#define HP_ALGID 0x0001
// Reading the value finishes the hash, after which CryptoAPI accepts no more data for it. MD5
// yields 16 bytes and SHA-1 yields 20.
#define HP_HASHVAL 0x0002
#define HP_HASHSIZE 0x0004
#define HP_HMAC_INFO 0x0005
#define KP_IV 1
#define KP_MODE 4
// A value for KP_MODE; it only happens to equal the parameter id KP_IV.
#define CRYPT_MODE_CBC 1
#define CRYPT_MODE_CFB 4
#define PLAINTEXTKEYBLOB 0x8
#define CUR_BLOB_VERSION 2

// ---- hashing subset of the advapi32 stand-in: the flags it accepts and the
// CryptoAPI error codes (Windows declares these in <winerror.h>).
#define CRYPT_SILENT 0x00000040
#define CRYPT_USERDATA 1
// The cast makes these codes negative, while GetLastError returns an unsigned DWORD. An equality
// test still works because the signed side is converted, but an ordering test or a widening to 64
// bits would not match.
#define NTE_BAD_KEY ((HRESULT)0x80090003)
#define NTE_BAD_ALGID ((HRESULT)0x80090008)
#define NTE_BAD_FLAGS ((HRESULT)0x80090009)
#define NTE_BAD_TYPE ((HRESULT)0x8009000A)
#define NTE_BAD_HASH_STATE ((HRESULT)0x8009000C)
#define NTE_NO_MEMORY ((HRESULT)0x8009000E)
#define NTE_BAD_KEYSET ((HRESULT)0x80090016)
#define NTE_PROV_TYPE_NOT_DEF ((HRESULT)0x80090017)
#define NTE_KEYSET_NOT_DEF ((HRESULT)0x80090019)
#define NTE_FAIL ((HRESULT)0x80090020)
// ---- end of the hashing block

#ifdef __cplusplus
extern "C" {
#endif
WINADVAPI BOOL WINAPI CryptAcquireContextA(HCRYPTPROV *phProv, LPCSTR szContainer, LPCSTR szProvider,
                                           DWORD dwProvType, DWORD dwFlags);
WINADVAPI BOOL WINAPI CryptCreateHash(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTKEY hKey, DWORD dwFlags,
                                      HCRYPTHASH *phHash);
// Successive calls continue one message: hashing "ab" and then "c" gives the digest of "abc".
WINADVAPI BOOL WINAPI CryptHashData(HCRYPTHASH hHash, const BYTE *pbData, DWORD dwDataLen, DWORD dwFlags);
// pdwDataLen goes in as the buffer size and comes back as the length of the data, so reset it
// before each reuse.
WINADVAPI BOOL WINAPI CryptGetHashParam(HCRYPTHASH hHash, DWORD dwParam, BYTE *pbData, DWORD *pdwDataLen,
                                        DWORD dwFlags);
WINADVAPI BOOL WINAPI CryptDeriveKey(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTHASH hBaseData, DWORD dwFlags,
                                     HCRYPTKEY *phKey);
WINADVAPI BOOL WINAPI CryptGetUserKey(HCRYPTPROV hProv, DWORD dwKeySpec, HCRYPTKEY *phUserKey);
WINADVAPI BOOL WINAPI CryptGenKey(HCRYPTPROV hProv, ALG_ID Algid, DWORD dwFlags, HCRYPTKEY *phKey);
// Encrypts in place. pdwDataLen is the length of the text and dwBufLen the whole buffer, which
// must leave room for block padding.
WINADVAPI BOOL WINAPI CryptEncrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE *pbData,
                                   DWORD *pdwDataLen, DWORD dwBufLen);
WINADVAPI BOOL WINAPI CryptImportKey(HCRYPTPROV hProv, const BYTE *pbData, DWORD dwDataLen, HCRYPTKEY hPubKey,
                                     DWORD dwFlags, HCRYPTKEY *phKey);
WINADVAPI BOOL WINAPI CryptSetKeyParam(HCRYPTKEY hKey, DWORD dwParam, const BYTE *pbData, DWORD dwFlags);
WINADVAPI BOOL WINAPI CryptDecrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE *pbData,
                                   DWORD *pdwDataLen);
WINADVAPI BOOL WINAPI CryptGenRandom(HCRYPTPROV hProv, DWORD dwLen, BYTE *pbBuffer);
WINADVAPI BOOL WINAPI CryptDestroyKey(HCRYPTKEY hKey);
WINADVAPI BOOL WINAPI CryptDestroyHash(HCRYPTHASH hHash);
WINADVAPI BOOL WINAPI CryptReleaseContext(HCRYPTPROV hProv, DWORD dwFlags);
#ifdef __cplusplus
}
#endif

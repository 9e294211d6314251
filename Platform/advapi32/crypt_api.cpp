// The hashing subset of the CryptoAPI as Windows answers it: verify-context
// providers of the types PROV_RSA_FULL and PROV_RSA_AES, MD5 and SHA-1 hash
// objects with the size query protocol of CryptGetHashParam, and random bytes.
// The digests come from OpenSSL (digest.cpp).  Handles are the addresses of
// objects registered in a table, and a handle is looked up there before it is
// used, so a released, destroyed or foreign handle is refused, never
// dereferenced.  The key functions are in module.cpp (not implemented).
#include <windows.h>
#include <wincrypt.h>

#include <string.h>
#include <mutex>
#include <new>
#include <unordered_map>

#include "digest.h"

namespace {

struct Provider {
    DWORD type;
};

struct Hash {
    ALG_ID algorithm;
    advapi32_digest::Digest *digest;
    // Once the value has been read the hash is finished: it answers the same
    // value again and takes no more data.
    bool finished;
    unsigned char value[advapi32_digest::kMaxDigestLength];
    size_t size;
};

std::mutex g_lock;
std::unordered_map<ULONG_PTR, Provider *> g_providers;
std::unordered_map<ULONG_PTR, Hash *> g_hashes;

BOOL fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

BOOL fail_nte(HRESULT error) { return fail(static_cast<DWORD>(error)); }

// A null handle, or one that names no live object of the kind, is
// ERROR_INVALID_PARAMETER.
template <class T> DWORD find(const std::unordered_map<ULONG_PTR, T *> &table, ULONG_PTR handle, T **object)
{
    *object = nullptr;
    auto it = table.find(handle);
    if (it == table.end())
        return ERROR_INVALID_PARAMETER;
    *object = it->second;
    return ERROR_SUCCESS;
}

// The answer of CryptGetHashParam for a value of `size` bytes at `value`:
// a null buffer asks for the size, a short one gets ERROR_MORE_DATA and the
// size.
BOOL answer_param(const void *value, DWORD size, BYTE *data, DWORD *data_length)
{
    if (data == nullptr) {
        *data_length = size;
        return TRUE;
    }
    if (*data_length < size) {
        *data_length = size;
        return fail(static_cast<DWORD>(ERROR_MORE_DATA));
    }
    memcpy(data, value, size);
    *data_length = size;
    return TRUE;
}

}  // namespace

extern "C" {

BOOL WINAPI CryptAcquireContextA(HCRYPTPROV *provider, LPCSTR container, LPCSTR provider_name, DWORD type,
                                 DWORD flags)
{
    if (provider == nullptr)
        return fail(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    *provider = 0;
    if (type != PROV_RSA_FULL && type != PROV_RSA_AES)
        return fail_nte(NTE_PROV_TYPE_NOT_DEF);
    if ((flags & ~static_cast<DWORD>(CRYPT_VERIFYCONTEXT | CRYPT_SILENT)) != 0)
        return fail_nte(NTE_BAD_FLAGS);
    // Only the default provider of each type is installed here, and it has
    // no key containers: only verify contexts (no private keys) exist.
    if (provider_name != nullptr && provider_name[0] != '\0')
        return fail_nte(NTE_KEYSET_NOT_DEF);
    if ((flags & CRYPT_VERIFYCONTEXT) == 0)
        return fail_nte(NTE_BAD_KEYSET);
    (void)container;
    Provider *object = new (std::nothrow) Provider{type};
    if (object == nullptr)
        return fail_nte(NTE_NO_MEMORY);
    ULONG_PTR handle = reinterpret_cast<ULONG_PTR>(object);
    try {
        std::lock_guard<std::mutex> guard(g_lock);
        g_providers[handle] = object;
    } catch (...) {
        delete object;
        return fail_nte(NTE_NO_MEMORY);
    }
    *provider = handle;
    return TRUE;
}

BOOL WINAPI CryptReleaseContext(HCRYPTPROV provider, DWORD flags)
{
    Provider *object = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        DWORD error = find(g_providers, provider, &object);
        if (error != ERROR_SUCCESS)
            return fail(error);
        if (flags != 0)
            return fail_nte(NTE_BAD_FLAGS);
        g_providers.erase(provider);
    }
    delete object;
    return TRUE;
}

BOOL WINAPI CryptCreateHash(HCRYPTPROV provider, ALG_ID algorithm, HCRYPTKEY key, DWORD flags, HCRYPTHASH *hash)
{
    if (hash == nullptr)
        return fail(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    *hash = 0;
    std::lock_guard<std::mutex> guard(g_lock);
    Provider *owner = nullptr;
    DWORD error = find(g_providers, provider, &owner);
    if (error != ERROR_SUCCESS)
        return fail(error);
    if (flags != 0)
        return fail_nte(NTE_BAD_FLAGS);
    advapi32_digest::Kind kind;
    if (algorithm == CALG_MD5)
        kind = advapi32_digest::kMD5;
    else if (algorithm == CALG_SHA1)
        kind = advapi32_digest::kSHA1;
    else
        return fail_nte(NTE_BAD_ALGID);
    // MD5 and SHA-1 are not keyed.
    if (key != 0)
        return fail_nte(NTE_BAD_KEY);
    Hash *object = new (std::nothrow) Hash{algorithm, advapi32_digest::create(kind), false, {}, 0};
    if (object == nullptr)
        return fail_nte(NTE_NO_MEMORY);
    if (object->digest == nullptr) {
        delete object;
        return fail_nte(NTE_NO_MEMORY);
    }
    ULONG_PTR handle = reinterpret_cast<ULONG_PTR>(object);
    try {
        g_hashes[handle] = object;
    } catch (...) {
        advapi32_digest::destroy(object->digest);
        delete object;
        return fail_nte(NTE_NO_MEMORY);
    }
    *hash = handle;
    return TRUE;
}

BOOL WINAPI CryptHashData(HCRYPTHASH hash, const BYTE *data, DWORD length, DWORD flags)
{
    Hash *object = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        DWORD error = find(g_hashes, hash, &object);
        if (error != ERROR_SUCCESS)
            return fail(error);
        if ((flags & ~static_cast<DWORD>(CRYPT_USERDATA)) != 0)
            return fail_nte(NTE_BAD_FLAGS);
        if (object->finished)
            return fail_nte(NTE_BAD_HASH_STATE);
        if (data == nullptr && length != 0)
            return fail(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    // The digest itself outside the table's lock, as on Windows hashes of
    // different handles run at once; a handle serves one thread at a time.
    if (!advapi32_digest::update(object->digest, data, length))
        return fail_nte(NTE_FAIL);
    return TRUE;
}

BOOL WINAPI CryptGetHashParam(HCRYPTHASH hash, DWORD param, BYTE *data, DWORD *data_length, DWORD flags)
{
    std::lock_guard<std::mutex> guard(g_lock);
    Hash *object = nullptr;
    DWORD error = find(g_hashes, hash, &object);
    if (error != ERROR_SUCCESS)
        return fail(error);
    if (data_length == nullptr)
        return fail(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    if (flags != 0)
        return fail_nte(NTE_BAD_FLAGS);
    advapi32_digest::Kind kind = object->algorithm == CALG_MD5 ? advapi32_digest::kMD5 : advapi32_digest::kSHA1;
    DWORD size = static_cast<DWORD>(advapi32_digest::length_of(kind));
    switch (param) {
    case HP_ALGID: {
        DWORD algorithm = object->algorithm;
        return answer_param(&algorithm, sizeof(algorithm), data, data_length);
    }
    case HP_HASHSIZE:
        return answer_param(&size, sizeof(size), data, data_length);
    case HP_HASHVAL:
        // Any query of the value ends the hash, also one for its size only
        // or with too short a buffer.
        if (!object->finished) {
            if (!advapi32_digest::finish(object->digest, object->value, &object->size))
                return fail_nte(NTE_FAIL);
            object->finished = true;
        }
        return answer_param(object->value, size, data, data_length);
    default:
        return fail_nte(NTE_BAD_TYPE);
    }
}

BOOL WINAPI CryptDestroyHash(HCRYPTHASH hash)
{
    Hash *object = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        DWORD error = find(g_hashes, hash, &object);
        if (error != ERROR_SUCCESS)
            return fail(error);
        g_hashes.erase(hash);
    }
    advapi32_digest::destroy(object->digest);
    delete object;
    return TRUE;
}

BOOL WINAPI CryptGenRandom(HCRYPTPROV provider, DWORD length, BYTE *buffer)
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        Provider *owner = nullptr;
        DWORD error = find(g_providers, provider, &owner);
        if (error != ERROR_SUCCESS)
            return fail(error);
    }
    if (length == 0)
        return TRUE;
    if (buffer == nullptr)
        return fail(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    if (!advapi32_digest::random_bytes(buffer, length))
        return fail_nte(NTE_FAIL);
    return TRUE;
}

}  // extern "C"

#include "LusUsmKeys.h"

#include <windows.h>
#include <wincrypt.h>
#include <string.h>
#include <new>

#include "CLurCriticalSection.h"
#include "LusLibraryLock.h"
#include "NLurAdvapiAPI.h"

namespace {

// The password-to-key algorithm hashes this many bytes of the repeated pass
// phrase.
const size_t kExpandedLength = 0x100000;
// The pass phrase is repeated into a buffer of this size (plus room to start
// at any phase of the phrase), so that the whole 1 MiB takes 16 hash calls.
const size_t kChunkLength = 0x10000;

ALG_ID algorithm_of(ELusUsmHash hash) { return hash == kLusUsmHashMD5 ? CALG_MD5 : CALG_SHA1; }

// Overwrites key material before the memory is given back; volatile so that
// the stores are not dropped as dead.
void wipe(unsigned char *data, size_t length)
{
    volatile unsigned char *p = data;
    while (length-- > 0)
        *p++ = 0;
}

// One hash object on a verify-context provider, both released when the
// scope ends.  Used only under lus_library_lock with the CryptoAPI bound:
// key generation and every use of the platform's cryptographic functions
// by the SNMP library are serialised by that lock.
class CLusCryptHash {
public:
    CLusCryptHash() = default;
    ~CLusCryptHash()
    {
        if (m_hash != 0)
            NLurAdvapiAPI::p_CryptDestroyHash(m_hash);
        if (m_provider != 0)
            NLurAdvapiAPI::p_CryptReleaseContext(m_provider, 0);
    }

    bool open(ALG_ID algorithm)
    {
        if (!NLurAdvapiAPI::p_CryptAcquireContextA(&m_provider, nullptr, nullptr, PROV_RSA_FULL,
                                                   CRYPT_VERIFYCONTEXT)) {
            m_provider = 0;
            return false;
        }
        if (!NLurAdvapiAPI::p_CryptCreateHash(m_provider, algorithm, 0, 0, &m_hash)) {
            m_hash = 0;
            return false;
        }
        return true;
    }

    bool add(const unsigned char *data, size_t length)
    {
        while (length > 0) {
            DWORD piece = length > kExpandedLength ? static_cast<DWORD>(kExpandedLength) : static_cast<DWORD>(length);
            if (!NLurAdvapiAPI::p_CryptHashData(m_hash, data, piece, 0))
                return false;
            data += piece;
            length -= piece;
        }
        return true;
    }

    // Writes the digest (expected_length bytes) to out.
    bool finish(unsigned char *out, size_t expected_length)
    {
        DWORD length = static_cast<DWORD>(expected_length);
        if (!NLurAdvapiAPI::p_CryptGetHashParam(m_hash, HP_HASHVAL, out, &length, 0))
            return false;
        return length == expected_length;
    }

private:
    CLusCryptHash(const CLusCryptHash &) = delete;
    CLusCryptHash &operator=(const CLusCryptHash &) = delete;
    HCRYPTPROV m_provider = 0;
    HCRYPTHASH m_hash = 0;
};

// Binds advapi32 and answers whether the CryptoAPI can be used.  Called under
// lus_library_lock (the binding takes it again, which is allowed).
bool crypt_api_ready() { return NLurAdvapiAPI::load() && NLurAdvapiAPI::has_crypt_api(); }

// Hashes the first kExpandedLength bytes of the endlessly repeated pass
// phrase.
bool hash_expanded(CLusCryptHash &hash, const unsigned char *pass_phrase, size_t pass_phrase_length)
{
    if (pass_phrase_length >= kChunkLength) {
        // Long enough to be hashed from where it lies, the whole phrase at a
        // time (the last time only what is left of the 1 MiB).
        for (size_t done = 0; done < kExpandedLength;) {
            size_t piece = pass_phrase_length < kExpandedLength - done ? pass_phrase_length : kExpandedLength - done;
            if (!hash.add(pass_phrase, piece))
                return false;
            done += piece;
        }
        return true;
    }
    // The repeated phrase with pass_phrase_length - 1 bytes more, so that a
    // chunk can start at any phase of the phrase.
    const size_t buffer_length = kChunkLength + pass_phrase_length - 1;
    unsigned char *buffer = new (std::nothrow) unsigned char[buffer_length];
    if (buffer == nullptr)
        return false;
    for (size_t i = 0; i < buffer_length; i += pass_phrase_length) {
        size_t piece = buffer_length - i < pass_phrase_length ? buffer_length - i : pass_phrase_length;
        memcpy(buffer + i, pass_phrase, piece);
    }
    bool ok = true;
    for (size_t done = 0; ok && done < kExpandedLength; done += kChunkLength)
        ok = hash.add(buffer + done % pass_phrase_length, kChunkLength);
    wipe(buffer, buffer_length);
    delete[] buffer;
    return ok;
}

}  // namespace

size_t lus_usm_key_length(ELusUsmHash hash)
{
    switch (hash) {
    case kLusUsmHashMD5:
        return 16;
    case kLusUsmHashSHA1:
        return 20;
    }
    return 0;
}

ELurStatus lus_usm_password_to_key(ELusUsmHash hash, const unsigned char *pass_phrase, size_t pass_phrase_length,
                                   unsigned char *key, size_t *key_length)
{
    size_t digest_length = lus_usm_key_length(hash);
    if (pass_phrase == nullptr || pass_phrase_length == 0 || key == nullptr || key_length == nullptr ||
        digest_length == 0 || *key_length < digest_length)
        return kLurBadArgument;
    CLurLockGuard guard(lus_library_lock);
    if (!crypt_api_ready())
        return kLurNoSystemLibrary;
    CLusCryptHash digest;
    if (!digest.open(algorithm_of(hash)) || !hash_expanded(digest, pass_phrase, pass_phrase_length) ||
        !digest.finish(key, digest_length))
        return kLurFailed;
    *key_length = digest_length;
    return kLurOk;
}

ELurStatus lus_usm_localize_key(ELusUsmHash hash, const unsigned char *ku, size_t ku_length,
                                const unsigned char *engine_id, size_t engine_id_length, unsigned char *kul,
                                size_t *kul_length)
{
    size_t digest_length = lus_usm_key_length(hash);
    if (ku == nullptr || ku_length == 0 || engine_id == nullptr || engine_id_length == 0 || kul == nullptr ||
        kul_length == nullptr || digest_length == 0 || *kul_length < digest_length)
        return kLurBadArgument;
    CLurLockGuard guard(lus_library_lock);
    if (!crypt_api_ready())
        return kLurNoSystemLibrary;
    CLusCryptHash digest;
    if (!digest.open(algorithm_of(hash)) || !digest.add(ku, ku_length) || !digest.add(engine_id, engine_id_length) ||
        !digest.add(ku, ku_length) || !digest.finish(kul, digest_length))
        return kLurFailed;
    *kul_length = digest_length;
    return kLurOk;
}

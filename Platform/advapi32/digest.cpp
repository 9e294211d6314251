/*
 * Wraps libcrypto's message digests and random generator so that callers need no OpenSSL types. A
 * caller gets a Digest from create, feeds it with update, ends it with finish and releases it with
 * destroy. Failures come back as null or false, and a failed create leaves nothing to release.
 */
#include "digest.h"

#include <limits.h>
#include <new>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace advapi32_digest {

struct Digest {
    EVP_MD_CTX *context;
};

namespace {

const EVP_MD *method_of(Kind kind) { return kind == kMD5 ? EVP_md5() : EVP_sha1(); }

// The CryptoAPI reads no configuration file, so libcrypto is started
// without its own (openssl.cnf) when the module loads.  libcrypto starts once
// per process: its other users in the process then read none either.
struct StartWithoutConfiguration {
    StartWithoutConfiguration() { OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr); }
} s_start_without_configuration;

}  // namespace

Digest *create(Kind kind)
{
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    if (context == nullptr)
        return nullptr;
    if (EVP_DigestInit_ex(context, method_of(kind), nullptr) != 1) {
        EVP_MD_CTX_free(context);
        return nullptr;
    }
    Digest *digest = new (std::nothrow) Digest;
    if (digest == nullptr) {
        EVP_MD_CTX_free(context);
        return nullptr;
    }
    digest->context = context;
    return digest;
}

bool update(Digest *digest, const void *data, size_t length)
{
    // An empty piece succeeds without reaching libcrypto, so data may be null when length is 0.
    return length == 0 || EVP_DigestUpdate(digest->context, data, length) == 1;
}

bool finish(Digest *digest, unsigned char *out, size_t *length)
{
    unsigned int written = 0;
    if (EVP_DigestFinal_ex(digest->context, out, &written) != 1)
        return false;
    *length = written;
    return true;
}

void destroy(Digest *digest)
{
    if (digest == nullptr)
        return;
    EVP_MD_CTX_free(digest->context);
    delete digest;
}

size_t length_of(Kind kind) { return kind == kMD5 ? 16 : 20; }

bool random_bytes(unsigned char *out, size_t length)
{
    while (length > 0) {
        // RAND_bytes counts in int, so a larger request goes in pieces: 3,000,000,000 bytes become
        // 2,147,483,647 and then 852,516,353. If a later piece fails, the earlier ones are already
        // written to out.
        int piece = length > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
        if (RAND_bytes(out, piece) != 1)
            return false;
        out += piece;
        length -= static_cast<size_t>(piece);
    }
    return true;
}

}  // namespace advapi32_digest

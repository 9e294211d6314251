// The digests and random bytes behind the advapi32 stand-in's CryptoAPI
// hashing, over OpenSSL's libcrypto.  Kept apart from the Windows headers:
// this file and digest.cpp see only the C library and OpenSSL.
#pragma once
#include <stddef.h>

namespace advapi32_digest {

enum Kind { kMD5, kSHA1 };

const size_t kMaxDigestLength = 20;

struct Digest;

// A running digest of the kind; null when it cannot be made.
Digest *create(Kind kind);
bool update(Digest *digest, const void *data, size_t length);
// Ends the digest and writes its value (16 or 20 bytes) to out, which holds
// kMaxDigestLength bytes.  No update may follow.
bool finish(Digest *digest, unsigned char *out, size_t *length);
void destroy(Digest *digest);
// The digest length of the kind.
size_t length_of(Kind kind);

// Cryptographically strong random bytes.
bool random_bytes(unsigned char *out, size_t length);

}  // namespace advapi32_digest

// LusUsmKeys: the User-based Security Model's keys (RFC 3414): the
// password-to-key algorithm (A.2.1 with MD5, A.2.2 with SHA-1) and the key
// localisation (2.6), hashed with the platform's CryptoAPI, each key on a
// provider and hash object of its own, so that threads make keys at once
// (lus_library_lock guards only the CryptoAPI's binding).  No minimum
// pass-phrase length.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "ELurStatus.h"

enum ELusUsmHash : int32_t {
    kLusUsmHashMD5 = 1,
    kLusUsmHashSHA1 = 2,
};

// The longest key or digest these functions write (SHA-1).
const size_t kLusUsmMaxKeyLength = 20;

// The digest length of the hash: 16, 20, or 0 for an unknown hash.
size_t lus_usm_key_length(ELusUsmHash hash);

// Ku from a pass phrase of at least one byte.  *key_length holds the room at
// key on entry and the key's length (16 or 20) on success.
//   kLurBadArgument      null pointer, empty pass phrase, unknown hash, too
//                        little room
//   kLurNoSystemLibrary  the CryptoAPI entry points are not bound
//   kLurFailed           the platform's hashing failed
ELurStatus lus_usm_password_to_key(ELusUsmHash hash, const unsigned char *pass_phrase,
                                   size_t pass_phrase_length, unsigned char *key,
                                   size_t *key_length);

// Kul = H(Ku | engine ID | Ku).  Same answers; an empty engine ID or key is
// kLurBadArgument.
ELurStatus lus_usm_localize_key(ELusUsmHash hash, const unsigned char *ku, size_t ku_length,
                                const unsigned char *engine_id, size_t engine_id_length,
                                unsigned char *kul, size_t *kul_length);

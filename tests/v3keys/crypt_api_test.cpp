// The CryptoAPI hashing subset as the key code binds it (NLurAdvapiAPI): the
// same expectations run against the Linux stand-in and, under Wine, against
// a real CryptoAPI, so that the stand-in answers as Windows does.
#include <gtest/gtest.h>

#include <string.h>
#include <string>

#include "KeyTestSupport.h"

namespace {

using namespace NLurAdvapiAPI;

// Used below as an algorithm that the fixture's PROV_RSA_FULL provider has to refuse.
const ALG_ID kCalgSha256 = 0x0000800c;

// Gives each test a fresh provider without a key container, which is all that hashing and random
// bytes need, and releases it afterwards.
class CryptApi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Binding comes first because the p_ variables can be called only once they are bound. A
        // failed assertion here keeps the test body from running.
        ASSERT_TRUE(load());
        ASSERT_TRUE(has_crypt_api());
        ASSERT_TRUE(p_CryptAcquireContextA(&m_provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
        ASSERT_NE(0u, m_provider);
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp failed, and then the handle may still be 0, which a
        // release would refuse.
        if (m_provider != 0) {
            EXPECT_TRUE(p_CryptReleaseContext(m_provider, 0));
        }
    }

    // A helper that returns a value cannot use the ASSERT macros, so a failure is recorded and 0
    // comes back; callers assert that the handle is not 0 before they go on.
    HCRYPTHASH make_hash(ALG_ID algorithm)
    {
        HCRYPTHASH hash = 0;
        EXPECT_TRUE(p_CryptCreateHash(m_provider, algorithm, 0, 0, &hash));
        return hash;
    }

    HCRYPTPROV m_provider = 0;
};

// Folds a call's result and its error into one number for comparison with a table row. The last
// error means something only after a failure, so it is not read on success. Callers clear it
// beforehand, so that an error left by an earlier call cannot pass for this one's.
DWORD error_of(BOOL ok) { return ok ? 0 : GetLastError(); }

// Provider types and flags that a verify context takes, and some it refuses.
struct AcquireRow {
    const char *name;
    DWORD type;
    DWORD flags;
    DWORD error;   // 0: acquired
};

// Does not build on the CryptApi fixture, since acquiring the provider is itself under test; the
// body therefore has to call load() for itself.
class Acquire : public ::testing::TestWithParam<AcquireRow> {};

TEST_P(Acquire, ProviderTypesAndFlags)
{
    const AcquireRow &row = GetParam();
    ASSERT_TRUE(load());
    HCRYPTPROV provider = 0;
    SetLastError(0);
    BOOL ok = p_CryptAcquireContextA(&provider, nullptr, nullptr, row.type, row.flags);
    EXPECT_EQ(row.error, error_of(ok));
    if (ok) {
        EXPECT_NE(0u, provider);
        EXPECT_TRUE(p_CryptReleaseContext(provider, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(
    CryptApi, Acquire,
    ::testing::Values(AcquireRow{"rsa_full", PROV_RSA_FULL, CRYPT_VERIFYCONTEXT, 0},
                      AcquireRow{"rsa_aes", PROV_RSA_AES, CRYPT_VERIFYCONTEXT, 0},
                      AcquireRow{"silent", PROV_RSA_FULL, CRYPT_VERIFYCONTEXT | CRYPT_SILENT, 0},
                      AcquireRow{"unknown_type", 999, CRYPT_VERIFYCONTEXT,
                                 static_cast<DWORD>(NTE_PROV_TYPE_NOT_DEF)}),
    RowName());

// Two providers at once are two handles; random bytes come from either.
TEST_F(CryptApi, TwoProvidersAndRandomBytes)
{
    HCRYPTPROV second = 0;
    ASSERT_TRUE(p_CryptAcquireContextA(&second, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT));
    EXPECT_NE(m_provider, second);
    unsigned char a[32], b[32], zero[32];
    memset(a, 0, sizeof(a));
    memset(b, 0, sizeof(b));
    memset(zero, 0, sizeof(zero));
    EXPECT_TRUE(p_CryptGenRandom(m_provider, sizeof(a), a));
    EXPECT_TRUE(p_CryptGenRandom(second, sizeof(b), b));
    // The buffers were cleared first, so a call that reports success without writing is caught.
    // Real random bytes fail this or the next check by chance about once in 2^256 runs.
    EXPECT_NE(0, memcmp(a, zero, sizeof(a)));
    EXPECT_NE(0, memcmp(a, b, sizeof(a)));
    // A request for no bytes has to succeed as well.
    EXPECT_TRUE(p_CryptGenRandom(second, 0, b));
    EXPECT_TRUE(p_CryptReleaseContext(second, 0));
}

// Known digests (RFC 1321, FIPS 180), the data given in one piece, in
// several pieces with an empty one among them, and not at all.
struct DigestRow {
    const char *name;
    ALG_ID algorithm;
    const char *data;
    size_t split;       // bytes of the first piece; the rest follows after an empty piece
    const char *digest;
};

// Takes the provider from CryptApi and the row from WithParamInterface; the fixture is already a
// Test, so TestWithParam would bring in a second one.
class Digests : public CryptApi, public ::testing::WithParamInterface<DigestRow> {};

TEST_P(Digests, KnownValues)
{
    const DigestRow &row = GetParam();
    HCRYPTHASH hash = make_hash(row.algorithm);
    ASSERT_NE(0u, hash);
    const BYTE *data = reinterpret_cast<const BYTE *>(row.data);
    DWORD length = static_cast<DWORD>(strlen(row.data));
    DWORD first = static_cast<DWORD>(row.split);
    // The empty rows make no data call at all, so they show the digest of a hash object that was
    // created and then read at once.
    if (length > 0) {
        EXPECT_TRUE(p_CryptHashData(hash, data, first, 0));
        // The empty piece must succeed and leave the digest unchanged. For "message digest" with a
        // split of 5 the pieces are "messa", nothing and the remaining 9 bytes.
        EXPECT_TRUE(p_CryptHashData(hash, data + first, 0, 0));
        EXPECT_TRUE(p_CryptHashData(hash, data + first, length - first, 0));
    }
    BYTE value[64];
    // Goes in as the room of 64 and comes back as the digest's length, 16 or 20. The text is built
    // from that length, so a wrong length fails the comparison too.
    DWORD size = sizeof(value);
    ASSERT_TRUE(p_CryptGetHashParam(hash, HP_HASHVAL, value, &size, 0));
    EXPECT_EQ(row.digest, to_hex(value, size));
    EXPECT_TRUE(p_CryptDestroyHash(hash));
}

// The 56-byte SHA-1 message needs a second 64-byte block, because its padding takes at least 9
// more bytes; the split at 33 falls inside the first block.
INSTANTIATE_TEST_SUITE_P(
    CryptApi, Digests,
    ::testing::Values(DigestRow{"md5_abc", CALG_MD5, "abc", 3, "900150983cd24fb0d6963f7d28e17f72"},
                      DigestRow{"md5_split", CALG_MD5, "message digest", 5, "f96b697d7cb7938d525a2f31aaf161d0"},
                      DigestRow{"md5_empty", CALG_MD5, "", 0, "d41d8cd98f00b204e9800998ecf8427e"},
                      DigestRow{"sha1_abc", CALG_SHA1, "abc", 1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
                      DigestRow{"sha1_split", CALG_SHA1,
                                "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 33,
                                "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
                      DigestRow{"sha1_empty", CALG_SHA1, "", 0, "da39a3ee5e6b4b0d3255bfef95601890afd80709"}),
    RowName());

// Algorithms that are no hash of this provider are refused.
class BadAlgorithms : public CryptApi, public ::testing::WithParamInterface<ALG_ID> {};

TEST_P(BadAlgorithms, RefusedWithBadAlgid)
{
    HCRYPTHASH hash = 0;
    SetLastError(0);
    EXPECT_EQ(static_cast<DWORD>(NTE_BAD_ALGID), error_of(p_CryptCreateHash(m_provider, GetParam(), 0, 0, &hash)));
    // A refused call must leave the caller's handle as it was.
    EXPECT_EQ(0u, hash);
}

// CALG_AES_128 is a cipher and not a hash, while SHA-256 is a hash that a PROV_RSA_FULL provider
// does not offer.
INSTANTIATE_TEST_SUITE_P(CryptApi, BadAlgorithms,
                         ::testing::Values(static_cast<ALG_ID>(0), static_cast<ALG_ID>(CALG_AES_128), kCalgSha256,
                                           static_cast<ALG_ID>(0x00008099)));

// The parameters of a hash object and the in/out size of their buffer: a
// null buffer asks for the size, a short one gets ERROR_MORE_DATA and the
// size, a longer one the value and its size.
struct ParamRow {
    const char *name;
    ALG_ID algorithm;
    DWORD param;
    bool null_buffer;
    DWORD room;
    DWORD error;
    DWORD size;         // *pdwDataLen afterwards
    const char *value;  // when a value is written
};

class HashParams : public CryptApi, public ::testing::WithParamInterface<ParamRow> {};

TEST_P(HashParams, SizesAndValues)
{
    const ParamRow &row = GetParam();
    HCRYPTHASH hash = make_hash(row.algorithm);
    ASSERT_NE(0u, hash);
    // Every row hashes the same "abc", so the digests in the table are the known ones for that
    // text.
    ASSERT_TRUE(p_CryptHashData(hash, reinterpret_cast<const BYTE *>("abc"), 3, 0));
    BYTE value[64];
    // The fill shows whether the buffer was written: a row without an expected value must find the
    // first byte still 0xa5, also after ERROR_MORE_DATA.
    memset(value, 0xa5, sizeof(value));
    DWORD size = row.room;
    SetLastError(0);
    EXPECT_EQ(row.error, error_of(p_CryptGetHashParam(hash, row.param, row.null_buffer ? nullptr : value, &size, 0)));
    EXPECT_EQ(row.size, size);
    if (row.value != nullptr)
        EXPECT_EQ(row.value, to_hex(value, size));
    else
        EXPECT_EQ(0xa5, value[0]);
    EXPECT_TRUE(p_CryptDestroyHash(hash));
}

const DWORD kMoreData = ERROR_MORE_DATA;

// HP_HASHSIZE and HP_ALGID return a DWORD, shown in memory order with the low byte first: 16 is
// 0x10 and reads "10000000", and CALG_MD5, 0x8003, reads "03800000". The short rows offer less
// than the value needs and get the full size back. The unknown parameter leaves the size at the 64
// that went in.
INSTANTIATE_TEST_SUITE_P(
    CryptApi, HashParams,
    ::testing::Values(
        ParamRow{"md5_size_query", CALG_MD5, HP_HASHVAL, true, 0, 0, 16, nullptr},
        ParamRow{"sha1_size_query", CALG_SHA1, HP_HASHVAL, true, 0, 0, 20, nullptr},
        ParamRow{"md5_short", CALG_MD5, HP_HASHVAL, false, 15, kMoreData, 16, nullptr},
        ParamRow{"sha1_short", CALG_SHA1, HP_HASHVAL, false, 16, kMoreData, 20, nullptr},
        ParamRow{"md5_exact", CALG_MD5, HP_HASHVAL, false, 16, 0, 16, "900150983cd24fb0d6963f7d28e17f72"},
        ParamRow{"sha1_larger", CALG_SHA1, HP_HASHVAL, false, 64, 0, 20, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        ParamRow{"md5_hash_size", CALG_MD5, HP_HASHSIZE, false, 4, 0, 4, "10000000"},
        ParamRow{"sha1_hash_size", CALG_SHA1, HP_HASHSIZE, false, 8, 0, 4, "14000000"},
        ParamRow{"hash_size_query", CALG_SHA1, HP_HASHSIZE, true, 0, 0, 4, nullptr},
        ParamRow{"hash_size_short", CALG_SHA1, HP_HASHSIZE, false, 2, kMoreData, 4, nullptr},
        ParamRow{"md5_algid", CALG_MD5, HP_ALGID, false, 4, 0, 4, "03800000"},
        ParamRow{"sha1_algid", CALG_SHA1, HP_ALGID, false, 4, 0, 4, "04800000"},
        ParamRow{"unknown_param", CALG_MD5, 0x77, false, 64, static_cast<DWORD>(NTE_BAD_TYPE), 64, nullptr}),
    RowName());

// Any query of the value ends the hash, also one for the size only or with
// too small a buffer: it takes no more data, and its value stays the value
// of the data before the query.
struct FinalRow {
    const char *name;
    bool null_buffer;
    DWORD room;
    DWORD error;
};

class ValueQueries : public CryptApi, public ::testing::WithParamInterface<FinalRow> {};

// Hashes "a", queries the value in the row's way, tries to add "b", then reads the digest.
TEST_P(ValueQueries, EndTheHash)
{
    const FinalRow &row = GetParam();
    HCRYPTHASH hash = make_hash(CALG_SHA1);
    ASSERT_NE(0u, hash);
    ASSERT_TRUE(p_CryptHashData(hash, reinterpret_cast<const BYTE *>("a"), 1, 0));
    BYTE value[20];
    DWORD size = row.room;
    SetLastError(0);
    EXPECT_EQ(row.error, error_of(p_CryptGetHashParam(hash, HP_HASHVAL, row.null_buffer ? nullptr : value, &size, 0)));
    // The full digest size comes back in all three cases: no buffer, 4 bytes of room and exactly
    // 20.
    EXPECT_EQ(20u, size);
    SetLastError(0);
    EXPECT_EQ(static_cast<DWORD>(NTE_BAD_HASH_STATE),
              error_of(p_CryptHashData(hash, reinterpret_cast<const BYTE *>("b"), 1, 0)));
    // Reading twice shows that a finished hash can be queried again. The digest is that of "a"
    // alone, so the refused "b" left no trace in it.
    for (int read = 0; read < 2; ++read) {
        memset(value, 0, sizeof(value));
        size = sizeof(value);
        ASSERT_TRUE(p_CryptGetHashParam(hash, HP_HASHVAL, value, &size, 0));
        EXPECT_EQ("86f7e437faa5a7fce15d1ddcb9eaeaea377667b8", to_hex(value, size));
    }
    EXPECT_TRUE(p_CryptDestroyHash(hash));
}

INSTANTIATE_TEST_SUITE_P(CryptApi, ValueQueries,
                         ::testing::Values(FinalRow{"size_query", true, 0, 0},
                                           FinalRow{"short_buffer", false, 4, kMoreData},
                                           FinalRow{"value", false, 20, 0}),
                         RowName());

// Two hash objects of one provider are independent.
TEST_F(CryptApi, InterleavedHashes)
{
    HCRYPTHASH md5 = make_hash(CALG_MD5);
    HCRYPTHASH sha1 = make_hash(CALG_SHA1);
    ASSERT_NE(0u, md5);
    ASSERT_NE(0u, sha1);
    EXPECT_NE(md5, sha1);
    const BYTE *abc = reinterpret_cast<const BYTE *>("abc");
    // One byte goes to each object in turn, so any state they shared would mix the two streams and
    // spoil both digests.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(p_CryptHashData(md5, abc + i, 1, 0));
        EXPECT_TRUE(p_CryptHashData(sha1, abc + i, 1, 0));
    }
    BYTE value[20];
    DWORD size = sizeof(value);
    ASSERT_TRUE(p_CryptGetHashParam(md5, HP_HASHVAL, value, &size, 0));
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", to_hex(value, size));
    // The MD5 query cut size down to 16, so without this reset the 20-byte SHA-1 value would get
    // ERROR_MORE_DATA.
    size = sizeof(value);
    ASSERT_TRUE(p_CryptGetHashParam(sha1, HP_HASHVAL, value, &size, 0));
    EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", to_hex(value, size));
    EXPECT_TRUE(p_CryptDestroyHash(md5));
    EXPECT_TRUE(p_CryptDestroyHash(sha1));
}

// Null handles are refused.
TEST_F(CryptApi, NullHandles)
{
    const DWORD invalid = ERROR_INVALID_PARAMETER;
    HCRYPTHASH hash = 0;
    BYTE value[20];
    DWORD size = sizeof(value);
    // All the calls here expect the same code, so the error is cleared before each one; otherwise
    // the code left by the previous call would satisfy the check.
    SetLastError(0);
    EXPECT_EQ(invalid, error_of(p_CryptCreateHash(0, CALG_MD5, 0, 0, &hash)));
    SetLastError(0);
    EXPECT_EQ(invalid, error_of(p_CryptHashData(0, reinterpret_cast<const BYTE *>("a"), 1, 0)));
    SetLastError(0);
    EXPECT_EQ(invalid, error_of(p_CryptGetHashParam(0, HP_HASHVAL, value, &size, 0)));
    SetLastError(0);
    EXPECT_EQ(invalid, error_of(p_CryptDestroyHash(0)));
    SetLastError(0);
    EXPECT_EQ(invalid, error_of(p_CryptGenRandom(0, sizeof(value), value)));
    SetLastError(0);
    EXPECT_EQ(invalid, error_of(p_CryptReleaseContext(0, 0)));
}

}  // namespace

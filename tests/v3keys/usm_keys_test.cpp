// The SNMPv3 user keys over the platform's CryptoAPI: the published
// password-to-key and localisation vectors, short and long pass phrases
// against digests computed independently, the argument checks, the
// platform's failures, the cost of one key in hash calls, and keys made on
// several threads at once.  Runs on the Linux stand-in and under Wine.
#include <gtest/gtest.h>

#include <string.h>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "KeyTestSupport.h"
#include "LusUsmKeys.h"

namespace {

// The bytes hashed for one key from a pass phrase: the phrase is repeated, and its last copy cut,
// to fill exactly 2^20 bytes.
const size_t kExpanded = 1048576;

// Leaves out the terminating zero, which is not part of a pass phrase.
std::vector<unsigned char> text_bytes(const char *text)
{
    return std::vector<unsigned char>(text, text + strlen(text));
}

// A pass phrase of any length whose bytes do not repeat with a period that
// divides the chunk sizes an implementation may use.
std::vector<unsigned char> pattern(size_t length)
{
    std::vector<unsigned char> bytes(length);
    // The step of 7 shares no factor with 94, so all 94 values from 0x21 to 0x7e appear before the
    // sequence repeats. The period of 94 contains the prime 47 and so divides no power of two such
    // as 65536.
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(0x21 + (i * 7) % 94);
    return bytes;
}

// Makes the key from a pass phrase and returns it as hexadecimal. A failure comes back as "status"
// and its number, which can equal no digest, so a failed comparison shows the code.
std::string ku_hex(ELusUsmHash hash, const std::vector<unsigned char> &phrase)
{
    unsigned char key[kLusUsmMaxKeyLength];
    size_t length = sizeof(key);
    ELurStatus status = lus_usm_password_to_key(hash, phrase.data(), phrase.size(), key, &length);
    if (status != kLurOk)
        return "status " + std::to_string(status);
    return to_hex(key, length);
}

// The localising counterpart of ku_hex, with the same form for failures. It takes the key as
// bytes, so a test can pass a published key instead of one it has just computed.
std::string kul_hex(ELusUsmHash hash, const std::vector<unsigned char> &ku, const std::vector<unsigned char> &engine)
{
    unsigned char key[kLusUsmMaxKeyLength];
    size_t length = sizeof(key);
    ELurStatus status = lus_usm_localize_key(hash, ku.data(), ku.size(), engine.data(), engine.size(), key, &length);
    if (status != kLurOk)
        return "status " + std::to_string(status);
    return to_hex(key, length);
}

// Checks that the CryptoAPI is bound before the body runs, which CCryptSpy needs: it saves and
// replaces the bound pointers.
class UsmKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(NLurAdvapiAPI::load());
        ASSERT_TRUE(NLurAdvapiAPI::has_crypt_api());
    }
};

// RFC 3414 A.3.1 (MD5) and A.3.2 (SHA-1).
struct PublishedVector {
    ELusUsmHash hash;
    const char *ku;
    const char *kul;
};

class PublishedVectors : public UsmKeys, public ::testing::WithParamInterface<PublishedVector> {};

TEST_P(PublishedVectors, MasterAndLocalisedKey)
{
    const PublishedVector &row = GetParam();
    const std::vector<unsigned char> engine = from_hex("000000000000000000000002");
    EXPECT_EQ(row.ku, ku_hex(row.hash, text_bytes("maplesyrup")));
    // Starts from the published key and not from the result of the line above, so an error in one
    // step does not show up as an error in the other.
    EXPECT_EQ(row.kul, kul_hex(row.hash, from_hex(row.ku), engine));
}

INSTANTIATE_TEST_SUITE_P(
    UsmKeys, PublishedVectors,
    ::testing::Values(PublishedVector{kLusUsmHashMD5, "9faf3283884e92834ebc9847d8edd963",
                                      "526f5eed9fcce26f8964c2930787d82b"},
                      PublishedVector{kLusUsmHashSHA1, "9fb5cc0381497b3793528939ff788d5d79145211",
                                      "6695febc9288e36282235fc7151f128497b38f3f"}));

// Digests of the 1 MiB of repeated phrase, computed once with Python's
// hashlib.  The lengths cover the shortest phrases, phrases around the size
// of a hashing chunk (so that the phrase's phase shifts from chunk to chunk,
// or a chunk is the phrase itself), and one longer than the 1 MiB.
struct PhraseRow {
    const char *name;
    std::vector<unsigned char> phrase;
    const char *md5;
    const char *sha1;
};

class PassPhrases : public UsmKeys, public ::testing::WithParamInterface<PhraseRow> {};

// Runs both hashes over the same phrase, so a fault in the repetition fails both lines and a fault
// in one hash only its own.
TEST_P(PassPhrases, KeyOfTheRepeatedPhrase)
{
    const PhraseRow &row = GetParam();
    EXPECT_EQ(row.md5, ku_hex(kLusUsmHashMD5, row.phrase));
    EXPECT_EQ(row.sha1, ku_hex(kLusUsmHashSHA1, row.phrase));
}

// Seven bytes fit 149796 times with 4 left over, so the last copy stops at "abcd". With 65535
// bytes each 65536-byte stretch starts one byte further into the phrase. With 70001 bytes there
// are 14 whole copies and 68562 bytes of another. Of the 1100000 bytes only the first 1048576
// count, and the last 51424 must have no effect on the key.
INSTANTIATE_TEST_SUITE_P(
    UsmKeys, PassPhrases,
    ::testing::Values(
        PhraseRow{"one_byte", text_bytes("a"), "7202826a7791073fe2787f0c94603278",
                  "454027d64e3b855735552d42230eea1cbd645fa0"},
        PhraseRow{"seven_bytes", text_bytes("abcdefg"), "8ac4139bbed4d1dc00227906c86e1681",
                  "a951372b97d2fc1e2579fef8b1a478fba9c5e76a"},
        PhraseRow{"chunk_less_one", pattern(65535), "30b700bd49a33e8625ea1dd85e894a71",
                  "54f6a9eb442c67269d14014b02815c21746183e1"},
        PhraseRow{"chunk", pattern(65536), "1993c1e7e2e2451e1abfa140589dae49",
                  "8684a8f76c2059b53f5ab97442ca6bba402d92d8"},
        PhraseRow{"chunk_and_more", pattern(70001), "44ab886dcf82cc4c88188e73536e8a42",
                  "04221566b8f9a0afa8d83f403348e4c2e594bd84"},
        PhraseRow{"beyond_the_mebibyte", pattern(1100000), "82d28f0394aa380113eaa04c6ae0efb1",
                  "a14e424a509ebcf09e93ca9fcc9568ff16d0b516"}),
    RowName());

// Each key costs a few large hash calls, hashes exactly what the algorithm
// defines, and gives back every provider and hash object it took.
struct CostRow {
    const char *name;
    ELusUsmHash hash;
    size_t phrase_length;
};

// Measures both steps through the spy: making a key from a phrase, then localising that same key.
class KeyCost : public UsmKeys, public ::testing::WithParamInterface<CostRow> {};

TEST_P(KeyCost, FewLargeHashCallsAndNoLeftOverHandles)
{
    const CostRow &row = GetParam();
    std::vector<unsigned char> phrase = pattern(row.phrase_length);
    unsigned char key[kLusUsmMaxKeyLength];
    size_t key_length = sizeof(key);
    {
        // Lives in a block of its own because the second spy below may start only after this one
        // has put the real functions back.
        CCryptSpy spy;
        ASSERT_EQ(kLurOk, lus_usm_password_to_key(row.hash, phrase.data(), phrase.size(), key, &key_length));
        // The total is the same for a phrase of 1, 10 or 100000 bytes; one byte more or less would
        // give another key.
        EXPECT_EQ(kExpanded, spy.calls().hashed);
        // At most 32 calls for 1 MiB means an average of at least 32768 bytes each, which rules
        // out one call per copy of a short phrase.
        EXPECT_LE(spy.calls().hash_data, 32);
        EXPECT_EQ(1, spy.calls().acquired);
        EXPECT_EQ(1, spy.calls().released);
        EXPECT_EQ(1, spy.calls().created);
        EXPECT_EQ(1, spy.calls().destroyed);
    }
    const std::vector<unsigned char> engine = from_hex("800000020109840301");
    unsigned char kul[kLusUsmMaxKeyLength];
    size_t kul_length = sizeof(kul);
    CCryptSpy spy;
    ASSERT_EQ(kLurOk, lus_usm_localize_key(row.hash, key, key_length, engine.data(), engine.size(), kul, &kul_length));
    // The key is hashed on both sides of the engine identifier, here 9 bytes long: 16 + 9 + 16 =
    // 41 for MD5 and 20 + 9 + 20 = 49 for SHA-1.
    EXPECT_EQ(2 * key_length + engine.size(), spy.calls().hashed);
    EXPECT_EQ(1, spy.calls().released);
    EXPECT_EQ(1, spy.calls().destroyed);
}

INSTANTIATE_TEST_SUITE_P(UsmKeys, KeyCost,
                         ::testing::Values(CostRow{"md5_one_byte", kLusUsmHashMD5, 1},
                                           CostRow{"sha1_ten_bytes", kLusUsmHashSHA1, 10},
                                           CostRow{"md5_long", kLusUsmHashMD5, 100000}),
                         RowName());

// Calls that must be refused before anything is hashed; the out-parameters
// stay as they were.
struct BadCall {
    const char *name;
    // Each row carries its whole call. The test supplies the two output pointers, and a row that
    // checks a null one ignores what it was given and passes nullptr instead.
    std::function<ELurStatus(unsigned char *key, size_t *key_length)> call;
    // The value of *key_length on entry. The array behind it has kLusUsmMaxKeyLength bytes
    // whatever this says, so a row can claim too little room without a real overrun.
    size_t room;
};

// The array also holds a terminating zero, so calls pass a length of 10 and not sizeof.
const unsigned char kPhrase[] = "maplesyrup";
const unsigned char kEngine[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
// The first 16 bytes are the MD5 key of "maplesyrup"; four more fill it up to SHA-1's 20. It
// serves calls that are meant to fail, so no digest made from it is compared.
const unsigned char kKu[20] = {0x9f, 0xaf, 0x32, 0x83, 0x88, 0x4e, 0x92, 0x83, 0x4e, 0xbc,
                               0x98, 0x47, 0xd8, 0xed, 0xd9, 0x63, 0x01, 0x02, 0x03, 0x04};

class BadArguments : public UsmKeys, public ::testing::WithParamInterface<BadCall> {};

// Fills the key with a known byte, makes the row's call and checks that neither the key nor the
// length has changed.
TEST_P(BadArguments, RefusedWithoutTouchingTheKey)
{
    const BadCall &row = GetParam();
    unsigned char key[kLusUsmMaxKeyLength];
    memset(key, 0xa5, sizeof(key));
    size_t key_length = row.room;
    CCryptSpy spy;
    EXPECT_EQ(kLurBadArgument, row.call(key, &key_length));
    EXPECT_EQ(row.room, key_length);
    for (unsigned char byte : key)
        EXPECT_EQ(0xa5, byte);
    // No provider was acquired, so the refusal came from the argument checks and not from a
    // failing platform call.
    EXPECT_EQ(0, spy.calls().acquired);
}

ELurStatus ku_of(ELusUsmHash hash, const unsigned char *phrase, size_t length, unsigned char *key, size_t *key_length)
{
    return lus_usm_password_to_key(hash, phrase, length, key, key_length);
}

ELurStatus kul_of(ELusUsmHash hash, const unsigned char *ku, size_t ku_length, const unsigned char *engine,
                  size_t engine_length, unsigned char *key, size_t *key_length)
{
    return lus_usm_localize_key(hash, ku, ku_length, engine, engine_length, key, key_length);
}

// These two values stand for no supported hash; KeyLengths shows that both have a key length of 0.
const ELusUsmHash kNoHash = static_cast<ELusUsmHash>(0);
const ELusUsmHash kSha256 = static_cast<ELusUsmHash>(3);

// Each row spoils one argument and keeps the others valid, with room for the whole digest unless
// room is what it tests, so the refusal can come only from that argument. The room rows offer one
// byte too few: 15 for MD5 and 19 for SHA-1.
INSTANTIATE_TEST_SUITE_P(
    UsmKeys, BadArguments,
    ::testing::Values(
        BadCall{"empty_phrase", [](unsigned char *k, size_t *n) { return ku_of(kLusUsmHashMD5, kPhrase, 0, k, n); },
                16},
        BadCall{"null_phrase", [](unsigned char *k, size_t *n) { return ku_of(kLusUsmHashSHA1, nullptr, 10, k, n); },
                20},
        BadCall{"no_hash", [](unsigned char *k, size_t *n) { return ku_of(kNoHash, kPhrase, 10, k, n); }, 20},
        BadCall{"unknown_hash", [](unsigned char *k, size_t *n) { return ku_of(kSha256, kPhrase, 10, k, n); }, 20},
        BadCall{"md5_room_15", [](unsigned char *k, size_t *n) { return ku_of(kLusUsmHashMD5, kPhrase, 10, k, n); },
                15},
        BadCall{"sha1_room_19",
                [](unsigned char *k, size_t *n) { return ku_of(kLusUsmHashSHA1, kPhrase, 10, k, n); }, 19},
        BadCall{"null_key", [](unsigned char *, size_t *n) { return ku_of(kLusUsmHashMD5, kPhrase, 10, nullptr, n); },
                16},
        BadCall{"null_key_length",
                [](unsigned char *k, size_t *) { return ku_of(kLusUsmHashMD5, kPhrase, 10, k, nullptr); }, 16},
        BadCall{"localise_empty_engine",
                [](unsigned char *k, size_t *n) { return kul_of(kLusUsmHashMD5, kKu, 16, kEngine, 0, k, n); }, 16},
        BadCall{"localise_null_engine",
                [](unsigned char *k, size_t *n) { return kul_of(kLusUsmHashMD5, kKu, 16, nullptr, 12, k, n); }, 16},
        BadCall{"localise_empty_key",
                [](unsigned char *k, size_t *n) { return kul_of(kLusUsmHashSHA1, kKu, 0, kEngine, 12, k, n); }, 20},
        BadCall{"localise_null_key",
                [](unsigned char *k, size_t *n) { return kul_of(kLusUsmHashSHA1, nullptr, 20, kEngine, 12, k, n); },
                20},
        BadCall{"localise_unknown_hash",
                [](unsigned char *k, size_t *n) { return kul_of(kSha256, kKu, 20, kEngine, 12, k, n); }, 20},
        BadCall{"localise_sha1_room_19",
                [](unsigned char *k, size_t *n) { return kul_of(kLusUsmHashSHA1, kKu, 20, kEngine, 12, k, n); }, 19},
        BadCall{"localise_null_out",
                [](unsigned char *, size_t *n) { return kul_of(kLusUsmHashMD5, kKu, 16, kEngine, 12, nullptr, n); },
                16}),
    RowName());

TEST_F(UsmKeys, KeyLengths)
{
    EXPECT_EQ(16u, lus_usm_key_length(kLusUsmHashMD5));
    EXPECT_EQ(20u, lus_usm_key_length(kLusUsmHashSHA1));
    // An unsupported hash is answered with 0, not with a status, so a caller has to check for 0
    // before using the length.
    EXPECT_EQ(0u, lus_usm_key_length(kNoHash));
    EXPECT_EQ(0u, lus_usm_key_length(kSha256));
}

// A larger buffer than the digest is fine; the length says how much is key.
TEST_F(UsmKeys, RoomBeyondTheDigest)
{
    unsigned char key[32];
    memset(key, 0xa5, sizeof(key));
    size_t length = sizeof(key);
    ASSERT_EQ(kLurOk, lus_usm_password_to_key(kLusUsmHashMD5, kPhrase, 10, key, &length));
    EXPECT_EQ(16u, length);
    EXPECT_EQ("9faf3283884e92834ebc9847d8edd963", to_hex(key, length));
    // The first byte after the 16-byte digest still holds the fill, so the spare room was not
    // written.
    EXPECT_EQ(0xa5, key[16]);
}

// A failing platform call answers kLurFailed, and every provider and hash
// object taken before it is given back.
struct FaultRow {
    const char *name;
    CryptFault fault;
    bool localise;
};

class PlatformFailures : public UsmKeys, public ::testing::WithParamInterface<FaultRow> {};

// Makes one SHA-1 key with the chosen call failing, compares what was taken with what was given
// back, then makes a key without the spy.
TEST_P(PlatformFailures, FailedAndNothingLeftOpen)
{
    const FaultRow &row = GetParam();
    unsigned char key[kLusUsmMaxKeyLength];
    size_t length = sizeof(key);
    ELurStatus status;
    int acquired, released, created, destroyed;
    {
        // The total tells the spy which call is the last: 2 * 20 + 12 = 52 bytes for a
        // localisation, the full 1 MiB for a pass phrase.
        CCryptSpy spy(row.fault, row.localise ? 2 * 20 + sizeof(kEngine) : kExpanded);
        status = row.localise ? lus_usm_localize_key(kLusUsmHashSHA1, kKu, 20, kEngine, sizeof(kEngine), key, &length)
                              : lus_usm_password_to_key(kLusUsmHashSHA1, kPhrase, 10, key, &length);
        // The counts are copied out because the spy ends with this block, so that the key made at
        // the end uses the real functions.
        acquired = spy.calls().acquired;
        released = spy.calls().released;
        created = spy.calls().created;
        destroyed = spy.calls().destroyed;
    }
    EXPECT_EQ(kLurFailed, status);
    EXPECT_EQ(sizeof(key), length);
    // Compares the two counts instead of expecting 1, since a row that fails the acquire takes
    // nothing and must release nothing; the same holds for the hash object below.
    EXPECT_EQ(acquired, released);
    EXPECT_EQ(created, destroyed);
    // The next key is made as if nothing had happened.
    EXPECT_EQ("9fb5cc0381497b3793528939ff788d5d79145211", ku_hex(kLusUsmHashSHA1, text_bytes("maplesyrup")));
}

INSTANTIATE_TEST_SUITE_P(
    UsmKeys, PlatformFailures,
    ::testing::Values(FaultRow{"acquire", CryptFault::kAcquire, false},
                      FaultRow{"create_hash", CryptFault::kCreateHash, false},
                      FaultRow{"first_hash_data", CryptFault::kFirstHashData, false},
                      FaultRow{"last_hash_data", CryptFault::kLastHashData, false},
                      FaultRow{"get_hash_value", CryptFault::kGetHashParam, false},
                      FaultRow{"localise_acquire", CryptFault::kAcquire, true},
                      FaultRow{"localise_first_hash_data", CryptFault::kFirstHashData, true},
                      FaultRow{"localise_last_hash_data", CryptFault::kLastHashData, true},
                      FaultRow{"localise_get_hash_value", CryptFault::kGetHashParam, true}),
    RowName());

// Threads that make keys at once (as SNMPv3 requests on several threads do)
// each get their own right answers.
TEST_F(UsmKeys, KeysOnSeveralThreads)
{
    const int kThreads = 4;
    // Sized before the threads start and not resized later. Each thread writes only the elements
    // at its own index, so the results need no lock.
    std::vector<std::string> md5(kThreads), sha1(kThreads), local(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop goes on changing t while the threads
        // run. No spy is used here, since its counters are not made for several threads.
        threads.emplace_back([t, &md5, &sha1, &local] {
            const std::vector<unsigned char> phrase = text_bytes("maplesyrup");
            for (int round = 0; round < 3; ++round) {
                md5[t] = ku_hex(kLusUsmHashMD5, phrase);
                sha1[t] = ku_hex(kLusUsmHashSHA1, phrase);
                // Localises the key this thread has just made, so the whole chain from phrase to
                // localised key runs beside the other threads.
                local[t] = kul_hex(kLusUsmHashSHA1, from_hex(sha1[t]), from_hex("000000000000000000000002"));
            }
        });
    }
    // All threads must have ended before the results are read below, and a std::thread destroyed
    // without a join would end the process.
    for (std::thread &thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ("9faf3283884e92834ebc9847d8edd963", md5[t]);
        EXPECT_EQ("9fb5cc0381497b3793528939ff788d5d79145211", sha1[t]);
        EXPECT_EQ("6695febc9288e36282235fc7151f128497b38f3f", local[t]);
    }
}

}  // namespace

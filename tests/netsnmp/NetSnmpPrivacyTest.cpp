// The SNMPv3 privacy transforms of the Net-SNMP library the build links:
// CBC-DES and CFB128-AES-128 through sc_encrypt/sc_decrypt.  On Linux that is
// the distribution's libsnmp (OpenSSL inside); on Windows the cross-built
// library with its internal cryptography and our AES patch, whose unpatched
// form reports success and leaves the output unencrypted.  Both must give the
// same bytes.
//
// The expected ciphertexts were computed with OpenSSL's command line, e.g.
//   printf 'scoped PDU #2\3\3\3' | openssl enc -des-cbc -provider legacy
//     -provider default -nopad -K 526f5eed9fcce26f -iv 0102030405060708 | xxd -p
//   printf 'scoped PDU bytes' | openssl enc -aes-128-cfb -nopad
//     -K 6695febc9288e36282235fc7151f1284 -iv 000000010000abcda1a2a3a4a5a6a7a8 | xxd -p
// (the DES input carries the library's padding: n bytes of value n up to a
// whole block), and agree with Linux's OpenSSL-backed libsnmp.
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/scapi.h>
#include <net-snmp/library/transform_oids.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u_char>;

Bytes from_hex(const std::string &hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<u_char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

Bytes from_text(const std::string &text) { return Bytes(text.begin(), text.end()); }

// Localized keys of RFC 3414 A.3 (pass phrase "maplesyrup", engine ID
// 000000000000000000000002): MD5 gives 16 bytes (DES key and pre-IV), SHA-1
// gives 20, of which AES-128 uses the first 16.
const char kMd5LocalizedKey[] = "526f5eed9fcce26f8964c2930787d82b";
const char kShaLocalizedKey[] = "6695febc9288e36282235fc7151f128497b38f3f";
const char kDesIv[] = "0102030405060708";
// engine boots 1, engine time 0xabcd, salt a1..a8 (RFC 3826 3.1.2.1).
const char kAesIv[] = "00000001" "0000abcd" "a1a2a3a4a5a6a7a8";

enum class Cipher { kDes, kAes };

struct PrivacyCase {
    const char *name;
    Cipher cipher;
    const char *key;
    const char *iv;
    std::string plaintext;
    const char *ciphertext;
};

// gtest names the row in failure messages instead of dumping its bytes.
void PrintTo(const PrivacyCase &row, std::ostream *os) { *os << row.name; }

const oid *protocol_of(Cipher c) { return c == Cipher::kDes ? usmDESPrivProtocol : usmAESPrivProtocol; }
size_t protocol_length(Cipher c) { return c == Cipher::kDes ? USM_PRIV_PROTO_DES_LEN : USM_PRIV_PROTO_AES_LEN; }

class NetSnmpPrivacy : public ::testing::TestWithParam<PrivacyCase> {};

TEST_P(NetSnmpPrivacy, EncryptsToTheKnownCiphertext) {
    const PrivacyCase &c = GetParam();
    Bytes key = from_hex(c.key), iv = from_hex(c.iv), plain = from_text(c.plaintext);
    Bytes expected = from_hex(c.ciphertext);
    Bytes out(plain.size() + 16, 0);
    size_t out_len = out.size();
    ASSERT_EQ(SNMPERR_SUCCESS,
              sc_encrypt(protocol_of(c.cipher), protocol_length(c.cipher), key.data(),
                         static_cast<u_int>(key.size()), iv.data(), static_cast<u_int>(iv.size()),
                         plain.data(), static_cast<u_int>(plain.size()), out.data(), &out_len));
    out.resize(out_len);
    EXPECT_EQ(expected, out);
    // The caller's IV is an input only: the USM layer reuses it.
    EXPECT_EQ(from_hex(c.iv), iv);
}

TEST_P(NetSnmpPrivacy, DecryptsTheKnownCiphertext) {
    const PrivacyCase &c = GetParam();
    Bytes key = from_hex(c.key), iv = from_hex(c.iv), cipher = from_hex(c.ciphertext);
    Bytes out(cipher.size(), 0);
    size_t out_len = out.size();
    ASSERT_EQ(SNMPERR_SUCCESS,
              sc_decrypt(protocol_of(c.cipher), protocol_length(c.cipher), key.data(),
                         static_cast<u_int>(key.size()), iv.data(), static_cast<u_int>(iv.size()),
                         cipher.data(), static_cast<u_int>(cipher.size()), out.data(), &out_len));
    // DES gives the padded blocks back; the scoped PDU's own length ends it.
    ASSERT_EQ(cipher.size(), out_len);
    Bytes plain = from_text(c.plaintext);
    EXPECT_EQ(plain, Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(plain.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, NetSnmpPrivacy,
    ::testing::Values(
        PrivacyCase{"DesWholeBlocks", Cipher::kDes, kMd5LocalizedKey, kDesIv, "scoped PDU bytes",
                    "b6ef9a447c9f316d99a4ca249a387d58"},
        PrivacyCase{"DesPadded", Cipher::kDes, kMd5LocalizedKey, kDesIv, "scoped PDU #2",
                    "b6ef9a447c9f316d6872989169f23cf2"},
        PrivacyCase{"AesWholeBlock", Cipher::kAes, kShaLocalizedKey, kAesIv, "scoped PDU bytes",
                    "ccb3fd637d7525fff302c1b28c63e711"},
        PrivacyCase{"AesPartialBlock", Cipher::kAes, kShaLocalizedKey, kAesIv,
                    "a scoped PDU of 37 bytes for CFB mode",
                    "def0e170776160cb9707a585d578e442bdbb7a48e41c8451b4c03a2ac7dff77aa279fbcb00"}),
    [](const ::testing::TestParamInfo<PrivacyCase> &row) { return std::string(row.param.name); });

// Inputs the transforms must refuse rather than answer with unencrypted
// bytes.
struct RefusalCase {
    const char *name;
    Cipher cipher;
    size_t key_length;
    size_t output_room;
    bool unknown_protocol;
};

// gtest names the row in failure messages instead of dumping its bytes.
void PrintTo(const RefusalCase &row, std::ostream *os) { *os << row.name; }

class NetSnmpPrivacyRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(NetSnmpPrivacyRefusal, EncryptFails) {
    const RefusalCase &c = GetParam();
    Bytes key = from_hex(kShaLocalizedKey);
    key.resize(c.key_length);
    Bytes iv = from_hex(c.cipher == Cipher::kDes ? kDesIv : kAesIv);
    Bytes plain = from_text("scoped PDU bytes");
    Bytes out(c.output_room, 0);
    size_t out_len = out.size();
    // An OID of the privacy-protocol branch that names no transform.
    static const oid unknown[] = {1, 3, 6, 1, 6, 3, 10, 1, 2, 99};
    const oid *protocol = c.unknown_protocol ? unknown : protocol_of(c.cipher);
    size_t protocol_len = c.unknown_protocol ? OID_LENGTH(unknown) : protocol_length(c.cipher);
    EXPECT_EQ(SNMPERR_SC_GENERAL_FAILURE,
              sc_encrypt(protocol, protocol_len, key.data(), static_cast<u_int>(key.size()), iv.data(),
                         static_cast<u_int>(iv.size()), plain.data(), static_cast<u_int>(plain.size()),
                         out.data(), &out_len));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, NetSnmpPrivacyRefusal,
    ::testing::Values(RefusalCase{"AesKeyShorterThan16", Cipher::kAes, 15, 32, false},
                      RefusalCase{"DesKeyShorterThan8", Cipher::kDes, 7, 32, false},
                      RefusalCase{"AesOutputTooSmall", Cipher::kAes, 16, 15, false},
                      RefusalCase{"UnknownProtocol", Cipher::kAes, 16, 32, true}),
    [](const ::testing::TestParamInfo<RefusalCase> &row) { return std::string(row.param.name); });

}  // namespace

// The SNMPv3 user settings object: its defaults come from the settings file
// the build read, and set merges a caller's record with them (an empty text
// or an integer outside 0 to 2 keeps the default).
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <functional>
#include <map>
#include <string>
#include "CLurAutoRelease.h"
#include "CTIQPluginUSM.h"

namespace {

// The [usm] section of the settings file, read independently of the build's
// generator.
struct Defaults {
    std::string userName;
    // The value -100 lies outside the codes 0 to 2, so a setting that is missing or not recognised
    // cannot pass for a real one.
    int32_t securityLevel = -100;
    int32_t authProtocol = -100;
    int32_t privProtocol = -100;
    std::string authPassPhrase;
    std::string privPassPhrase;
};

// Removes blanks, tabs and line ends from both sides and keeps those inside the text.
std::string trim(const std::string &s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    size_t e = s.find_last_not_of(" \t\r\n");
    // A text of nothing but blanks has no first character to keep and must be handled before
    // substr, which throws for a start position of npos. For "  a b " the positions are b = 2 and
    // e = 4, so three characters are taken.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Matches the whole text with its case, and answers -100 for a value that is not in the map.
int32_t code_of(const std::string &value, const std::map<std::string, int32_t> &codes)
{
    auto it = codes.find(value);
    return it != codes.end() ? it->second : -100;
}

// Parses the file on the first call and returns the same object afterwards, so references to it
// stay valid for the whole run.
const Defaults &settings_file()
{
    static const Defaults defaults = [] {
        Defaults d;
        std::string path = TIQ_TEST_USM_DEFAULTS_FILE;
#ifdef _WIN32
        // Under Wine the Linux file system is drive Z:.
        if (!path.empty() && path[0] == '/')
            path = "Z:" + path;
#endif
        FILE *f = fopen(path.c_str(), "r");
        if (f == nullptr) {
            // Recorded in the test that happens to call first. Later calls do not try again and
            // get the record with its -100 codes.
            ADD_FAILURE() << "cannot read " << path;
            return d;
        }
        std::map<std::string, std::string> values;
        std::string section;
        char line[512];
        while (fgets(line, sizeof(line), f) != nullptr) {
            std::string l = trim(line);
            if (l.empty() || l[0] == ';' || l[0] == '#')
                continue;
            // The name is stored with its brackets, which is why it is compared with "[usm]"
            // below. Keys of other sections are ignored.
            if (l[0] == '[') {
                section = l;
                continue;
            }
            // Splits at the first equals sign, so a value may contain more of them. If a key is
            // repeated, its last value counts.
            size_t eq = l.find('=');
            if (section == "[usm]" && eq != std::string::npos)
                values[trim(l.substr(0, eq))] = trim(l.substr(eq + 1));
        }
        fclose(f);
        // Reading an absent key through the map yields an empty text, which code_of turns into
        // -100 for the coded settings.
        d.userName = values["UserName"];
        d.securityLevel = code_of(values["SecurityLevel"], {{"noAuthNoPriv", 0}, {"authNoPriv", 1}, {"authPriv", 2}});
        d.authProtocol = code_of(values["AuthProtocol"], {{"HMAC-MD5", 1}, {"HMAC-SHA", 2}});
        d.privProtocol = code_of(values["PrivProtocol"], {{"DES", 1}, {"AES", 2}});
        d.authPassPhrase = values["AuthPassPhrase"];
        d.privPassPhrase = values["PrivPassPhrase"];
        return d;
    }();
    return defaults;
}

using Settings = CLurAutoRelease<ITIQPluginUSM>;

// Uses EXPECT because the ASSERT macros need a function that returns void. Callers therefore
// assert on the wrapped pointer themselves before they use it.
ITIQPluginUSM *make_settings()
{
    ITIQPluginUSM *s = CTIQPluginUSM::create();
    EXPECT_NE(s, nullptr);
    return s;
}

// Produces empty texts, which keep the defaults, and integers of 0, which do not: 0 is in range
// and gets stored. A test that wants default integers has to put values outside 0 to 2 into the
// record.
TIQUsmParam zero_record()
{
    TIQUsmParam r;
    memset(&r, 0, sizeof(r));
    return r;
}

// Fills a text field completely, with no NUL inside it.
template <size_t N> void fill_field(char (&field)[N], char ch)
{
    // Writes all N bytes including the last, so the receiver has to stop at the field size instead
    // of looking for a NUL.
    memset(field, ch, N);
}

// The other tests compare the object with whatever the file says, so a change of the file alone
// would go unnoticed there. This one pins the expected settings and must be updated along with
// them. For the pass phrases just the length is compared.
TEST(PluginUSMDefaults, SettingsFileHoldsTheConfiguredCredentials)
{
    // The configured user, level authPriv, HMAC-MD5 and DES, and two
    // 20-character pass phrases.
    const Defaults &d = settings_file();
    EXPECT_EQ(d.userName, "Tvelmora");
    EXPECT_EQ(d.securityLevel, TIQ_SECURITY_AUTH_PRIV);
    EXPECT_EQ(d.authProtocol, TIQ_AUTH_HMAC_MD5);
    EXPECT_EQ(d.privProtocol, TIQ_PRIV_DES);
    EXPECT_EQ(d.authPassPhrase.size(), 20u);
    EXPECT_EQ(d.privPassPhrase.size(), 20u);
}

// Before the first set the version is -1, and the context name is empty because the file parser
// above reads no default for it.
TEST(PluginUSMDefaults, NewObjectHoldsTheSettingsFileDefaults)
{
    Settings s(make_settings());
    ASSERT_NE(s.get(), nullptr);
    const Defaults &d = settings_file();
    EXPECT_EQ(s->get_version(), -1);
    EXPECT_STREQ(s->get_user_name(), d.userName.c_str());
    EXPECT_EQ(s->get_security_level(), d.securityLevel);
    EXPECT_EQ(s->get_auth_protocol(), d.authProtocol);
    EXPECT_EQ(s->get_priv_protocol(), d.privProtocol);
    EXPECT_STREQ(s->get_auth_pass_phrase(), d.authPassPhrase.c_str());
    EXPECT_STREQ(s->get_priv_pass_phrase(), d.privPassPhrase.c_str());
    EXPECT_STREQ(s->get_context_name(), "");
}

// Expected values of one set; null texts and kDefault integers stand for
// the defaults of the settings file.
constexpr int32_t kDefault = INT32_MIN;

// fill edits a record of zero bytes, so a case states just the fields it is about. Unlike the
// other texts, contextName may not be null: it has no default and is turned into a std::string
// directly.
struct SetCase {
    const char *name;
    int32_t version;
    std::function<void(TIQUsmParam &)> fill;
    int32_t expectedVersion;
    const char *userName;
    int32_t securityLevel;
    int32_t authProtocol;
    int32_t privProtocol;
    const char *authPassPhrase;
    const char *privPassPhrase;
    const char *contextName;
};

// These are namespace constants because the cases keep their c_str() pointers, which would dangle
// if the strings were temporaries inside set_cases.
const std::string kLong63(63, 'u');
const std::string kLong511(511, 'c');

std::vector<SetCase> set_cases()
{
    auto none = [](TIQUsmParam &) {};
    // Returns a function for later use, so the three numbers are captured by value; references to
    // the parameters would be invalid by the time it runs.
    auto ints = [](int32_t level, int32_t auth, int32_t priv) {
        return [=](TIQUsmParam &r) {
            r.securityLevel = level;
            r.authProtocol = auth;
            r.privProtocol = priv;
        };
    };
    // Versions 0, 1 and 2 are stored as given, while 7 and -1 both read back as -1. Each integer
    // is judged by itself: with level 3, authentication 2 and privacy 5, the middle one is stored
    // and the outer two keep their defaults. Texts are independent as well, so a record with its
    // own user name still gets the default pass phrases.
    return {
        // A record of zero bytes keeps the texts but sets the integers to 0.
        {"ZeroRecordVersion0", 0, none, 0, nullptr, 0, 0, 0, nullptr, nullptr, ""},
        {"Version1", 1, none, 1, nullptr, 0, 0, 0, nullptr, nullptr, ""},
        {"Version2", 2, none, 2, nullptr, 0, 0, 0, nullptr, nullptr, ""},
        {"Version7LeavesNone", 7, none, -1, nullptr, 0, 0, 0, nullptr, nullptr, ""},
        {"VersionMinus1LeavesNone", -1, none, -1, nullptr, 0, 0, 0, nullptr, nullptr, ""},
        {"LevelAboveRangeKeepsDefault", 0, ints(3, 2, 5), 0, nullptr, kDefault, 2, kDefault, nullptr, nullptr, ""},
        {"NegativeIntegersKeepDefaults", 0, ints(-1, -1, INT32_MIN), 0, nullptr, kDefault, kDefault, kDefault,
         nullptr, nullptr, ""},
        {"InRangeIntegersAreStored", 2, ints(1, 2, 2), 2, nullptr, 1, 2, 2, nullptr, nullptr, ""},
        {"OwnUserNameKeepsDefaultPassPhrases", 2,
         [](TIQUsmParam &r) {
             strcpy(r.userName, "operator");
             r.securityLevel = 2;
             r.authProtocol = 1;
             r.privProtocol = 1;
         },
         2, "operator", 2, 1, 1, nullptr, nullptr, ""},
        {"EveryFieldOwn", 2,
         [](TIQUsmParam &r) {
             strcpy(r.userName, "admin");
             r.securityLevel = 1;
             r.authProtocol = 2;
             r.privProtocol = 2;
             strcpy(r.authPassPhrase, "auth-pass-phrase");
             strcpy(r.privPassPhrase, "priv-pass-phrase");
             strcpy(r.contextName, "ctx");
         },
         2, "admin", 1, 2, 2, "auth-pass-phrase", "priv-pass-phrase", "ctx"},
        {"UserNameWithoutNulKeeps63Characters", 0,
         [](TIQUsmParam &r) { fill_field(r.userName, 'u'); },
         0, kLong63.c_str(), 0, 0, 0, nullptr, nullptr, ""},
        {"PassPhrasesWithoutNulKeep63Characters", 0,
         [](TIQUsmParam &r) {
             // The last byte of each filled field gives way to the terminating NUL, which leaves
             // 63 characters.
             fill_field(r.authPassPhrase, 'u');
             fill_field(r.privPassPhrase, 'u');
         },
         0, nullptr, 0, 0, 0, kLong63.c_str(), kLong63.c_str(), ""},
        {"ContextNameWithoutNulKeeps511Characters", 0,
         [](TIQUsmParam &r) { fill_field(r.contextName, 'c'); },
         0, nullptr, 0, 0, 0, nullptr, nullptr, kLong511.c_str()},
    };
}

class PluginUSMSet : public ::testing::TestWithParam<SetCase> {};

// Sets one record on a new object and reads every field back, so fields the case did not touch are
// checked too.
TEST_P(PluginUSMSet, MergesRecordWithDefaults)
{
    const SetCase &c = GetParam();
    const Defaults &d = settings_file();
    Settings s(make_settings());
    ASSERT_NE(s.get(), nullptr);
    TIQUsmParam record = zero_record();
    c.fill(record);

    s->set(c.version, &record);

    // Selects the case's own text, or the one from the settings file when the case gives null.
    auto text = [](const char *expected, const std::string &fallback) {
        return expected != nullptr ? std::string(expected) : fallback;
    };
    auto number = [](int32_t expected, int32_t fallback) { return expected != kDefault ? expected : fallback; };
    EXPECT_EQ(s->get_version(), c.expectedVersion);
    // One side is a std::string, so the contents are compared and not the addresses.
    EXPECT_EQ(s->get_user_name(), text(c.userName, d.userName));
    EXPECT_EQ(s->get_security_level(), number(c.securityLevel, d.securityLevel));
    EXPECT_EQ(s->get_auth_protocol(), number(c.authProtocol, d.authProtocol));
    EXPECT_EQ(s->get_priv_protocol(), number(c.privProtocol, d.privProtocol));
    EXPECT_EQ(s->get_auth_pass_phrase(), text(c.authPassPhrase, d.authPassPhrase));
    EXPECT_EQ(s->get_priv_pass_phrase(), text(c.privPassPhrase, d.privPassPhrase));
    EXPECT_EQ(s->get_context_name(), std::string(c.contextName));
}

INSTANTIATE_TEST_SUITE_P(Cases, PluginUSMSet, ::testing::ValuesIn(set_cases()),
                         [](const ::testing::TestParamInfo<SetCase> &p) { return p.param.name; });

// Each set must start from the defaults, not from the result of the previous call. The first
// record stores level 1; the second asks for 7, which is out of range, and has to yield the
// default level instead of the earlier 1.
TEST(PluginUSMSet, NothingOfAnEarlierSetSurvives)
{
    const Defaults &d = settings_file();
    Settings s(make_settings());
    ASSERT_NE(s.get(), nullptr);
    TIQUsmParam first = zero_record();
    strcpy(first.userName, "first-user");
    strcpy(first.authPassPhrase, "first-auth-pass");
    strcpy(first.contextName, "first-context");
    first.securityLevel = 1;
    s->set(2, &first);
    // Shows that the first set took effect; otherwise the empty context name at the end would
    // prove nothing.
    ASSERT_STREQ(s->get_context_name(), "first-context");

    TIQUsmParam second = zero_record();
    second.securityLevel = 7;
    second.authProtocol = 7;
    second.privProtocol = 7;
    s->set(9, &second);

    EXPECT_EQ(s->get_version(), -1);
    EXPECT_EQ(s->get_user_name(), d.userName);
    EXPECT_EQ(s->get_security_level(), d.securityLevel);
    EXPECT_EQ(s->get_auth_protocol(), d.authProtocol);
    EXPECT_EQ(s->get_priv_protocol(), d.privProtocol);
    EXPECT_EQ(s->get_auth_pass_phrase(), d.authPassPhrase);
    EXPECT_STREQ(s->get_context_name(), "");
}

// The pointers are fetched before set and read after it. This requires the object to keep its text
// buffers at fixed addresses and to overwrite them in place, so a caller who needs the old text
// must copy it before the next set.
TEST(PluginUSMSet, LentTextsShowTheTextsOfTheLatestSet)
{
    Settings s(make_settings());
    ASSERT_NE(s.get(), nullptr);
    const char *user = s->get_user_name();
    const char *context = s->get_context_name();
    TIQUsmParam record = zero_record();
    strcpy(record.userName, "later-user");
    strcpy(record.contextName, "later-context");

    s->set(2, &record);

    EXPECT_STREQ(user, "later-user");
    EXPECT_STREQ(context, "later-context");
}

// A null record differs from one of zero bytes: the security level returns to its default instead
// of becoming 0. The version is a separate argument and is still taken. The first set leaves a
// foreign user name and level 0 behind, so that the return to the defaults is visible.
TEST(PluginUSMSet, NullRecordRestoresDefaultsAndTakesTheVersion)
{
    const Defaults &d = settings_file();
    Settings s(make_settings());
    ASSERT_NE(s.get(), nullptr);
    TIQUsmParam record = zero_record();
    strcpy(record.userName, "someone");
    s->set(0, &record);

    s->set(2, nullptr);

    EXPECT_EQ(s->get_version(), 2);
    EXPECT_EQ(s->get_user_name(), d.userName);
    EXPECT_EQ(s->get_security_level(), d.securityLevel);
}

}  // namespace

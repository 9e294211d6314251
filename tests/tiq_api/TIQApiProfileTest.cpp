// Every option keyword and every information record of the TIQ interface,
// read through the exported functions from simulated printers on hosts of
// the test network harness and compared with the values file that each agent
// leaves behind: the profile is the one source of the expected values.
//
//   host 1  the supported model (varnel2600) as shipped
//   host 2  the same printer without the private tray column and without the
//           private language column (so no private character set)
//
// Both printers serve the SNMPv3 users of TIQSnmpModes.h and are set up once
// for the whole program in every mode of tiq_set_up_modes() (SNMPv1, SNMPv3
// with the default user, SNMPv3 with a SHA/AES user); every test runs in
// every mode.  Every count function reads its table anew from the printer,
// inside host 0's network namespace.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>
#include "DevInfoFixture.h"  // field_is, cut, subids, date_is
#include "TIQApiLoader.h"
#include "TIQOptionKeywords.h"
#include "TIQSimPrinterNet.h"
#include "TIQSnmpModes.h"

namespace {

using lur_test::PrinterValue;
using lur_test::PrinterValues;

const std::string kStorage = "1.3.6.1.2.1.25.2.3.1";
const std::string kDevice = "1.3.6.1.2.1.25.3.2.1";
const std::string kPrinter = "1.3.6.1.2.1.25.3.5.1";
const std::string kInput = "1.3.6.1.2.1.43.8.2.1";
const std::string kOutput = "1.3.6.1.2.1.43.9.2.1";
const std::string kMediaPathType = "1.3.6.1.2.1.43.13.4.1.9";
const std::string kSupplies = "1.3.6.1.2.1.43.11.1.1";
const std::string kAlert = "1.3.6.1.2.1.43.18.1.1";
const std::string kPrivateTray = "1.3.6.1.4.1.297.2.9999.43.8.2.1.2";
const std::string kPrivateLanguageColumns = "1.3.6.1.4.1.253.8.51.3";
const std::string kPrivateLanguage = "1.3.6.1.4.1.253.8.51.3.1.1.1.1";
const std::string kPrivateCharSet = "1.3.6.1.4.1.253.8.51.4.1.1.7.1.";
const std::string kCurrentLocalization = "1.3.6.1.2.1.43.5.1.1.2.1";
const std::string kLocalizationCharSet = "1.3.6.1.2.1.43.7.1.1.4.1.";
const std::string kDisplayText = "1.3.6.1.4.1.253.8.51.5.1.1.4.";
const std::string kJobs = "1.3.6.1.4.1.253.8.59.";
const std::string kJobType = kJobs + "6.1.1.4";
const std::string kFax = "1.3.6.1.4.1.253.8.64.4.2.1.5.10.";
const std::string kDetail = "1.3.6.1.4.1.253.8.53.13.2.1.6.1.1.";

const uint32_t kTimeoutMs = 1000;
const uint32_t kRetries = 1;

std::string col(const std::string &entry, int column)
{
    return entry + "." + std::to_string(column);
}

// N of base.N when N lies within [low, high] of one of the ranges, else 0:
// the code of a type OID.
int32_t type_code(const std::string &oid, const std::string &base, std::vector<std::pair<int, int>> ranges)
{
    if (oid.size() <= base.size() || oid.compare(0, base.size(), base) != 0 ||
        oid.find_first_not_of("0123456789", base.size()) != std::string::npos)
        return 0;
    int n = std::stoi(oid.substr(base.size()));
    for (const auto &r : ranges) {
        if (n >= r.first && n <= r.second)
            return n;
    }
    return 0;
}

// The instances of a column of the profile, in walk order.
std::vector<std::string> instances(const PrinterValues &v, const std::string &column)
{
    std::vector<std::string> out;
    for (const PrinterValue *p : v.column(column))
        out.push_back(PrinterValues::instance(*p, column));
    return out;
}

// The two printers, started once for every test of the file (by the first
// suite that needs them) and stopped when the program ends; each mode's
// set-ups are made once, by the first test of that mode (m_mode, an index of
// tiq_set_up_modes()), so that a program that runs one case sets up only
// what it reads.
class TIQApiProfileFixture : public ::testing::Test {
protected:
    enum { kFull = 0, kVariant = 1 };

    static void SetUpTestSuite()
    {
        if (s_started)
            return;
        s_started = true;
        std::string why;
        if (!CLurNetHarness::available(&why)) {
            s_skip = "test network not available: " + why;
            return;
        }
        s_api = tiq_api(&s_error);
        if (s_api == nullptr)
            return;
        s_net = new CLurNetHarness(3);
        if (!s_net->start(&s_error))
            return;
        const std::vector<std::string> users = tiq_printer_v3_users();
        std::vector<std::string> variant = {"--omit", kPrivateTray, "--omit", kPrivateLanguageColumns};
        variant.insert(variant.end(), users.begin(), users.end());
        s_printers.emplace_back(new CSimPrinter(1, "varnel2600", users));
        s_printers.emplace_back(new CSimPrinter(2, "varnel2600", variant));
        for (auto &p : s_printers) {
            if (!p->start(*s_net, &s_error))
                return;
        }
        s_modes.resize(tiq_set_up_modes().size());
        s_ready = true;
    }

    // Both printers set up and refreshed on handles of their own in one
    // mode, inside host 0's namespace; "" or what failed.  A mode whose
    // set-up fails fails its own tests only.
    static const std::string &set_up_mode(size_t index)
    {
        CModeSetUp &m = s_modes.at(index);
        if (m.done)
            return m.error;
        m.done = true;
        const CTIQSnmpMode mode = tiq_set_up_modes().at(index);
        for (auto &p : s_printers) {
            m.handles.emplace_back(new CTIQHandleScope(s_api));
            TIQHandle h = m.handles.back()->get();
            int32_t status = tiq_set_up(*s_api, h, mode, s_net->ipv4(p->host()).c_str(), kTIQTransportIPv4,
                                        kTimeoutMs, kRetries);
            if (status == 0)
                status = s_api->TIQRefreshOptions(h);
            if (status != 0 && m.error.empty())
                m.error = std::string(mode.name) + " set-up of host " + std::to_string(p->host()) + ": " +
                          std::to_string(status);
        }
        return m.error;
    }

public:
    // At the end of the program (see CProfileNetworkEnd).
    static void stop()
    {
        s_modes.clear();
        s_printers.clear();
        delete s_net;
        s_net = nullptr;
    }

protected:
    void SetUp() override
    {
        if (!s_skip.empty())
            GTEST_SKIP() << s_skip;
        ASSERT_TRUE(s_ready) << s_error;
        m_client.reset(new CNamespaceScope(s_net->host_namespace(0)));
        ASSERT_TRUE(m_client->entered());
        ASSERT_EQ("", set_up_mode(m_mode));
    }
    void TearDown() override { m_client.reset(); }

    static const CTIQApi &api() { return *s_api; }
    // The handle of a printer set up in this test's mode.
    TIQHandle handle(int which) const { return s_modes[m_mode].handles[static_cast<size_t>(which)]->get(); }
    static const PrinterValues &values(int which) { return s_printers[static_cast<size_t>(which)]->values(); }

    // Every record of a table through its count and get functions.  Each
    // record starts as 0xA5 bytes so that an unwritten field shows; an index
    // at the count, and -1, answer -11 and leave the record alone.
    template <class Record, class Count, class Get>
    static std::vector<Record> read_all(TIQHandle h, Count count, Get get)
    {
        int32_t n = -1;
        EXPECT_EQ(0, count(h, &n));
        std::vector<Record> records;
        for (int32_t i = 0; i < n; ++i) {
            Record r;
            memset(&r, 0xA5, sizeof r);
            EXPECT_EQ(0, get(h, i, &r)) << i;
            records.push_back(r);
        }
        for (int32_t bad : {n, -1}) {
            Record r;
            memset(&r, 0x5A, sizeof r);
            EXPECT_EQ(-11, get(h, bad, &r)) << bad;
            EXPECT_EQ(0x5A, reinterpret_cast<const unsigned char *>(&r)[0]) << bad;
        }
        return records;
    }

    std::unique_ptr<CNamespaceScope> m_client;
    size_t m_mode = 0;

    static bool s_started;
    static const CTIQApi *s_api;
    static CLurNetHarness *s_net;
    static std::vector<std::unique_ptr<CSimPrinter>> s_printers;
    struct CModeSetUp {
        bool done = false;
        std::string error;
        std::vector<std::unique_ptr<CTIQHandleScope>> handles;  // kFull, kVariant
    };
    static std::vector<CModeSetUp> s_modes;  // by the index of tiq_set_up_modes()
    static bool s_ready;
    static std::string s_skip;
    static std::string s_error;
};

bool TIQApiProfileFixture::s_started = false;
const CTIQApi *TIQApiProfileFixture::s_api = nullptr;
CLurNetHarness *TIQApiProfileFixture::s_net = nullptr;
std::vector<std::unique_ptr<CSimPrinter>> TIQApiProfileFixture::s_printers;
std::vector<TIQApiProfileFixture::CModeSetUp> TIQApiProfileFixture::s_modes;
bool TIQApiProfileFixture::s_ready = false;
std::string TIQApiProfileFixture::s_skip;
std::string TIQApiProfileFixture::s_error;

// Stops the printers and removes their network once every suite has run.
class CProfileNetworkEnd : public ::testing::Environment {
public:
    void TearDown() override { TIQApiProfileFixture::stop(); }
};
::testing::Environment *const kProfileNetworkEnd = ::testing::AddGlobalTestEnvironment(new CProfileNetworkEnd);

// The tests of one mode.
class TIQApiProfileTest : public TIQApiProfileFixture, public ::testing::WithParamInterface<size_t> {
protected:
    void SetUp() override
    {
        m_mode = GetParam();
        TIQApiProfileFixture::SetUp();
    }
};

std::string mode_name(const ::testing::TestParamInfo<size_t> &p)
{
    return tiq_mode_name(tiq_set_up_modes().at(p.param));
}

INSTANTIATE_TEST_SUITE_P(Modes, TIQApiProfileTest, ::testing::Range<size_t>(0, tiq_set_up_modes().size()),
                         mode_name);

// ---- Option keywords -----------------------------------------------------------

// What a keyword answers for a printer with these values, at row index i.
struct CKeywordCase {
    const char *keyword;
    std::function<std::string(const PrinterValues &, int)> text;    // text keywords
    std::function<int64_t(const PrinterValues &, int)> number;      // integer and boolean keywords
};

bool has_device(const PrinterValues &v, int index)
{
    return v.find(col(kDevice, 1) + "." + std::to_string(index)) != nullptr;
}

std::string input(const PrinterValues &v, int column, int i)
{
    return col(kInput, column) + "." + instances(v, col(kInput, 1)).at(static_cast<size_t>(i));
}

std::string output(const PrinterValues &v, int column, int i)
{
    return col(kOutput, column) + "." + instances(v, col(kOutput, 1)).at(static_cast<size_t>(i));
}

// A number of the ROM version text of device row 10 (0 when it has another form).
int64_t rom_version(const PrinterValues &v, int which)
{
    int n[3] = {0, 0, 0};
    std::string text = v.text(col(kDevice, 3) + ".10");
    if (sscanf(text.c_str(), "Printer Controller v%d.%d.%d - Processor", &n[0], &n[1], &n[2]) != 3)
        return 0;
    return n[which];
}

// A detail setting; one that the printer does not offer (negative) reads 0.
int64_t setting(const PrinterValues &v, const std::string &oid)
{
    int64_t n = v.number(oid, 0);
    return n < 0 ? 0 : n;
}

// Sizes of the paper the profile's trays hold, short and long edge in
// micrometres: A4, A3, JIS B5 and the DL envelope.
struct CPaper {
    int32_t shortEdge, longEdge, code;
};
const CPaper kPapers[] = {{210000, 297000, 25}, {297000, 420000, 24}, {182000, 257000, 86}, {110000, 220000, 70}};

// Size code and direction of tray i from its unit and chosen dimensions: a
// size matches within 2 mm on both edges; 10000 and 1 when none matches or
// the unit is not micrometres.
std::pair<int64_t, int64_t> paper(const PrinterValues &v, int i)
{
    int64_t unit = v.number(input(v, 3, i)), feed = v.number(input(v, 6, i)), xfeed = v.number(input(v, 7, i));
    if (unit != 4 || feed < 0 || xfeed < 0)
        return {10000, 1};
    int64_t shortEdge = std::min(feed, xfeed), longEdge = std::max(feed, xfeed);
    for (const CPaper &p : kPapers) {
        if (std::abs(shortEdge - p.shortEdge) <= 2000 && std::abs(longEdge - p.longEdge) <= 2000)
            return {p.code, feed >= xfeed ? 3 : 2};
    }
    return {10000, 1};
}

// Level in percent, rounded: (current x 100 + max / 2) / max; -1 unless the
// capacity is in sheets and the level and the maximum are known.
int64_t level(const PrinterValues &v, int i)
{
    int64_t unit = v.number(input(v, 8, i)), max = v.number(input(v, 9, i)), current = v.number(input(v, 10, i));
    if (unit != 8 || current < 0 || max < 1)
        return -1;
    return (current * 100 + max / 2) / max;
}

int64_t any_row(const PrinterValues &v, const std::string &column, int64_t value)
{
    for (const PrinterValue *p : v.column(column)) {
        if (p->number == value)
            return 1;
    }
    return 0;
}

std::vector<CKeywordCase> keyword_cases()
{
    auto dev = [](int index) {
        return [index](const PrinterValues &v, int) -> int64_t { return has_device(v, index) ? 1 : 0; };
    };
    auto in_text = [](int column) {
        return [column](const PrinterValues &v, int i) { return v.text(input(v, column, i)); };
    };
    auto in_number = [](int column) {
        return [column](const PrinterValues &v, int i) { return v.number(input(v, column, i)); };
    };
    auto scalar = [](std::string oid) { return [oid](const PrinterValues &v, int) { return v.number(oid); }; };
    // The fax objects are read only when the fax unit is there.
    auto fax = [](int object) {
        return [object](const PrinterValues &v, int) -> int64_t {
            return has_device(v, 104) ? v.number(kFax + std::to_string(object)) : 0;
        };
    };
    auto fax_flag = [](int object) {
        return [object](const PrinterValues &v, int) -> int64_t {
            return has_device(v, 104) && v.number(kFax + std::to_string(object)) == 1 ? 1 : 0;
        };
    };
    auto detail = [](int object) {
        return [object](const PrinterValues &v, int) { return setting(v, kDetail + std::to_string(object)); };
    };
    auto rom = [](int which) { return [which](const PrinterValues &v, int) { return rom_version(v, which); }; };
    const std::string memory = "1.3.6.1.2.1.25.2.2.0";
    return {
        // texts
        {"PrinterRomVersion", [](const PrinterValues &v, int) { return v.text(col(kDevice, 3) + ".10"); }, {}},
        {"SysName", [](const PrinterValues &v, int) { return v.text("1.3.6.1.2.1.1.5.0"); }, {}},
        {"NetWareSAPUnitName",
         [](const PrinterValues &v, int) { return v.text("1.3.6.1.4.1.253.8.64.4.2.1.7.10.19159104"); }, {}},
        {"InputTrayName", in_text(13), {}},
        {"InputTrayDescription", in_text(18), {}},
        {"InputTrayMediaType", in_text(21), {}},
        {"OutputTrayName", [](const PrinterValues &v, int i) { return v.text(output(v, 7, i)); }, {}},
        // integers
        {"MemorySizeInKByte", {}, scalar(memory)},
        {"MemorySizeInMByte", {}, [memory](const PrinterValues &v, int) { return v.number(memory) / 1024; }},
        {"FAXMaxSpeedDial", {}, fax(13124143)},
        {"NumberOfInputTray", {},
         [](const PrinterValues &v, int) { return static_cast<int64_t>(v.column(col(kInput, 1)).size()); }},
        {"InputTrayIndex", {}, [](const PrinterValues &, int i) { return static_cast<int64_t>(i + 1); }},
        {"InputTrayType", {}, in_number(2)},
        {"InputTrayMaxCapacityInSheets", {},
         [](const PrinterValues &v, int i) -> int64_t {
             return v.number(input(v, 8, i)) == 8 ? v.number(input(v, 9, i)) : -1;
         }},
        {"InputTrayCurrentLevelInPercent", {}, level},
        {"InputTrayMediaSize", {}, [](const PrinterValues &v, int i) { return paper(v, i).first; }},
        {"InputTrayMediaDirection", {}, [](const PrinterValues &v, int i) { return paper(v, i).second; }},
        {"InputTrayMediaDimFeedDirChosen", {}, in_number(6)},
        {"InputTrayMediaDimXFeedDirChosen", {}, in_number(7)},
        {"NumberOfOutputTray", {},
         [](const PrinterValues &v, int) { return static_cast<int64_t>(v.column(col(kOutput, 1)).size()); }},
        {"PrinterRomVersionMajor", {}, rom(0)},
        {"PrinterRomVersionMinor", {}, rom(1)},
        {"PrinterRomVersionRevision", {}, rom(2)},
        {"PaperSizeGroupSetting", {}, detail(1)},
        {"PaperSize8KSetting", {}, detail(2)},
        {"FinisherBookletImpression", {},
         [](const PrinterValues &v, int) -> int64_t {
             int n = 0;
             std::string text = v.text("1.3.6.1.4.1.253.8.53.13.2.1.8.124.6.1");
             return has_device(v, 124) && sscanf(text.c_str(), "Max Impression = %d", &n) == 1 ? n : 0;
         }},
        {"FinisherType", {}, [](const PrinterValues &v, int) -> int64_t { return has_device(v, 175) ? 9 : 0; }},
        {"PrintLimitedColorSetting", {}, detail(4)},
        {"UserPromptSetting", {}, detail(6)},
        {"MinPasswordLength", {}, detail(5)},
        {"MonopolyMailboxBin", {},
         [](const PrinterValues &v, int) -> int64_t {
             return has_device(v, 105) ? setting(v, "1.3.6.1.4.1.253.8.53.13.2.1.6.105.1.1") : 0;
         }},
        // booleans
        {"Scanner", {}, dev(102)},
        {"Copier", {}, dev(103)},
        {"FAXUnit", {}, dev(104)},
        {"HardDisk", {}, dev(11)},
        {"RamDisk", {}, dev(3)},
        {"DuplexModule", {},
         [](const PrinterValues &v, int) { return any_row(v, kMediaPathType, 3) | any_row(v, kMediaPathType, 4); }},
        {"OffsetCatch", {}, [](const PrinterValues &v, int) { return any_row(v, col(kOutput, 24), 3); }},
        {"InTrayMSI", {}, [](const PrinterValues &v, int) { return any_row(v, col(kInput, 2), 5); }},
        {"InTrayExistHCF", {}, dev(107)},
        {"InTrayExistHCF2", {}, dev(133)},
        {"InTrayExistTTM", {}, dev(135)},
        {"InTrayExistHCFA3", {}, dev(136)},
        {"InTrayExistHCFQL64", {}, dev(167)},
        {"InTrayExistHCFQL60", {}, dev(169)},
        {"InTrayExistHCFQL61", {}, dev(163)},
        {"OutputOffsetStacking", {},
         [](const PrinterValues &v, int i) -> int64_t { return v.number(output(v, 24, i)) == 3 ? 1 : 0; }},
        {"OutTrayOffsetCatch", {}, dev(132)},
        {"OutTrayCenter2", {},
         [](const PrinterValues &v, int) -> int64_t { return has_device(v, 132) && !has_device(v, 175) ? 1 : 0; }},
        {"Finisher", {}, dev(175)},
        {"FinisherStaple", {}, dev(121)},
        {"OutTrayMailBox", {},
         [](const PrinterValues &v, int) -> int64_t { return v.number(col(kDevice, 5) + ".105") == 2 ? 1 : 0; }},
        {"FinisherPunch", {},
         [](const PrinterValues &v, int) -> int64_t {
             return has_device(v, 122) || has_device(v, 128) || has_device(v, 129) ? 1 : 0;
         }},
        {"FinisherPunchHole2", {}, dev(122)},
        {"FinisherPunchHole3", {}, dev(128)},
        {"FinisherPunchHole4", {}, dev(129)},
        {"FinisherInterposer", {}, dev(125)},
        {"FinisherBooklet", {}, dev(124)},
        {"FinisherFolder", {}, dev(127)},
        {"FAXISDNG4Kit", {}, fax_flag(13124141)},
        {"FAXLineSwitchKit", {}, fax_flag(13124142)},
    };
}

// The field the reader keeps a text keyword's value in: the ROM version and
// the tray names are cut to 63 characters, the other texts to 255.
size_t text_field_size(const std::string &keyword)
{
    return keyword == "PrinterRomVersion" || keyword == "InputTrayName" || keyword == "OutputTrayName" ? 64 : 256;
}

// The rows a keyword's index selects from (0: the keyword has no rows).
int32_t rows_of(const TIQOptionKeyword &k, const PrinterValues &v)
{
    switch (k.rows) {
    case kTIQRowsInputTrays:
        return static_cast<int32_t>(v.column(col(kInput, 1)).size());
    case kTIQRowsOutputTrays:
        return static_cast<int32_t>(v.column(col(kOutput, 1)).size());
    case kTIQRowsNone:
        break;
    }
    return 0;
}

// Reads every keyword of the library through the function of its type, at
// every row of its table, and compares with the profile; the row after the
// last answers -11 and writes nothing.
TEST_P(TIQApiProfileTest, EveryOptionKeywordAnswersTheProfilesValue)
{
    const std::vector<CKeywordCase> cases = keyword_cases();
    const PrinterValues &v = values(kFull);
    const TIQHandle h = handle(kFull);
    std::set<std::string> seen;
    for (ETIQOptionType type : {kTIQOptionText, kTIQOptionSigned, kTIQOptionBoolean}) {
        size_t count = 0;
        const TIQOptionKeyword *keywords = tiq_option_keywords(type, &count);
        for (size_t k = 0; k < count; ++k) {
            const TIQOptionKeyword &entry = keywords[k];
            SCOPED_TRACE(entry.keyword);
            const CKeywordCase *c = nullptr;
            for (const CKeywordCase &candidate : cases) {
                if (strcmp(candidate.keyword, entry.keyword) == 0)
                    c = &candidate;
            }
            ASSERT_NE(nullptr, c) << "no expected value for this keyword";
            ASSERT_TRUE(type == kTIQOptionText ? bool(c->text) : bool(c->number));
            seen.insert(entry.keyword);
            const int32_t rows = rows_of(entry, v);
            const int last = entry.rows == kTIQRowsNone ? 0 : rows;  // one past the rows
            for (int i = 0; i <= last; ++i) {
                const bool inRange = entry.rows == kTIQRowsNone || i < rows;
                const uint16_t index = static_cast<uint16_t>(i);
                if (type == kTIQOptionText) {
                    char text[TIQ_OPTION_TEXT_SIZE];
                    memset(text, 'x', sizeof text);
                    ASSERT_EQ(inRange ? 0 : -11, api().TIQGetOptionValueString(h, entry.keyword, index, text)) << i;
                    if (inRange) {
                        EXPECT_TRUE(field_is(text, cut(c->text(v, i), text_field_size(entry.keyword)))) << i;
                    } else {
                        EXPECT_EQ('x', text[0]) << i;
                    }
                } else if (type == kTIQOptionSigned) {
                    int32_t number = -12345;
                    ASSERT_EQ(inRange ? 0 : -11, api().TIQGetOptionValueInteger(h, entry.keyword, index, &number))
                        << i;
                    EXPECT_EQ(inRange ? c->number(v, i) : -12345, number) << i;
                } else {
                    int16_t flag = 7;
                    ASSERT_EQ(inRange ? 0 : -11, api().TIQGetOptionValueBoolean(h, entry.keyword, index, &flag))
                        << i;
                    EXPECT_EQ(inRange ? c->number(v, i) : 7, flag) << i;
                }
            }
        }
    }
    // Every expectation names a keyword of the library (a misspelt case
    // would otherwise check nothing).
    for (const CKeywordCase &c : cases)
        EXPECT_EQ(1u, seen.count(c.keyword)) << c.keyword;
}

// A keyword asked through a function of another type answers -5 and leaves
// the value alone, and so does the unsigned function for every keyword.
TEST_P(TIQApiProfileTest, AKeywordOfAnotherTypeIsNotSupported)
{
    const TIQHandle h = handle(kFull);
    for (ETIQOptionType type : {kTIQOptionText, kTIQOptionSigned, kTIQOptionBoolean}) {
        size_t count = 0;
        const TIQOptionKeyword *keywords = tiq_option_keywords(type, &count);
        for (size_t k = 0; k < count; ++k) {
            const char *keyword = keywords[k].keyword;
            SCOPED_TRACE(keyword);
            char text[TIQ_OPTION_TEXT_SIZE] = "untouched";
            int32_t number = -12345;
            int16_t flag = 7;
            uint32_t unsignedValue = 99;
            if (type != kTIQOptionText) {
                EXPECT_EQ(-5, api().TIQGetOptionValueString(h, keyword, 0, text));
            }
            if (type != kTIQOptionSigned) {
                EXPECT_EQ(-5, api().TIQGetOptionValueInteger(h, keyword, 0, &number));
            }
            if (type != kTIQOptionBoolean) {
                EXPECT_EQ(-5, api().TIQGetOptionValueBoolean(h, keyword, 0, &flag));
            }
            EXPECT_EQ(-5, api().TIQGetOptionValueUInteger(h, keyword, 0, &unsignedValue));
            EXPECT_STREQ("untouched", text);
            EXPECT_EQ(-12345, number);
            EXPECT_EQ(7, flag);
            EXPECT_EQ(99u, unsignedValue);
        }
    }
}

// The trays of the profile hold A4, A3, JIS B5, inch units, DL envelopes
// within the tolerance and an unknown size; levels half full, one sheet
// left, unknown, not in sheets, empty and a full tray of 50 sheets (which
// reads 100, not 101).
TEST_P(TIQApiProfileTest, PaperSizesDirectionsAndLevelsOfEveryTray)
{
    const PrinterValues &v = values(kFull);
    const int trays = static_cast<int>(v.column(col(kInput, 1)).size());
    std::set<int64_t> codes, directions, levels;
    for (int i = 0; i < trays; ++i) {
        SCOPED_TRACE("tray " + std::to_string(i));
        struct {
            const char *keyword;
            int64_t expected;
        } cases[] = {{"InputTrayMediaSize", paper(v, i).first},
                     {"InputTrayMediaDirection", paper(v, i).second},
                     {"InputTrayCurrentLevelInPercent", level(v, i)}};
        for (const auto &c : cases) {
            int32_t number = -12345;
            ASSERT_EQ(0, api().TIQGetOptionValueInteger(handle(kFull), c.keyword, static_cast<uint16_t>(i), &number));
            EXPECT_EQ(c.expected, number) << c.keyword;
        }
        codes.insert(paper(v, i).first);
        directions.insert(paper(v, i).second);
        levels.insert(level(v, i));
    }
    // The profile reaches every branch: each known size, no size, both
    // directions and unknown, the rounded and the full levels.
    EXPECT_EQ((std::set<int64_t>{24, 25, 70, 86, 10000}), codes);
    EXPECT_EQ((std::set<int64_t>{1, 2, 3}), directions);
    EXPECT_EQ((std::set<int64_t>{-1, 0, 50, 100}), levels);
}

// ---- Records --------------------------------------------------------------------

TEST_P(TIQApiProfileTest, StorageRecords)
{
    const PrinterValues &v = values(kFull);
    std::vector<TIQStorageInfo> records =
        read_all<TIQStorageInfo>(handle(kFull), api().TIQGetNumberOfStorageInfo, api().TIQGetStorageInfo);
    std::vector<std::string> rows = instances(v, col(kStorage, 2));
    ASSERT_EQ(rows.size(), records.size());
    ASSERT_FALSE(rows.empty());
    for (size_t i = 0; i < rows.size(); ++i) {
        const TIQStorageInfo &r = records[i];
        const std::string &inst = rows[i];
        EXPECT_EQ(type_code(v.find(col(kStorage, 2) + "." + inst)->oidValue, "1.3.6.1.2.1.25.2.1.", {{1, 8}}),
                  r.storageType)
            << inst;
        EXPECT_EQ(v.number(col(kStorage, 4) + "." + inst), r.allocationUnits) << inst;
        EXPECT_EQ(v.number(col(kStorage, 5) + "." + inst), r.size) << inst;
        EXPECT_TRUE(field_is(r.description, v.text(col(kStorage, 3) + "." + inst))) << inst;
    }
}

TEST_P(TIQApiProfileTest, DeviceRecords)
{
    const PrinterValues &v = values(kFull);
    std::vector<TIQDeviceInfo> records =
        read_all<TIQDeviceInfo>(handle(kFull), api().TIQGetNumberOfDeviceInfo, api().TIQGetDeviceInfo);
    std::vector<std::string> rows = instances(v, col(kDevice, 2));
    ASSERT_EQ(rows.size(), records.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const TIQDeviceInfo &r = records[i];
        const std::string &inst = rows[i];
        const std::string type = v.find(col(kDevice, 2) + "." + inst)->oidValue;
        int32_t code = type_code(type, "1.3.6.1.2.1.25.3.1.", {{1, 6}, {10, 21}});
        if (code == 0)
            code = type_code(type, "1.3.6.1.4.1.253.8.52.2.", {{101, 109}, {151, 154}, {201, 207}});
        EXPECT_EQ(code, r.deviceType) << inst;
        EXPECT_EQ(v.number(col(kDevice, 5) + "." + inst), r.status) << inst;
        EXPECT_TRUE(field_is(r.description, v.text(col(kDevice, 3) + "." + inst))) << inst;
    }
}

TEST_P(TIQApiProfileTest, PrinterStatusOfTheLastRow)
{
    const PrinterValues &v = values(kFull);
    std::vector<std::string> rows = instances(v, col(kPrinter, 1));
    ASSERT_FALSE(rows.empty());
    TIQPrinterInfo r;
    memset(&r, 0xA5, sizeof r);
    ASSERT_EQ(0, api().TIQGetPrinterInfo(handle(kFull), &r));
    EXPECT_EQ(v.number(col(kPrinter, 1) + "." + rows.back()), r.printerStatus);
    std::string octets = v.text(col(kPrinter, 2) + "." + rows.back());
    octets.resize(4, '\0');
    EXPECT_EQ(0, memcmp(octets.data(), r.detectedErrorState, 4));
}

// The fields of an input-tray record against row inst of the profile.
void expect_tray(const TIQInputTrayInfo &r, const PrinterValues &v, const std::string &inst)
{
    const struct {
        int column;
        int32_t value;
    } numbers[] = {{2, r.type},
                   {3, r.dimUnit},
                   {4, r.mediaDimFeedDirDeclared},
                   {5, r.mediaDimXFeedDirDeclared},
                   {6, r.mediaDimFeedDirChosen},
                   {7, r.mediaDimXFeedDirChosen},
                   {8, r.capacityUnit},
                   {9, r.maxCapacity},
                   {10, r.currentLevel},
                   {11, r.status}};
    for (const auto &n : numbers)
        EXPECT_EQ(v.number(col(kInput, n.column) + "." + inst, -999), n.value) << inst << " column " << n.column;
    auto txt = [&](int c) { return v.text(col(kInput, c) + "." + inst); };
    EXPECT_TRUE(field_is(r.mediaName, txt(12))) << inst;
    EXPECT_TRUE(field_is(r.name, txt(13))) << inst;
    EXPECT_TRUE(field_is(r.description, txt(18))) << inst;
    EXPECT_TRUE(field_is(r.mediaType, txt(21))) << inst;
    EXPECT_TRUE(field_is(r.mediaColor, txt(22))) << inst;
}

TEST_P(TIQApiProfileTest, InputTrayRecords)
{
    const PrinterValues &v = values(kFull);
    std::vector<TIQInputTrayInfo> records =
        read_all<TIQInputTrayInfo>(handle(kFull), api().TIQGetNumberOfInputTrayInfo, api().TIQGetInputTrayInfo);
    std::vector<std::string> rows = instances(v, col(kInput, 2));
    ASSERT_EQ(rows.size(), records.size());
    bool longText = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        expect_tray(records[i], v, rows[i]);
        longText = longText || v.text(col(kInput, 18) + "." + rows[i]).size() >= sizeof records[i].description;
    }
    EXPECT_TRUE(longText) << "the profile has a description longer than its field";
}

// The extended records with the private column of the shipped printer, and
// with -1 for each tray of the printer that lacks the column.
TEST_P(TIQApiProfileTest, ExtendedInputTrayRecordsWithAndWithoutThePrivateColumn)
{
    for (int which : {kFull, kVariant}) {
        SCOPED_TRACE(which == kFull ? "with the private column" : "without the private column");
        const PrinterValues &v = values(which);
        std::vector<TIQInputTrayInfoEx> records = read_all<TIQInputTrayInfoEx>(
            handle(which), api().TIQGetNumberOfInputTrayInfoEx, api().TIQGetInputTrayInfoEx);
        std::vector<std::string> rows = instances(v, col(kInput, 2));
        ASSERT_EQ(rows.size(), records.size());
        ASSERT_FALSE(rows.empty());
        for (size_t i = 0; i < rows.size(); ++i) {
            const TIQInputTrayInfoEx &r = records[i];
            expect_tray(r.tray, v, rows[i]);
            const PrinterValue *privateValue = v.find(kPrivateTray + "." + rows[i]);
            EXPECT_EQ(privateValue != nullptr ? privateValue->number : -1, r.privateTrayValue) << rows[i];
            const uint8_t zero[8] = {};
            EXPECT_EQ(0, memcmp(zero, r.reserved, sizeof zero)) << rows[i];
        }
        EXPECT_EQ(which == kFull, !v.column(kPrivateTray).empty());
    }
}

TEST_P(TIQApiProfileTest, OutputTrayRecords)
{
    const PrinterValues &v = values(kFull);
    std::vector<TIQOutputTrayInfo> records =
        read_all<TIQOutputTrayInfo>(handle(kFull), api().TIQGetNumberOfOutputTrayInfo, api().TIQGetOutputTrayInfo);
    std::vector<std::string> rows = instances(v, col(kOutput, 2));
    ASSERT_EQ(rows.size(), records.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const TIQOutputTrayInfo &r = records[i];
        const std::string &inst = rows[i];
        EXPECT_EQ(v.number(col(kOutput, 2) + "." + inst), r.type) << inst;
        EXPECT_EQ(v.number(col(kOutput, 6) + "." + inst), r.status) << inst;
        EXPECT_TRUE(field_is(r.name, v.text(col(kOutput, 7) + "." + inst))) << inst;
        EXPECT_TRUE(field_is(r.description, v.text(col(kOutput, 12) + "." + inst))) << inst;
    }
}

// The supplies of type 3 (toner) only, in walk order.
TEST_P(TIQApiProfileTest, TonerRecords)
{
    const PrinterValues &v = values(kFull);
    std::vector<TIQTonerInfo> records =
        read_all<TIQTonerInfo>(handle(kFull), api().TIQGetNumberOfTonerInfo, api().TIQGetTonerInfo);
    std::vector<std::string> toners;
    for (const PrinterValue *p : v.column(col(kSupplies, 5))) {
        if (p->number == 3)
            toners.push_back(PrinterValues::instance(*p, col(kSupplies, 5)));
    }
    ASSERT_LT(toners.size(), v.column(col(kSupplies, 5)).size()) << "the profile has supplies of other types";
    ASSERT_EQ(toners.size(), records.size());
    for (size_t i = 0; i < toners.size(); ++i) {
        const TIQTonerInfo &r = records[i];
        const std::string &inst = toners[i];
        EXPECT_EQ(v.number(col(kSupplies, 7) + "." + inst), r.supplyUnit) << inst;
        EXPECT_EQ(v.number(col(kSupplies, 8) + "." + inst), r.maxCapacity) << inst;
        EXPECT_EQ(v.number(col(kSupplies, 9) + "." + inst), r.level) << inst;
        EXPECT_TRUE(field_is(r.description, v.text(col(kSupplies, 6) + "." + inst))) << inst;
    }
}

TEST_P(TIQApiProfileTest, AlertRecords)
{
    const PrinterValues &v = values(kFull);
    std::vector<TIQAlertInfo> records =
        read_all<TIQAlertInfo>(handle(kFull), api().TIQGetNumberOfAlertInfo, api().TIQGetAlertInfo);
    std::vector<std::string> rows = instances(v, col(kAlert, 2));
    ASSERT_EQ(rows.size(), records.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const TIQAlertInfo &r = records[i];
        const std::string &inst = rows[i];
        const struct {
            int column;
            int32_t value;
        } numbers[] = {{2, r.severityLevel}, {4, r.group}, {5, r.groupIndex}, {6, r.location}, {7, r.code}};
        for (const auto &n : numbers)
            EXPECT_EQ(v.number(col(kAlert, n.column) + "." + inst, -999), n.value) << inst << " column " << n.column;
        EXPECT_TRUE(field_is(r.description, v.text(col(kAlert, 8) + "." + inst))) << inst;
    }
}

// ---- Jobs and character sets ---------------------------------------------------------

// The private character set of a printer's values: that of its current
// language; 0 when either is absent or negative.
int64_t private_char_set(const PrinterValues &v)
{
    int64_t language = v.number(kPrivateLanguage, -1);
    int64_t charSet = language < 0 ? -1 : v.number(kPrivateCharSet + std::to_string(language), -1);
    return charSet < 0 ? 0 : charSet;
}

struct CJobSelection {
    const char *name;
    uint32_t which;
    std::function<bool(int64_t state)> selects;
};

class TIQApiJobTest : public TIQApiProfileFixture,
                      public ::testing::WithParamInterface<std::tuple<size_t, CJobSelection>> {
protected:
    void SetUp() override
    {
        m_mode = std::get<0>(GetParam());
        TIQApiProfileFixture::SetUp();
    }
};

// Every job of the selection field by field, on the printer with its private
// character set and on the one without (no display texts then), in the
// order of the job table.
TEST_P(TIQApiJobTest, JobsOfTheSelectionMatchTheProfile)
{
    const CJobSelection &s = std::get<1>(GetParam());
    for (int which : {kFull, kVariant}) {
        SCOPED_TRACE(which == kFull ? "printer with its character set" : "printer without private language");
        const PrinterValues &v = values(which);
        const int64_t charSet = private_char_set(v);
        EXPECT_EQ(which == kFull, charSet != 0);
        std::vector<std::string> expected;
        for (const std::string &inst : instances(v, kJobType)) {
            if (s.selects(v.number(kJobs + "6.1.1.9." + inst)))
                expected.push_back(inst);
        }
        ASSERT_FALSE(expected.empty());

        int32_t count = -1;
        ASSERT_EQ(0, api().TIQGetNumberOfJobInfo(handle(which), s.which, &count));
        ASSERT_EQ(static_cast<int32_t>(expected.size()), count);
        for (int32_t i = 0; i < count; ++i) {
            const std::string &inst = expected[static_cast<size_t>(i)];
            SCOPED_TRACE(inst);
            TIQJobInfo j;
            memset(&j, 0xA5, sizeof j);
            ASSERT_EQ(0, api().TIQGetJobInfo(handle(which), i, &j));
            const std::vector<uint32_t> sub = subids(inst);
            std::string id;
            for (size_t k = 2; k < sub.size(); ++k)
                id.push_back(static_cast<char>(sub[k]));
            auto num = [&](const std::string &c) { return v.number(kJobs + c + "." + inst, -999); };
            auto txt = [&](const std::string &c) { return v.text(kJobs + c + "." + inst); };
            auto display = [&](const std::string &c) -> std::string {
                int64_t code = num(c);
                if (code < 0 || charSet == 0)
                    return "";
                return v.text(kDisplayText + std::to_string(sub[0]) + "." + std::to_string(code) + "." +
                              std::to_string(charSet));
            };
            EXPECT_EQ(type_code(v.find(kJobType + "." + inst)->oidValue, "1.3.6.1.4.1.253.8.58.2.", {{1, 12}}),
                      j.jobType);
            EXPECT_EQ(num("6.1.1.9"), j.jobState);
            EXPECT_EQ(num("6.1.1.10"), j.value6_10);
            EXPECT_EQ(static_cast<uint32_t>(num("16.1.1.5")), j.value16_5);
            EXPECT_EQ(static_cast<uint32_t>(num("16.1.1.6")), j.value16_6);
            EXPECT_TRUE(field_is(j.text6_5, display("6.1.1.5")));
            EXPECT_TRUE(field_is(j.text6_6, display("6.1.1.6")));
            EXPECT_TRUE(field_is(j.text10_7, display("10.1.1.7")));
            EXPECT_TRUE(field_is(j.jobId, id));
            EXPECT_TRUE(field_is(j.text6_3, txt("6.1.1.3")));
            EXPECT_TRUE(date_is(j.time10_10, txt("10.1.1.10")));
            EXPECT_TRUE(date_is(j.time16_4, txt("16.1.1.4")));
            EXPECT_TRUE(date_is(j.time16_7, txt("16.1.1.7")));
        }
        TIQJobInfo j;
        EXPECT_EQ(-11, api().TIQGetJobInfo(handle(which), count, &j));
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, TIQApiJobTest,
    ::testing::Combine(::testing::Range<size_t>(0, tiq_set_up_modes().size()),
                       ::testing::Values(CJobSelection{"All", TIQ_JOBS_ALL, [](int64_t) { return true; }},
                                         CJobSelection{"NotCompleted", TIQ_JOBS_NOT_STATE_17,
                                                       [](int64_t s) { return s != 17; }},
                                         CJobSelection{"Completed", TIQ_JOBS_STATE_17,
                                                       [](int64_t s) { return s == 17; }})),
    [](const ::testing::TestParamInfo<std::tuple<size_t, CJobSelection>> &p) {
        return tiq_mode_name(tiq_set_up_modes().at(std::get<0>(p.param))) + "_" + std::get<1>(p.param).name;
    });

TEST_P(TIQApiProfileTest, CharacterSets)
{
    for (int which : {kFull, kVariant}) {
        SCOPED_TRACE(which == kFull ? "printer with its character set" : "printer without private language");
        const PrinterValues &v = values(which);
        const int64_t localization = v.number(kCurrentLocalization, -1);
        ASSERT_GE(localization, 0);
        const struct {
            uint32_t selection;
            int64_t expected;
        } cases[] = {{TIQ_CHARSET_STANDARD, v.number(kLocalizationCharSet + std::to_string(localization))},
                     {TIQ_CHARSET_PRIVATE, private_char_set(v)}};
        for (const auto &c : cases) {
            int32_t charSet = -5;
            ASSERT_EQ(0, api().TIQGetCharSet(handle(which), c.selection, &charSet)) << c.selection;
            EXPECT_EQ(c.expected, charSet) << c.selection;
        }
    }
}

}  // namespace

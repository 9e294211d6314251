// Jobs, job cancel and character sets of the device-information reader,
// against the simulated printer's profile.
#include <chrono>
#include <set>
#include "DevInfoFixture.h"

using lur_test::FakeAgent;
using lur_test::FakeFault;
using lur_test::FakeRequest;
using lur_test::FakeStep;
using lur_test::PrinterValues;

namespace {

// The names here are columns without an instance; a test appends "." and the instance to get one
// object.
const std::string kJobs = "1.3.6.1.4.1.253.8.59";
const std::string kJobType = kJobs + ".6.1.1.4";
const std::string kDisplayText = "1.3.6.1.4.1.253.8.51.5.1.1.4";
const std::string kPrivateLanguage = "1.3.6.1.4.1.253.8.51.3.1.1.1";
const std::string kPrivateCharSet = "1.3.6.1.4.1.253.8.51.4.1.1.7";
const std::string kCancel = "1.3.6.1.4.1.253.8.76.3.2.1.1";

// Callers may pass a column with its trailing dot and instance, as add_job_row does, or the bare
// column.
std::string job(const std::string &column)
{
    return kJobs + "." + column;
}

// The job id of a job-table instance: class, length, octets.
std::string job_id_of(const std::string &instance)
{
    // For "101.3.65.66.67" the sub-identifiers are 101, 3, 65, 66, 67; the loop starts at index 2
    // and yields "ABC". The length is skipped, not checked against the octets that follow.
    std::vector<uint32_t> s = subids(instance);
    std::string id;
    for (size_t i = 2; i < s.size(); ++i)
        id.push_back(static_cast<char>(s[i]));
    return id;
}

// A job of every column at the instance (what values do not matter).
void add_job_row(FakeAgent &a, const std::string &instance)
{
    // The row needs every column that the jobs are compared on: the walk steps all columns in
    // lockstep, so a missing cell would be answered by whatever object follows it and the row
    // would fail for the wrong reason.
    a.set_oid(job("6.1.1.4." + instance), "1.3.6.1.4.1.253.8.58.2.1");
    for (const char *c : {"6.1.1.9.", "6.1.1.10.", "16.1.1.5.", "16.1.1.6.", "6.1.1.5.", "6.1.1.6.", "10.1.1.7."})
        a.set_integer(job(c + instance), 3);
    for (const char *c : {"6.1.1.3.", "10.1.1.10.", "16.1.1.4.", "16.1.1.7."})
        a.set_text(job(c + instance), "");
}

}  // namespace

// Expected values come from the values file loaded in the fixture, not from the agent, so a test
// may change the printer and still compare with the untouched profile. Reading goes in two steps:
// the count call sends the requests and keeps the jobs, then get_job_info hands them out by index.
class DevInfoJobsTest : public DevInfoTest {
protected:
    // The private character set the profile gives.
    int32_t profile_char_set() const
    {
        // The lookup takes two steps: the language found at index 1 becomes the last index of the
        // character-set column. With language 3 the second name ends in ".1.3". A missing language
        // gives -1, which names no object, so the result is -1 as well.
        int64_t language = values.number(kPrivateLanguage + ".1", -1);
        return static_cast<int32_t>(values.number(kPrivateCharSet + ".1." + std::to_string(language), -1));
    }
    // The display text the profile has for a job class and code.
    std::string display(uint32_t jobClass, int64_t code, int32_t charSet) const
    {
        // A negative code stands for no text, so no name is built from it; this mirrors what
        // get_localized_string does with -1.
        if (code < 0)
            return "";
        // The index order is class, code, character set: class 101, code 11 and set 3 give
        // ".101.11.3".
        return values.text(kDisplayText + "." + std::to_string(jobClass) + "." + std::to_string(code) + "." +
                           std::to_string(charSet));
    }
    // Instances of the job table, in walk order.
    std::vector<std::string> job_instances() const
    {
        // The order matters: tests pair entry i of this list with job i of the reader.
        std::vector<std::string> out;
        for (const lur_test::PrinterValue *v : column(kJobType))
            out.push_back(PrinterValues::instance(*v, kJobType));
        return out;
    }
    std::vector<TIQJobInfo> read_jobs(int32_t which, ELurStatus expected = kLurOk)
    {
        // Starting at -1 makes the loop below run zero times when the count fails and leaves the
        // variable alone.
        int32_t count = -1;
        EXPECT_EQ(expected, info->get_number_of_job_info(which, &count));
        std::vector<TIQJobInfo> jobs;
        for (int32_t i = 0; i < count; ++i) {
            TIQJobInfo j;
            EXPECT_EQ(kLurOk, info->get_job_info(i, &j));
            jobs.push_back(j);
        }
        return jobs;
    }
    void expect_no_negative_number_in_any_oid() const
    {
        // A negative number formatted into a name shows up as ".-", as in ".101.-1.3", which is
        // not a valid OID.
        for (const std::string &oid : asked_oids())
            EXPECT_EQ(std::string::npos, oid.find(".-")) << oid;
    }
};

TEST_F(DevInfoJobsTest, EveryJobMatchesTheProfile)
{
    const int32_t charSet = profile_char_set();
    // Pins the profile's value, because the check on the asked names further down looks for the
    // literal ending ".3".
    ASSERT_EQ(3, charSet);
    std::vector<TIQJobInfo> jobs = read_jobs(TIQ_JOBS_ALL);
    std::vector<std::string> instances = job_instances();
    ASSERT_EQ(7u, instances.size());
    ASSERT_EQ(instances.size(), jobs.size());
    bool emptyText = false, fullText = false;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const TIQJobInfo &j = jobs[i];
        const std::string &inst = instances[i];
        // The first sub-identifier of the instance is the job class, which is also the first index
        // of the display texts.
        const uint32_t jobClass = subids(inst)[0];
        // The fallback -999 differs from -1, which the profile really uses, so an object missing
        // from the file shows as a mismatch in the numeric comparisons.
        auto num = [&](const std::string &c) { return values.number(job(c) + "." + inst, -999); };
        auto txt = [&](const std::string &c) { return values.text(job(c) + "." + inst); };
        // The result of find can be dereferenced because the instance was taken from this same
        // column.
        const std::string type = values.find(kJobType + "." + inst)->oidValue;
        const std::string typeBase = "1.3.6.1.4.1.253.8.58.2.";
        // The type is an OID whose last part is the code: "1.3.6.1.4.1.253.8.58.2.1" leaves "1"
        // after the base is cut off.
        int32_t typeCode = static_cast<int32_t>(std::stoi(type.substr(typeBase.size())));
        // Codes up to 12 are passed on as they are; a higher one must be reported as 0.
        EXPECT_EQ(typeCode <= 12 ? typeCode : 0, j.jobType) << inst;
        EXPECT_EQ(num("6.1.1.9"), j.jobState) << inst;
        EXPECT_EQ(num("6.1.1.10"), j.value6_10) << inst;
        // These two values are unsigned 32-bit numbers; comparing them as int32_t would turn
        // 2500000000 negative.
        EXPECT_EQ(static_cast<uint32_t>(num("16.1.1.5")), j.value16_5) << inst;
        EXPECT_EQ(static_cast<uint32_t>(num("16.1.1.6")), j.value16_6) << inst;
        EXPECT_TRUE(field_is(j.text6_5, display(jobClass, num("6.1.1.5"), charSet))) << inst;
        EXPECT_TRUE(field_is(j.text6_6, display(jobClass, num("6.1.1.6"), charSet))) << inst;
        EXPECT_TRUE(field_is(j.text10_7, display(jobClass, num("10.1.1.7"), charSet))) << inst;
        EXPECT_TRUE(field_is(j.jobId, job_id_of(inst))) << inst;
        EXPECT_TRUE(field_is(j.text6_3, txt("6.1.1.3"))) << inst;
        EXPECT_TRUE(date_is(j.time10_10, txt("10.1.1.10"))) << inst;
        EXPECT_TRUE(date_is(j.time16_4, txt("16.1.1.4"))) << inst;
        EXPECT_TRUE(date_is(j.time16_7, txt("16.1.1.7"))) << inst;
        // The two flags prove that the profile exercised both outcomes; without them the text
        // comparisons could pass with nothing but empty fields.
        emptyText = emptyText || j.text10_7[0] == '\0' || j.text6_6[0] == '\0';
        fullText = fullText || j.text10_7[0] != '\0';
    }
    // The profile has jobs with and without display texts, an unknown job
    // type and a value above 2^31.
    EXPECT_TRUE(emptyText);
    EXPECT_TRUE(fullText);
    EXPECT_EQ(0, jobs[1].jobType);
    EXPECT_EQ(2500000000u, jobs[2].value16_6);
    EXPECT_TRUE(field_is(jobs[2].jobId, "P1001"));
    EXPECT_TRUE(field_is(jobs[2].text10_7, "Printing"));
    // The length 7 is given because the hour octet is zero and would end a plain literal. 0x07E8
    // is 7 * 256 + 232 = 2024, then month 12, day 31, 00:30:45.
    EXPECT_TRUE(date_is(jobs[2].time10_10, std::string("\x07\xE8\x0C\x1F\x00\x1E\x2D", 7)));
    // The kind code -1 of a fax job has no text and is never asked for.
    expect_no_negative_number_in_any_oid();
    for (const std::string &oid : asked_oids()) {
        if (oid.compare(0, kDisplayText.size(), kDisplayText) == 0) {
            EXPECT_EQ(".3", oid.substr(oid.size() - 2)) << oid;
        }
    }
    EXPECT_EQ(0u, tiq_log().size());
}

TEST_F(DevInfoJobsTest, JobsSplitByStateCompleted)
{
    // A multiset keeps duplicates, so a job id that occurs twice must also occur twice in the two
    // partial lists together.
    auto ids = [](const std::vector<TIQJobInfo> &jobs) {
        std::multiset<std::string> s;
        for (const TIQJobInfo &j : jobs)
            s.insert(j.jobId);
        return s;
    };
    // read_jobs copies the entries out, so the three lists can be compared after later counts have
    // been made.
    std::vector<TIQJobInfo> all = read_jobs(TIQ_JOBS_ALL);
    std::vector<TIQJobInfo> active = read_jobs(TIQ_JOBS_NOT_STATE_17);
    std::vector<TIQJobInfo> done = read_jobs(TIQ_JOBS_STATE_17);
    ASSERT_FALSE(active.empty());
    ASSERT_FALSE(done.empty());
    for (const TIQJobInfo &j : active)
        EXPECT_NE(17, j.jobState) << j.jobId;
    for (const TIQJobInfo &j : done)
        EXPECT_EQ(17, j.jobState) << j.jobId;
    // Active and done together must equal the full list, which shows that the split neither loses
    // a job nor reports one in both halves.
    std::multiset<std::string> both = ids(active);
    for (const std::string &id : ids(done))
        both.insert(id);
    EXPECT_EQ(ids(all), both);

    int32_t count = -1;
    // The selector is checked at both ends of its range, and a null count pointer is refused too.
    EXPECT_EQ(kLurBadArgument, info->get_number_of_job_info(3, &count));
    EXPECT_EQ(kLurBadArgument, info->get_number_of_job_info(-1, &count));
    EXPECT_EQ(kLurBadArgument, info->get_number_of_job_info(0, nullptr));
}

TEST_F(DevInfoJobsTest, PrivateCharacterSetIsReadOnceWhileKnown)
{
    read_jobs(TIQ_JOBS_ALL);
    read_jobs(TIQ_JOBS_STATE_17);
    int walks = 0;
    // The comparison adds 1 or 0 per request. A walk of the language column marks one reading of
    // the private character set, so the second count must have reused the first result.
    for (const FakeRequest &r : net().requests())
        walks += r.kind == FakeRequest::kWalk && r.root == kPrivateLanguage;
    EXPECT_EQ(1, walks);
}

struct CharSetCase {
    const char *name;
    // Runs after SetUp has connected the reader but before any job is counted, so the first
    // reading of the character set already meets the changed objects.
    std::function<void(FakeAgent &)> change;
};

class UnreadableCharSetTest : public DevInfoJobsTest, public ::testing::WithParamInterface<CharSetCase> {};

// An unreadable character set must not cost any jobs: the full list is still returned, with empty
// display texts.
TEST_P(UnreadableCharSetTest, CountsAsNoneAndNeverFormatsMinusOne)
{
    GetParam().change(*printer);
    std::vector<TIQJobInfo> jobs = read_jobs(TIQ_JOBS_ALL);
    ASSERT_EQ(job_instances().size(), jobs.size());
    // The display texts are asked with character set 0, which the printer
    // has none of.
    int displayAsks = 0;
    for (const std::string &oid : asked_oids()) {
        if (oid.compare(0, kDisplayText.size(), kDisplayText) == 0) {
            ++displayAsks;
            EXPECT_EQ(".0", oid.substr(oid.size() - 2)) << oid;
        }
    }
    // Guards the loop above, which would pass without checking anything if no display text had
    // been asked for.
    EXPECT_GT(displayAsks, 0);
    for (const TIQJobInfo &j : jobs) {
        EXPECT_TRUE(field_is(j.text6_5, "")) << j.jobId;
        EXPECT_TRUE(field_is(j.text10_7, "")) << j.jobId;
    }
    expect_no_negative_number_in_any_oid();
    // The start value -5 is neither 0 nor -1, so the check shows that get_char_set really wrote 0.
    int32_t charSet = -5;
    EXPECT_EQ(kLurOk, info->get_char_set(TIQ_CHARSET_PRIVATE, &charSet));
    EXPECT_EQ(0, charSet);
    // While it is none, every job count asks again.
    read_jobs(TIQ_JOBS_ALL);
    // Three readings are expected: the first job count, the get_char_set call and the second job
    // count.
    int walks = 0;
    for (const FakeRequest &r : net().requests())
        walks += r.kind == FakeRequest::kWalk && r.root == kPrivateLanguage;
    EXPECT_EQ(3, walks);
    expect_no_negative_number_in_any_oid();
}

// The cases break the two-step lookup at different points: no language row, a language without a
// character set, and -1 at either step. The names become part of the test names, so they must stay
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Printers, UnreadableCharSetTest,
    ::testing::Values(
        CharSetCase{"EmptyLanguageColumn", [](FakeAgent &a) { a.remove_subtree("1.3.6.1.4.1.253.8.51.3"); }},
        // The printer answers noSuchName: the GET reads back -1.
        CharSetCase{"NoCharSetEntry", [](FakeAgent &a) { a.remove(kPrivateCharSet + ".1.3"); }},
        CharSetCase{"NegativeLanguage", [](FakeAgent &a) { a.set_integer(kPrivateLanguage + ".1", -1); }},
        CharSetCase{"NegativeCharSet", [](FakeAgent &a) { a.set_integer(kPrivateCharSet + ".1.3", -1); }}),
    [](const ::testing::TestParamInfo<CharSetCase> &i) { return std::string(i.param.name); });

TEST_F(DevInfoJobsTest, CharacterSets)
{
    int32_t charSet = -5;
    ASSERT_EQ(kLurOk, info->get_char_set(TIQ_CHARSET_PRIVATE, &charSet));
    EXPECT_EQ(profile_char_set(), charSet);

    // The standard set is found the same way as the private one: localization 2 in row 1 leads to
    // the object ending in ".1.2", whose value is 4.
    const int64_t localization = values.number("1.3.6.1.2.1.43.5.1.1.2.1", -1);
    const int64_t standard = values.number("1.3.6.1.2.1.43.7.1.1.4.1." + std::to_string(localization), -1);
    ASSERT_EQ(4, standard);
    ASSERT_EQ(kLurOk, info->get_char_set(TIQ_CHARSET_STANDARD, &charSet));
    EXPECT_EQ(standard, charSet);
    // The last request is the GET that follows the walk of the localization column, so its name
    // shows which row and localization were used.
    EXPECT_EQ("1.3.6.1.2.1.43.7.1.1.4.1.2", net().requests().back().oids.at(0));

    // Two localization rows: the last one wins.
    printer->set_integer("1.3.6.1.2.1.43.5.1.1.2.2", 3);
    // Row 2 with localization 3 selects the object ending in ".2.3". Its value 17 differs from the
    // first row's 4, so the result tells which row was used.
    printer->set_integer("1.3.6.1.2.1.43.7.1.1.4.2.3", 17);
    ASSERT_EQ(kLurOk, info->get_char_set(TIQ_CHARSET_STANDARD, &charSet));
    EXPECT_EQ(17, charSet);

    EXPECT_EQ(kLurBadArgument, info->get_char_set(2, &charSet));
    EXPECT_EQ(kLurBadArgument, info->get_char_set(TIQ_CHARSET_STANDARD, nullptr));

    // A failing GET is the answer and nothing is copied.
    net().add_fault(FakeFault{FakeStep::kSend, kLurTimeout, static_cast<int>(net().requests().size()) + 1});
    // Request numbers start at 0, so size() is the number of the coming localization walk and
    // size() + 1 that of the GET after it. The -5 must survive the failure.
    charSet = -5;
    EXPECT_EQ(kLurTimeout, info->get_char_set(TIQ_CHARSET_STANDARD, &charSet));
    EXPECT_EQ(-5, charSet);
    EXPECT_EQ(0u, tiq_log().size());
}

TEST_F(DevInfoJobsTest, DisplayTextFieldIsClearedAndIndexesAreUnsigned)
{
    int32_t charSet = 0;
    // The character set is read first because the display texts are asked with it; it is the ".3"
    // at the end of the names below.
    ASSERT_EQ(kLurOk, info->get_char_set(TIQ_CHARSET_PRIVATE, &charSet));
    char text[256];
    // The filler makes leftovers visible: field_is wants zeros in all bytes after the text, so a
    // field that was only partly cleared fails.
    memset(text, 'Q', sizeof text);
    ASSERT_EQ(kLurOk, info->get_localized_string(101, 11, text));
    EXPECT_TRUE(field_is(text, "Normal print"));
    EXPECT_EQ(kDisplayText + ".101.11.3", net().requests().back().oids.at(0));

    // No such text: the field is empty, not what it held.
    memset(text, 'Q', sizeof text);
    ASSERT_EQ(kLurOk, info->get_localized_string(101, 29, text));
    EXPECT_TRUE(field_is(text, ""));

    // A value that could not be read has no text and costs no request.
    size_t before = net().requests().size();
    memset(text, 'Q', sizeof text);
    ASSERT_EQ(kLurOk, info->get_localized_string(101, -1, text));
    EXPECT_TRUE(field_is(text, ""));
    EXPECT_EQ(before, net().requests().size());

    // The class must be formatted as unsigned; as a signed number 0xFFFFFFFF would appear as -1 in
    // the name.
    ASSERT_EQ(kLurOk, info->get_localized_string(0xFFFFFFFFu, 1, text));
    EXPECT_EQ(kDisplayText + ".4294967295.1.3", net().requests().back().oids.at(0));
}

// The octets are a std::string built with an explicit length because the values contain zero
// bytes.
struct DateCase {
    const char *name;
    std::string octets;
    TIQDateTime expected;
};

class DateTimeTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateTimeTest, ReadsOctetsByPosition)
{
    const DateCase &c = GetParam();
    TIQDateTime t;
    // The non-zero fill lets the memcmp below catch a member that unpack_date_time leaves
    // unwritten when octets are missing. The comparison covers the whole struct, so a new member
    // must be filled in as well.
    memset(&t, 0xA5, sizeof t);
    CTIQDevInfo::unpack_date_time(reinterpret_cast<const unsigned char *>(c.octets.data()), c.octets.size(), &t);
    EXPECT_EQ(0, memcmp(&c.expected, &t, sizeof t))
        << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":" << t.second;
}

// Octets past the seventh are ignored, and missing ones read as zero: "\x07\xE8\x05" gives year
// 2024, month 5 and zeros. The year is unsigned, so FF FF is 65535, while the other fields are
// signed: 0x80 reads as -128 and 0xFF as -1.
INSTANTIATE_TEST_SUITE_P(
    Octets, DateTimeTest,
    ::testing::Values(DateCase{"Seven", std::string("\x07\xE8\x0C\x1F\x00\x1E\x2D", 7), {2024, 12, 31, 0, 30, 45}},
                      DateCase{"Eight", std::string("\x07\xE8\x0C\x1F\x00\x1E\x2D\x09", 8), {2024, 12, 31, 0, 30, 45}},
                      DateCase{"Eleven", std::string("\x07\xE8\x0C\x1F\x00\x1E\x2D\x00\x2B\x01\x00", 11),
                               {2024, 12, 31, 0, 30, 45}},
                      DateCase{"Three", std::string("\x07\xE8\x05", 3), {2024, 5, 0, 0, 0, 0}},
                      DateCase{"Empty", std::string(), {0, 0, 0, 0, 0, 0}},
                      DateCase{"HighOctetsSigned", std::string("\xFF\xFF\x80\xFF\x00\x00\x00", 7),
                               {65535, -128, -1, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<DateCase> &i) { return std::string(i.param.name); });

struct DecodeCase {
    const char *instance;
    ELurStatus status;
    const char *jobId;
};

class DecodeJobIdTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeJobIdTest, OctetsAfterClassAndLength)
{
    const DecodeCase &c = GetParam();
    char out[256];
    memset(out, 'Q', sizeof out);
    EXPECT_EQ(c.status, CTIQDevInfo::decode_job_id(c.instance, out)) << c.instance;
    // The buffer is compared for successful cases alone; the failing ones have no expected text
    // and their jobId is null.
    if (c.status == kLurOk) {
        EXPECT_TRUE(field_is(out, c.jobId)) << c.instance;
    }
}

// The id is limited to eight octets whatever the length says, so ten octets give "ABCDEFGH" and a
// ninth of 999 is not even range-checked. A zero octet ends the id, and field_is also requires
// that nothing after it stays in the buffer. An instance without a length, or with an empty
// sub-identifier, is a bad argument.
INSTANTIATE_TEST_SUITE_P(Instances, DecodeJobIdTest,
                         ::testing::Values(DecodeCase{"101.3.65.66.67", kLurOk, "ABC"},
                                           DecodeCase{"101.10.65.66.67.68.69.70.71.72.73.74", kLurOk, "ABCDEFGH"},
                                           DecodeCase{"101.3.65.0.67", kLurOk, "A"},
                                           DecodeCase{"102.0", kLurOk, ""},
                                           DecodeCase{"101.3.65.256.67", kLurValueOutOfRange, nullptr},
                                           // Only the first eight octets count.
                                           DecodeCase{"101.9.65.66.67.68.69.70.71.72.999", kLurOk, "ABCDEFGH"},
                                           DecodeCase{"101", kLurBadArgument, nullptr},
                                           DecodeCase{"101..3", kLurBadArgument, nullptr}));

struct EncodeCase {
    std::string jobId;
    ELurStatus status;
    std::string instance;
};

class EncodeJobIdTest : public ::testing::TestWithParam<EncodeCase> {};

std::string encoded_z(size_t n)
{
    std::string s = "101." + std::to_string(n);
    for (size_t i = 0; i < n; ++i)
        s += ".122";
    return s;
}

TEST_P(EncodeJobIdTest, ClassLengthAndOctets)
{
    const EncodeCase &c = GetParam();
    char out[256];
    memset(out, 'Q', sizeof out);
    EXPECT_EQ(c.status, CTIQDevInfo::encode_job_id(c.jobId.c_str(), out));
    // Checked for refused ids too: their expected instance is empty, so a failure must leave the
    // whole buffer zeroed.
    EXPECT_TRUE(field_is(out, c.instance));
}

// The limit is the 256-byte output. With 62 'z' the text takes 6 + 62 * 4 = 254 characters plus
// the NUL and fits; 63 need 6 + 252 = 258 and do not. One-digit octets are the shortest, yet 125
// of them still need 7 + 250 = 257.
INSTANTIATE_TEST_SUITE_P(JobIds, EncodeJobIdTest,
                         ::testing::Values(EncodeCase{"ABC", kLurOk, "101.3.65.66.67"},
                                           EncodeCase{"", kLurOk, "101.0"},
                                           EncodeCase{std::string(62, 'z'), kLurOk, encoded_z(62)},
                                           EncodeCase{std::string(63, 'z'), kLurBadArgument, ""},
                                           // The shortest octets: still too long for the text.
                                           EncodeCase{std::string(125, '\x01'), kLurBadArgument, ""},
                                           EncodeCase{std::string(100000, 'z'), kLurBadArgument, ""}));

TEST(EncodeJobIdTimeTest, AHugeJobIdIsRefusedBeforeItIsEncoded)
{
    // A 1 MB id is refused from its length: building its index first took
    // seconds per 100 KB.
    const std::string id(1u << 20, 'z');
    char out[256];
    // steady_clock does not jump when the system time is set, so the limit measures elapsed time
    // alone.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(kLurBadArgument, CTIQDevInfo::encode_job_id(id.c_str(), out));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST_F(DevInfoJobsTest, CancelAcceptedSetsTheCancelObject)
{
    // Reading with "public" makes the later check meaningful: the "private" recorded with the SET
    // can then come only from the write community.
    info->set_read_community("public");
    ASSERT_EQ(kLurOk, info->cancel_job("P1001"));
    // The reference points into the network's vector of records, so it must not be used after a
    // further request has been made.
    const FakeRequest &r = net().requests().back();
    EXPECT_EQ(FakeRequest::kSet, r.kind);
    // "P1001" becomes class 101, length 5 and the octets 80.49.48.48.49.
    const std::string name = kCancel + ".101.5.80.49.48.48.49";
    EXPECT_EQ(std::vector<std::string>{name}, r.oids);
    EXPECT_EQ(std::vector<int32_t>{1414}, r.setValues);
    EXPECT_EQ("private", r.community);
    ASSERT_NE(nullptr, printer->find(name));
    // An accepted SET changes the agent's object, so this confirms that the value arrived and not
    // just that it was sent.
    EXPECT_EQ(1414, printer->find(name)->number);
    EXPECT_EQ(0u, tiq_log().size());
}

TEST_F(DevInfoJobsTest, CancelRefusedFails)
{
    // A completed job has no writable cancel object: the printer refuses.
    EXPECT_EQ(kLurNotFound, info->cancel_job("P0998"));
    EXPECT_EQ(FakeRequest::kSet, net().requests().back().kind);
    // The recorder is not cleared within this test, so the counts add up: 1 here and 2 after the
    // next failing cancel.
    EXPECT_EQ(1, tiq_log().count_ending("pGetData->set_data()"));

    // The write community given to the reader, even one the printer does
    // not know.
    info->set_write_community("writer");
    EXPECT_EQ(kLurTimeout, info->cancel_job("P1002"));
    EXPECT_EQ("writer", net().requests().back().community);
    EXPECT_EQ(2, tiq_log().count_ending("pGetData->set_data()"));

    // A job id too long for the cancel instance sends nothing.
    size_t before = net().requests().size();
    // 100 times 'J' would need 7 + 100 * 3 = 307 characters. Both this id and the null pointer are
    // refused before a request object is made, as the unchanged record count shows.
    EXPECT_EQ(kLurBadArgument, info->cancel_job(std::string(100, 'J').c_str()));
    EXPECT_EQ(kLurBadArgument, info->cancel_job(nullptr));
    EXPECT_EQ(before, net().requests().size());
}

TEST_F(DevInfoJobsTest, AnOctetAbove255EndsTheWalkKeepingEarlierJobs)
{
    // Sorts after the print jobs (class 101) and before the fax jobs.
    add_job_row(*printer, "102.3.65.300.67");
    int32_t count = -1;
    // The sub-identifier 300 does not fit an octet, so decoding the job id fails and that status
    // becomes the answer of the whole count.
    EXPECT_EQ(kLurValueOutOfRange, info->get_number_of_job_info(TIQ_JOBS_ALL, &count));
    EXPECT_EQ(-1, count);
    TIQJobInfo j;
    // The five jobs walked before the bad row stay readable at indexes 0 to 4, although the count
    // itself was not handed out.
    EXPECT_EQ(kLurOk, info->get_job_info(4, &j));
    EXPECT_TRUE(field_is(j.jobId, "P1003SEC"));
    EXPECT_EQ(kLurIndexOutOfRange, info->get_job_info(5, &j));
}

TEST_F(DevInfoJobsTest, AJobRowOutsideItsColumnsEndsTheWalk)
{
    // The last column of the job entry runs into the next table.
    printer->remove_subtree(job("6.1.1.10"));
    int32_t count = -1;
    // With this column gone, GET-NEXT moves on to an object outside it already in the first row.
    // The row no longer belongs together, so the walk ends before any job is stored.
    EXPECT_EQ(kLurNotFound, info->get_number_of_job_info(TIQ_JOBS_ALL, &count));
    TIQJobInfo j;
    EXPECT_EQ(kLurIndexOutOfRange, info->get_job_info(0, &j));
}

struct DisplayFaultCase {
    FakeStep step;
    ELurStatus status;
    const char *line;   // null: none
};

class DisplayTextFaultTest : public DevInfoJobsTest, public ::testing::WithParamInterface<DisplayFaultCase> {};

TEST_P(DisplayTextFaultTest, EndsTheJobWalk)
{
    // Requests of a first job count: the language walk, the character-set
    // GET, the job walk, then the first display text.
    const DisplayFaultCase &c = GetParam();
    // Numbers start at 0, so 3 is the fourth request.
    net().add_fault(FakeFault{c.step, c.status, 3});
    int32_t count = -1;
    EXPECT_EQ(c.status, info->get_number_of_job_info(TIQ_JOBS_ALL, &count));
    EXPECT_EQ(-1, count);
    TIQJobInfo j;
    EXPECT_EQ(kLurIndexOutOfRange, info->get_job_info(0, &j));
    ASSERT_GE(net().requests().size(), 4u);
    EXPECT_EQ(kJobType, net().requests()[2].root);
    // The failed request is recorded as well, so exactly four means that nothing was asked after
    // the fault.
    EXPECT_EQ(4u, net().requests().size());
    // The log differs by step: a failing init is reported with one line, while a timeout on
    // sending a display text is passed on silently.
    if (c.line != nullptr) {
        EXPECT_EQ(1, tiq_log().count_ending(c.line));
    } else {
        EXPECT_EQ(0u, tiq_log().size());
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, DisplayTextFaultTest,
                         ::testing::Values(DisplayFaultCase{FakeStep::kInit, kLurNoMemory, "pGetData->init()"},
                                           DisplayFaultCase{FakeStep::kSend, kLurTimeout, nullptr}));

TEST_F(DevInfoJobsTest, AFailingCharacterSetReadIsTheAnswerAndKeepsTheJobs)
{
    // Without a private character set each count reads it again.
    printer->remove_subtree("1.3.6.1.4.1.253.8.51.3");
    // This first count succeeds with character set 0 and fills the job list that the failing count
    // must leave alone.
    std::vector<TIQJobInfo> jobs = read_jobs(TIQ_JOBS_ALL);
    ASSERT_FALSE(jobs.empty());
    // From here on the language walk times out, so the second count ends before it reaches the job
    // table.
    printer->silent = true;
    int32_t count = -1;
    EXPECT_EQ(kLurTimeout, info->get_number_of_job_info(TIQ_JOBS_STATE_17, &count));
    EXPECT_EQ(-1, count);
    TIQJobInfo j;
    // The last index is still valid and holds the same bytes, so the old list was neither cleared
    // nor replaced by the failed count.
    ASSERT_EQ(kLurOk, info->get_job_info(static_cast<int32_t>(jobs.size()) - 1, &j));
    EXPECT_EQ(0, memcmp(&jobs.back(), &j, sizeof j));
    EXPECT_EQ(1, tiq_log().count_ending("pGetData->get_data()"));
}

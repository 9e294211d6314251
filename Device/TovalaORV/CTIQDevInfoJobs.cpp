// Jobs, job cancel and character sets of CTIQDevInfo.
//
// The job list comes from the printer's private job tables; the coded values
// of a job are shown with the printer's own display texts, looked up by job
// class, code and the private character set (which selects the language).
#include <stdio.h>
#include <string.h>
#include "CTIQDevInfo.h"
#include "ILurGetData.h"
#include "ILusOid.h"
#include "ILusPdu.h"
#include "ILusSnmpValue.h"
#include "TIQDevInfoSteps.h"
#include "TIQFixedText.h"

namespace {

template <size_t N> constexpr size_t count_of(const char *const (&)[N])
{
    return N;
}

constexpr size_t kTextField = 256;

// The job walk, all under 1.3.6.1.4.1.253.8.59, in add order.
const char *const kJobColumns[] = {
    "1.3.6.1.4.1.253.8.59.6.1.1.4",    // job type (an OID)
    "1.3.6.1.4.1.253.8.59.6.1.1.9",    // job state
    "1.3.6.1.4.1.253.8.59.6.1.1.10",
    "1.3.6.1.4.1.253.8.59.16.1.1.5",
    "1.3.6.1.4.1.253.8.59.16.1.1.6",
    "1.3.6.1.4.1.253.8.59.6.1.1.5",    // coded: display text
    "1.3.6.1.4.1.253.8.59.6.1.1.6",    // coded: display text
    "1.3.6.1.4.1.253.8.59.10.1.1.7",   // coded: display text; its instance holds the job id
    "1.3.6.1.4.1.253.8.59.6.1.1.3",    // text
    "1.3.6.1.4.1.253.8.59.10.1.1.10",  // DateAndTime
    "1.3.6.1.4.1.253.8.59.16.1.1.4",   // DateAndTime
    "1.3.6.1.4.1.253.8.59.16.1.1.7",   // DateAndTime
};
enum EJobColumn : size_t {
    kJobType, kJobState, kJob6_10, kJob16_5, kJob16_6, kJob6_5, kJob6_6, kJob10_7, kJob6_3,
    kJobTime10_10, kJobTime16_4, kJobTime16_7,
};

constexpr int32_t kJobStateCompleted = 17;

const char kDisplayTextColumn[] = "1.3.6.1.4.1.253.8.51.5.1.1.4";
const char kCancelColumn[] = "1.3.6.1.4.1.253.8.76.3.2.1.1";
constexpr int32_t kCancelValue = 1414;
// The job class of the cancel instance.
const char kCancelJobClass[] = "101.";

const char kPrivateLanguageColumn[] = "1.3.6.1.4.1.253.8.51.3.1.1.1";
const char kPrivateCharSetColumn[] = "1.3.6.1.4.1.253.8.51.4.1.1.7";
const char kCurrentLocalizationColumn[] = "1.3.6.1.2.1.43.5.1.1.2";   // prtGeneralCurrentLocalization
const char kLocalizationCharSetColumn[] = "1.3.6.1.2.1.43.7.1.1.4";   // prtLocalizationCharacterSet

constexpr size_t kDateTimeOctets = 7;

// A character set of the printer that could not be read (negative or
// absent) counts as none.
int32_t char_set_or_none(int32_t value)
{
    return value < 0 ? 0 : value;
}

}  // namespace

void CTIQDevInfo::unpack_date_time(const unsigned char *octets, size_t length, TIQDateTime *out)
{
    if (out == nullptr)
        return;
    unsigned char o[kDateTimeOctets] = {};
    if (octets != nullptr)
        memcpy(o, octets, length < kDateTimeOctets ? length : kDateTimeOctets);
    out->year = static_cast<uint16_t>(o[0] * 256 + o[1]);
    // Month to second are signed octets widened; every valid value is below 128.
    out->month = static_cast<int16_t>(static_cast<int8_t>(o[2]));
    out->day = static_cast<int16_t>(static_cast<int8_t>(o[3]));
    out->hour = static_cast<int16_t>(static_cast<int8_t>(o[4]));
    out->minute = static_cast<int16_t>(static_cast<int8_t>(o[5]));
    out->second = static_cast<int16_t>(static_cast<int8_t>(o[6]));
}

ELurStatus CTIQDevInfo::get_number_of_job_info(int32_t which, int32_t *count)
{
    if (count == nullptr || which < TIQ_JOBS_ALL || which > TIQ_JOBS_STATE_17)
        return kLurBadArgument;
    if (m_privateCharSet == 0) {
        ELurStatus status = read_char_set(kPrivateLanguageColumn, kPrivateCharSetColumn, &m_privateCharSet);
        if (status != kLurOk)
            return status;
    }
    m_jobs.clear();
    ELurStatus status = read_job_table(which);
    if (status == kLurOk)
        *count = static_cast<int32_t>(m_jobs.count());
    return status;
}

ELurStatus CTIQDevInfo::read_job_table(int32_t which)
{
    ILusPduList *rows = nullptr;
    ELurStatus status = walk(kJobColumns, count_of(kJobColumns), true, &rows);
    if (status != kLurOk)
        return status;
    // A row whose names do not lie in their columns ends the walk: its
    // instances would name another job.
    status = tiq_for_each_row(rows, kJobColumns, count_of(kJobColumns), false, [&](const CTIQDevInfoRow &row) {
        TIQJobInfo job;
        ELurStatus filled = fill_job(row, &job);
        if (filled != kLurOk)
            return filled;
        bool completed = job.jobState == kJobStateCompleted;
        if ((which == TIQ_JOBS_NOT_STATE_17 && completed) || (which == TIQ_JOBS_STATE_17 && !completed))
            return kLurOk;
        return m_jobs.append(job) ? kLurOk : kLurNoMemory;
    });
    rows->destroy();
    return status;
}

ELurStatus CTIQDevInfo::fill_job(const CTIQDevInfoRow &row, TIQJobInfo *job)
{
    memset(job, 0, sizeof *job);
    job->jobType = row.get_code(kJobType, kJobTypeTable, kJobTypeRows);
    job->jobState = row.get_int(kJobState);
    job->value6_10 = row.get_int(kJob6_10);
    job->value16_5 = row.get_uint(kJob16_5);
    job->value16_6 = row.get_uint(kJob16_6);

    // The display texts: the job class (the instance's first number) and
    // the coded value select the text.
    struct {
        size_t column;
        char *field;
    } const texts[] = {{kJob6_5, job->text6_5}, {kJob6_6, job->text6_6}, {kJob10_7, job->text10_7}};
    for (const auto &text : texts) {
        uint32_t jobClass = 0;
        if (!row.first_subid(text.column, &jobClass))
            return kLurNotFound;
        ELurStatus status = get_localized_string(jobClass, row.get_int(text.column), text.field);
        if (status != kLurOk)
            return status;
    }
    ELurStatus status = decode_job_id(row.instance(kJob10_7), job->jobId);
    if (status != kLurOk)
        return status;
    row.get_text(kJob6_3, job->text6_3, sizeof job->text6_3);

    unsigned char octets[kDateTimeOctets];
    row.get_octets(kJobTime10_10, octets, sizeof octets);
    unpack_date_time(octets, sizeof octets, &job->time10_10);
    row.get_octets(kJobTime16_4, octets, sizeof octets);
    unpack_date_time(octets, sizeof octets, &job->time16_4);
    row.get_octets(kJobTime16_7, octets, sizeof octets);
    unpack_date_time(octets, sizeof octets, &job->time16_7);
    return kLurOk;
}

ELurStatus CTIQDevInfo::get_localized_string(uint32_t index, int32_t value, char *out)
{
    if (out == nullptr)
        return kLurBadArgument;
    // The GET leaves the field as it was when the printer has no such text.
    memset(out, 0, kTextField);
    // A coded value that could not be read has no text.
    if (value < 0)
        return kLurOk;
    char oid[128];
    int n = snprintf(oid, sizeof oid, "%s.%u.%u.%u", kDisplayTextColumn, index, static_cast<uint32_t>(value),
                     static_cast<uint32_t>(char_set_or_none(m_privateCharSet)));
    if (n < 0 || static_cast<size_t>(n) >= sizeof oid)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    const char *const oids[] = {oid};
    ILurGetData *request = open_request(oids, 1, false, &status);
    if (request == nullptr)
        return status;
    status = request->get_data(out);
    request->destroy();
    // The request object cuts the text to 255 bytes; whatever it did, the
    // field ends with its NUL.
    out[kTextField - 1] = '\0';
    return status;
}

ELurStatus CTIQDevInfo::decode_job_id(const char *instance, char *out)
{
    if (instance == nullptr || out == nullptr)
        return kLurBadArgument;
    memset(out, 0, kTextField);
    ELurStatus status = kLurOk;
    ILusOid *oid = lus_create_oid_from_text(instance, &status);
    if (oid == nullptr)
        return status != kLurOk ? status : kLurNoMemory;
    // The job class and the length come first.
    if (oid->get_length() < 2) {
        oid->release();
        return kLurBadArgument;
    }
    status = oid->erase(0, 2);
    ILusSnmpValue *octets = status == kLurOk ? lus_create_value(kSmiOctetString, &status) : nullptr;
    if (octets != nullptr) {
        // At most eight octets make a job id.
        status = octets->from_index(oid, true, 8);
        if (status == kLurOk) {
            size_t length = 0;
            const unsigned char *bytes = octets->get_bytes(&length);
            tiq_copy_fixed_text(out, kTextField, reinterpret_cast<const char *>(bytes), bytes != nullptr ? length : 0);
        }
        octets->release();
    } else if (status == kLurOk) {
        status = kLurNoMemory;
    }
    oid->release();
    return status;
}

ELurStatus CTIQDevInfo::encode_job_id(const char *jobId, char *out)
{
    if (jobId == nullptr || out == nullptr)
        return kLurBadArgument;
    memset(out, 0, kTextField);
    // Every octet adds at least two characters ("7.") behind the class and
    // the length: an id this long never fits, and is refused before any of it
    // is copied or encoded.
    const size_t kNeverFits = (kTextField - (sizeof kCancelJobClass - 1)) / 2;
    if (strnlen(jobId, kNeverFits) >= kNeverFits)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    ILusSnmpValue *octets = lus_create_value(kSmiOctetString, &status);
    if (octets == nullptr)
        return status != kLurOk ? status : kLurNoMemory;
    ILusOid *index = nullptr;
    status = octets->set_bytes(jobId, strlen(jobId));
    if (status == kLurOk) {
        index = lus_create_oid(&status);
        if (index == nullptr && status == kLurOk)
            status = kLurNoMemory;
    }
    if (index != nullptr) {
        // With the length: the cancel object is indexed as the job tables are.
        status = octets->to_index(index, false);
        size_t length = 0;
        const unsigned char *text = status == kLurOk ? index->get_bytes(&length) : nullptr;
        if (status == kLurOk && text == nullptr)
            status = kLurFailed;
        const size_t prefix = sizeof kCancelJobClass - 1;
        if (status == kLurOk && prefix + length >= kTextField)
            status = kLurBadArgument;   // a job id that long names no job
        if (status == kLurOk) {
            memcpy(out, kCancelJobClass, prefix);
            memcpy(out + prefix, text, length);
        }
        index->release();
    }
    octets->release();
    if (status != kLurOk)
        memset(out, 0, kTextField);
    return status;
}

ELurStatus CTIQDevInfo::cancel_job(const char *jobId)
{
    char instance[kTextField];
    ELurStatus status = encode_job_id(jobId, instance);
    if (status != kLurOk)
        return status;
    ILurGetData *request = open_request(nullptr, 0, true, &status);
    if (request == nullptr)
        return status;
    status = request->add_oid_string(kCancelColumn, instance, kCancelValue);
    if (status != kLurOk) {
        tiq_devinfo_log(kTIQLogAddOid);
        request->destroy();
        return status;
    }
    status = request->set_data();
    if (status != kLurOk)
        tiq_devinfo_log(kTIQLogSetData);
    request->destroy();
    return status;
}

ELurStatus CTIQDevInfo::get_char_set(int32_t which, int32_t *out)
{
    if (out == nullptr)
        return kLurBadArgument;
    ELurStatus status;
    int32_t *member;
    if (which == TIQ_CHARSET_PRIVATE) {
        member = &m_privateCharSet;
        status = read_char_set(kPrivateLanguageColumn, kPrivateCharSetColumn, member);
    } else if (which == TIQ_CHARSET_STANDARD) {
        member = &m_standardCharSet;
        status = read_char_set(kCurrentLocalizationColumn, kLocalizationCharSetColumn, member);
    } else {
        return kLurBadArgument;
    }
    if (status == kLurOk)
        *out = *member;
    return status;
}

ELurStatus CTIQDevInfo::read_char_set(const char *first, const char *second, int32_t *out)
{
    if (first == nullptr || second == nullptr || out == nullptr)
        return kLurBadArgument;
    ILusPduList *rows = nullptr;
    const char *const columns[] = {first};
    ELurStatus status = walk(columns, 1, true, &rows);
    if (status != kLurOk)
        return status;
    status = tiq_for_each_row(rows, columns, 1, false, [&](const CTIQDevInfoRow &row) {
        uint32_t index = 0;
        if (!row.first_subid(0, &index))
            return kLurNotFound;
        return get_indexed_int(second, index, row.get_int(0), out);
    });
    rows->destroy();
    return status;
}

ELurStatus CTIQDevInfo::get_indexed_int(const char *column, uint32_t index, int32_t value, int32_t *out)
{
    if (column == nullptr || out == nullptr)
        return kLurBadArgument;
    // A localization that could not be read selects no character set.
    if (value < 0) {
        *out = 0;
        return kLurOk;
    }
    char oid[320];
    int n = snprintf(oid, sizeof oid, "%s.%u.%u", column, index, static_cast<uint32_t>(value));
    if (n < 0 || static_cast<size_t>(n) >= sizeof oid)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    const char *const oids[] = {oid};
    ILurGetData *request = open_request(oids, 1, false, &status);
    if (request == nullptr) {
        *out = 0;
        return status;
    }
    int32_t number = -1;
    status = request->get_data(&number);
    request->destroy();
    // A printer without the entry answers with a NULL value, which reads -1.
    *out = status == kLurOk ? char_set_or_none(number) : 0;
    return status;
}

// The library's statuses as our codes, and the log line of a failure.
#include "LusV3ErrorMaps.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <string.h>

#include <string>
#include <vector>

#include "ELurStatus.h"
#include "LusLogCapture.h"

namespace {

// Both sides are plain ints, so one row type serves all three maps, with results such as -1 and
// 100 beside the status names.
struct CodeRow {
    int from;
    int to;
};

// Every library code of each group, the neighbours of the groups, positive
// codes and codes below the library's range.
const CodeRow kSnmpErrors[] = {
    {0, kLurOk},
    // Bad arguments of the caller.
    {-3, kLurBadArgument}, {-4, kLurBadArgument}, {-5, kLurBadArgument}, {-14, kLurBadArgument},
    {-17, kLurBadArgument}, {-19, kLurBadArgument}, {-23, kLurBadArgument}, {-27, kLurBadArgument},
    {-28, kLurBadArgument}, {-45, kLurBadArgument}, {-56, kLurBadArgument}, {-57, kLurBadArgument},
    {-58, kLurBadArgument}, {-59, kLurBadArgument}, {-60, kLurBadArgument}, {-61, kLurBadArgument},
    {-62, kLurNoMemory},
    {-66, kLurNoSystemLibrary},
    {-24, kLurTimeout},
    {-25, kLurReceiveFailed}, {-32, kLurReceiveFailed},
    {-12, kLurSendFailed},
    // Security failures of the exchange; -36 is one while -49 decodes badly.
    {-30, kLurSecurityFailure}, {-33, kLurSecurityFailure}, {-34, kLurSecurityFailure},
    {-35, kLurSecurityFailure}, {-36, kLurSecurityFailure}, {-37, kLurSecurityFailure},
    {-42, kLurSecurityFailure}, {-43, kLurSecurityFailure}, {-44, kLurSecurityFailure},
    {-46, kLurSecurityFailure},
    {-11, kLurDecodeError}, {-13, kLurDecodeError}, {-29, kLurDecodeError}, {-31, kLurDecodeError},
    {-38, kLurDecodeError}, {-41, kLurDecodeError}, {-47, kLurDecodeError}, {-48, kLurDecodeError},
    {-49, kLurDecodeError}, {-50, kLurDecodeError}, {-64, kLurDecodeError},
    // Everything else is the library's own trouble.
    {-1, kLurLibraryError}, {-2, kLurLibraryError}, {-6, kLurLibraryError}, {-7, kLurLibraryError},
    {-8, kLurLibraryError}, {-9, kLurLibraryError}, {-10, kLurLibraryError}, {-15, kLurLibraryError},
    {-16, kLurLibraryError}, {-18, kLurLibraryError}, {-20, kLurLibraryError}, {-21, kLurLibraryError},
    {-22, kLurLibraryError}, {-26, kLurLibraryError}, {-39, kLurLibraryError}, {-40, kLurLibraryError},
    {-51, kLurLibraryError}, {-52, kLurLibraryError}, {-53, kLurLibraryError}, {-54, kLurLibraryError},
    {-55, kLurLibraryError}, {-63, kLurLibraryError}, {-65, kLurLibraryError},
    {-67, kLurLibraryError}, {-69, kLurLibraryError}, {-1000, kLurLibraryError}, {INT_MIN, kLurLibraryError},
    {1, kLurLibraryError}, {24, kLurLibraryError}, {66, kLurLibraryError}, {INT_MAX, kLurLibraryError},
};

class SnmpErrorMap : public ::testing::TestWithParam<CodeRow> {};

// The suite has no name generator, so its tests carry only an index; the message supplies the
// library code that failed.
TEST_P(SnmpErrorMap, GivesOurCode) {
    EXPECT_EQ(GetParam().to, lus_map_snmp_error(GetParam().from)) << "library code " << GetParam().from;
}

INSTANTIATE_TEST_SUITE_P(Codes, SnmpErrorMap, ::testing::ValuesIn(kSnmpErrors));

// Only success and timeout have a status of their own here. STAT_ERROR gives -1, and so does a
// number that is no synch status, such as 3, one above STAT_TIMEOUT.
TEST(SynchStatusMap, SuccessTimeoutAndEverythingElse) {
    const CodeRow rows[] = {
        {STAT_SUCCESS, kLurOk}, {STAT_TIMEOUT, kLurTimeout}, {STAT_ERROR, -1}, {3, -1}, {-1, -1}, {-203, -1},
    };
    for (const CodeRow &row : rows)
        EXPECT_EQ(row.to, lus_map_synch_status(row.from)) << "synch status " << row.from;
}

// 0 to 18 are the error statuses SNMP defines and pass unchanged. 18 therefore stays 18, while 19,
// the first number past them, becomes 100, as does every negative one.
TEST(ErrorStatusMap, KeepsTheSnmpErrorStatusesOnly) {
    const CodeRow rows[] = {
        {0, 0}, {1, 1}, {5, 5}, {18, 18}, {19, 100}, {100, 100}, {-1, 100}, {INT_MIN, 100},
    };
    for (const CodeRow &row : rows)
        EXPECT_EQ(row.to, lus_map_error_status(row.from)) << "error status " << row.from;
}

// The inputs of one log call and a piece of the line it must write. With with_session false, the
// function gets a null session and the two error numbers go unused.
struct LogRow {
    const char *label;
    bool with_session;
    int system_error;
    int library_error;
    const char *name;
    const char *line;   // what the line holds
};

// The rows show that details are written only when both error numbers are set: 4 and -24 give
// "ErrNo = 4, SnmpErrNo = -24, Timeout", while a zero in either, or no session at all, gives
// "unknown". A null name leaves the part before the parentheses empty.
class SessionErrorLine : public ::testing::TestWithParam<LogRow> {};

TEST_P(SessionErrorLine, WritesOneLine) {
    const LogRow &row = GetParam();
    netsnmp_session session;
    // Clears the whole record, so the two numbers set below are the only content the function can
    // find in it.
    memset(&session, 0, sizeof(session));
    session.s_errno = row.system_error;
    session.s_snmp_errno = row.library_error;
    // The capture has to exist before the call, since it is what collects the line.
    CLusLogCapture log;
    lus_log_session_error(row.with_session ? &session : nullptr, row.name);
    std::vector<std::string> lines = log.lines();
    ASSERT_EQ(1u, lines.size()) << row.label;
    // A search rather than a comparison, because the line holds more than the expected piece, the
    // "Error, " checked next among it.
    EXPECT_NE(std::string::npos, lines[0].find(row.line)) << row.label << ": " << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find("Error, ")) << row.label << ": " << lines[0];
}

// The labels become part of the test names, so they must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(
    Lines, SessionErrorLine,
    ::testing::Values(
        LogRow{"Complete", true, 4, SNMPERR_TIMEOUT, "snmp_open", "snmp_open(): ErrNo = 4, SnmpErrNo = -24, Timeout"},
        LogRow{"NoSystemError", true, 0, SNMPERR_TIMEOUT, "snmp_synch_response", "snmp_synch_response(): unknown"},
        LogRow{"NoLibraryError", true, 4, 0, "generate_Ku", "generate_Ku(): unknown"},
        LogRow{"NoSession", false, 0, 0, "snmp_parse_oid", "snmp_parse_oid(): unknown"},
        LogRow{"NoName", true, 0, 0, nullptr, "(): unknown"}),
    [](const ::testing::TestParamInfo<LogRow> &row) { return std::string(row.param.label); });

}  // namespace

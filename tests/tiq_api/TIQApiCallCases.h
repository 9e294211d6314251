// Every TIQ function called with each of its refusals and with its normal
// arguments, with what the call answers on a handle that was only made and on
// one whose only set-up the option reader refused (an option reader, no
// device-information reader).  The storage that the calls write to is
// static: the table serves one thread.
#pragma once
#include <limits.h>
#include <string.h>
#include <functional>
#include <string>
#include <vector>
#include "TIQApiLoader.h"

namespace tiq_test {

// Serves both as a find filter and as the prefix of the model test.
const char kSupportedPrefix[] = "1.3.6.1.4.1.119.1.40.297.93.1.38.19.3";

// Stands for "any status but kLurNotInitialized" in the tables below.
const int32_t kReaderAnswers = INT32_MIN;

// One call and what it answers in each state.
struct CCallCase {
    // A borrowed pointer: a literal in the fixed cases, a string held by call_cases in the
    // generated ones. It labels failures, and stale_answer reads its beginning.
    const char *name;
    // Makes the call on the given API and handle; the null-handle cases ignore the handle and pass
    // null themselves. Answers of 16 bits are widened to int32_t, so that one type serves all
    // functions.
    std::function<int32_t(const CTIQApi &, TIQHandle)> call;
    // The answer after TIQInit alone, when the handle has no reader of either sort.
    int32_t made;
    // The answer when only the option reader exists. kReaderAnswers here is not compared for
    // equality: the test then accepts anything but -8.
    int32_t readerOnly;
};

// Builds the fixed cases first, then five generated ones for each counting and copying pair. The
// tests run them in order on one handle, so a case must not depend on a state that an earlier one
// changes. Calling this again invalidates the generated names of a table obtained before.
inline std::vector<CCallCase> call_cases()
{
    // Static, because the calls run after this function has returned. The four rows take the four
    // texts of TIQGetDeviceNext; the option text cases write to the first.
    static char buffer[4][TIQ_OPTION_TEXT_SIZE];
    // This and the variables below only give the calls somewhere valid to write. The table
    // compares the answers, not what was stored.
    static int32_t i32;
    static uint32_t u32;
    static int16_t i16;
    static TIQStorageInfo storage;
    static TIQDeviceInfo device;
    static TIQPrinterInfo printer;
    static TIQInputTrayInfo tray;
    static TIQInputTrayInfoEx trayEx;
    static TIQOutputTrayInfo output;
    static TIQTonerInfo toner;
    static TIQAlertInfo alert;
    static TIQJobInfo job;
    // In the rows below NI stands where a reader that the call needs is missing, BA for refused
    // handles, pointers and selections, and NS for commands and keywords that the call does not
    // serve. The -11 of a tray index out of range is written out.
    const int32_t NI = -8, BA = -2, NS = -5;
    // The lambdas capture these pointers by value; they stay valid because the buffer is static.
    char *b0 = buffer[0], *b1 = buffer[1], *b2 = buffer[2], *b3 = buffer[3];
    // The two answers of a row show the order of the checks. A null value gives BA in both states,
    // so arguments are checked before the reader. An unknown keyword gives NI on a made handle and
    // NS with an option reader, so the reader is checked before the keyword. Commands must match
    // exactly: another case, a trailing blank or a mere prefix gives NS. TIQCommandInteger answers
    // NS even for a null command, once its handle and value have passed.
    std::vector<CCallCase> cases = {
        // Commands.
        {"CommandNullHandle", [](const CTIQApi &a, TIQHandle) { return a.TIQCommandString(nullptr, "CmdSetCommunityFind", "x"); }, BA, BA},
        {"CommandNullCommand", [](const CTIQApi &a, TIQHandle h) { return a.TIQCommandString(h, nullptr, "x"); }, BA, BA},
        {"CommandNullValue", [](const CTIQApi &a, TIQHandle h) { return a.TIQCommandString(h, "CmdSetCommunityFind", nullptr); }, BA, BA},
        {"CommandFind", [](const CTIQApi &a, TIQHandle h) { return a.TIQCommandString(h, "CmdSetCommunityFind", "public"); }, 0, 0},
        {"CommandGetOption", [](const CTIQApi &a, TIQHandle h) { return a.TIQCommandString(h, "CmdSetCommunityGetOption", "public"); }, 0, 0},
        {"CommandWrite", [](const CTIQApi &a, TIQHandle h) { return a.TIQCommandString(h, "CmdSetCommunityWrite", "private"); }, 0, 0},
        {"CommandEmptyValue", [](const CTIQApi &a, TIQHandle h) { return a.TIQCommandString(h, "CmdSetCommunityWrite", ""); }, 0, 0},
        {"CommandLongValue", [](const CTIQApi &a, TIQHandle h) { return a.TIQCommandString(h, "CmdSetCommunityFind", std::string(300, 'c').c_str()); }, 0, 0},
        {"CommandTrailingBlank", [](const CTIQApi &a, TIQHandle h) { return a.TIQCommandString(h, "CmdSetCommunityFind ", "x"); }, NS, NS},
        {"CommandLowerCase", [](const CTIQApi &a, TIQHandle h) { return a.TIQCommandString(h, "cmdsetcommunityfind", "x"); }, NS, NS},
        {"CommandPrefixOnly", [](const CTIQApi &a, TIQHandle h) { return a.TIQCommandString(h, "CmdSetCommunity", "x"); }, NS, NS},
        {"CommandEmpty", [](const CTIQApi &a, TIQHandle h) { return a.TIQCommandString(h, "", "x"); }, NS, NS},
        {"IntegerNullHandle", [](const CTIQApi &a, TIQHandle) { return a.TIQCommandInteger(nullptr, "x", &i32); }, BA, BA},
        {"IntegerNullValue", [](const CTIQApi &a, TIQHandle h) { return a.TIQCommandInteger(h, "CmdSetCommunityFind", nullptr); }, BA, BA},
        {"IntegerNullCommand", [](const CTIQApi &a, TIQHandle h) { return a.TIQCommandInteger(h, nullptr, &i32); }, NS, NS},
        {"IntegerKnownCommand", [](const CTIQApi &a, TIQHandle h) { return a.TIQCommandInteger(h, "CmdSetCommunityFind", &i32); }, NS, NS},
        // Discovery without a discovery.
        {"FilterNullHandle", [](const CTIQApi &a, TIQHandle) { return a.TIQFindAddFilter(nullptr, "1.3"); }, BA, BA},
        {"FilterNullPrefix", [](const CTIQApi &a, TIQHandle h) { return a.TIQFindAddFilter(h, nullptr); }, BA, BA},
        {"Filter", [](const CTIQApi &a, TIQHandle h) { return a.TIQFindAddFilter(h, kSupportedPrefix); }, 0, 0},
        {"NextNeverSearched", [b0, b1, b2, b3](const CTIQApi &a, TIQHandle h) { return int32_t(a.TIQGetDeviceNext(h, b0, b1, b2, b3)); }, 0, 0},
        {"NextNullHandle", [b0, b1, b2, b3](const CTIQApi &a, TIQHandle) { return int32_t(a.TIQGetDeviceNext(nullptr, b0, b1, b2, b3)); }, 0, 0},
        {"NextNullAddress", [b1, b2, b3](const CTIQApi &a, TIQHandle h) { return int32_t(a.TIQGetDeviceNext(h, nullptr, b1, b2, b3)); }, 0, 0},
        {"NextNullModel", [b0, b2, b3](const CTIQApi &a, TIQHandle h) { return int32_t(a.TIQGetDeviceNext(h, b0, nullptr, b2, b3)); }, 0, 0},
        {"NextNullReserved", [b0, b1, b3](const CTIQApi &a, TIQHandle h) { return int32_t(a.TIQGetDeviceNext(h, b0, b1, nullptr, b3)); }, 0, 0},
        {"NextNullOid", [b0, b1, b2](const CTIQApi &a, TIQHandle h) { return int32_t(a.TIQGetDeviceNext(h, b0, b1, b2, nullptr)); }, 0, 0},
        // The model test: 0 without option reader, 1 for no prefix with one;
        // the refused set-up read no sysObjectID, so a real prefix fails.
        {"SupportedNullHandle", [](const CTIQApi &a, TIQHandle) { return int32_t(a.TIQIsSupportedOID(nullptr, kSupportedPrefix)); }, BA, BA},
        {"SupportedEmptyPrefix", [](const CTIQApi &a, TIQHandle h) { return int32_t(a.TIQIsSupportedOID(h, "")); }, 0, 1},
        {"SupportedNullPrefix", [](const CTIQApi &a, TIQHandle h) { return int32_t(a.TIQIsSupportedOID(h, nullptr)); }, 0, 1},
        {"SupportedPrefix", [](const CTIQApi &a, TIQHandle h) { return int32_t(a.TIQIsSupportedOID(h, kSupportedPrefix)); }, 0, 0},
        {"RefreshNullHandle", [](const CTIQApi &a, TIQHandle) { return a.TIQRefreshOptions(nullptr); }, BA, BA},
        {"Refresh", [](const CTIQApi &a, TIQHandle h) { return a.TIQRefreshOptions(h); }, NI, kReaderAnswers},
        // Option values.
        {"BooleanNullHandle", [](const CTIQApi &a, TIQHandle) { return a.TIQGetOptionValueBoolean(nullptr, "Scanner", 0, &i16); }, BA, BA},
        {"BooleanNullKeyword", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetOptionValueBoolean(h, nullptr, 0, &i16); }, BA, BA},
        {"BooleanNullValue", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetOptionValueBoolean(h, "Scanner", 0, nullptr); }, BA, BA},
        {"BooleanUnknownKeyword", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetOptionValueBoolean(h, "NoSuchOption", 0, &i16); }, NI, NS},
        {"BooleanOfATextKeyword", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetOptionValueBoolean(h, "SysName", 0, &i16); }, NI, NS},
        {"IntegerNullKeyword", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetOptionValueInteger(h, nullptr, 0, &i32); }, BA, BA},
        {"IntegerOptionNullValue", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetOptionValueInteger(h, "MemorySizeInKByte", 0, nullptr); }, BA, BA},
        {"IntegerUnknownKeyword", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetOptionValueInteger(h, "memorysizeinkbyte", 0, &i32); }, NI, NS},
        {"IntegerTrayIndexOutOfRange", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetOptionValueInteger(h, "InputTrayType", 0, &i32); }, NI, -11},
        {"UnsignedNullHandle", [](const CTIQApi &a, TIQHandle) { return a.TIQGetOptionValueUInteger(nullptr, "SysName", 0, &u32); }, BA, BA},
        {"UnsignedAnyKeyword", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetOptionValueUInteger(h, "MemorySizeInKByte", 0, &u32); }, NI, NS},
        {"StringNullValue", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetOptionValueString(h, "SysName", 0, nullptr); }, BA, BA},
        {"StringUnknownKeyword", [b0](const CTIQApi &a, TIQHandle h) { return a.TIQGetOptionValueString(h, "NoSuchOption", 0, b0); }, NI, NS},
        {"StringTrayIndexOutOfRange", [b0](const CTIQApi &a, TIQHandle h) { return a.TIQGetOptionValueString(h, "InputTrayName", 65535, b0); }, NI, -11},
        // Information: the selections are checked first, then the reader.
        {"JobsWhich3", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetNumberOfJobInfo(h, 3, &i32); }, BA, BA},
        {"JobsWhichHuge", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetNumberOfJobInfo(h, 0xFFFFFFFFu, &i32); }, BA, BA},
        {"JobsWhich2", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetNumberOfJobInfo(h, 2, &i32); }, NI, NI},
        {"JobsNullCount", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetNumberOfJobInfo(h, 0, nullptr); }, BA, BA},
        {"CharSetWhich2", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetCharSet(h, 2, &i32); }, BA, BA},
        {"CharSetWhich1", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetCharSet(h, 1, &i32); }, NI, NI},
        {"CharSetNull", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetCharSet(h, 0, nullptr); }, BA, BA},
        {"CancelNullJob", [](const CTIQApi &a, TIQHandle h) { return a.TIQCancelJob(h, nullptr); }, BA, BA},
        {"CancelNullHandle", [](const CTIQApi &a, TIQHandle) { return a.TIQCancelJob(nullptr, "P1001"); }, BA, BA},
        {"Cancel", [](const CTIQApi &a, TIQHandle h) { return a.TIQCancelJob(h, "P1001"); }, NI, NI},
        {"PrinterNull", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetPrinterInfo(h, nullptr); }, BA, BA},
        {"PrinterNullHandle", [](const CTIQApi &a, TIQHandle) { return a.TIQGetPrinterInfo(nullptr, &printer); }, BA, BA},
        {"Printer", [](const CTIQApi &a, TIQHandle h) { return a.TIQGetPrinterInfo(h, &printer); }, NI, NI},
    };

    // The counting and copying functions share one form each: null handle,
    // null storage, and no device-information reader.
    struct CTable {
        // The beginning of the five generated names, such as "Toner" in "TonerCountNull". It must
        // not start with "Next", which stale_answer treats specially.
        const char *name;
        // A plain function pointer, which only a lambda without captures converts to; that is why
        // the records are static.
        int32_t (*count)(const CTIQApi &, TIQHandle, int32_t *);
        // The last argument chooses a null record instead of the real storage.
        int32_t (*copy)(const CTIQApi &, TIQHandle, int32_t, bool);
    };
// countCall is a whole call with its arguments, since the job count takes a selection that the
// others lack. It is pasted into a lambda and uses that lambda's h and n, so those parameter names
// must stay as they are. copyFn is only a name, because the copying functions all take handle,
// index and record.
#define TIQ_TABLE(label, countCall, copyFn, record)                                                              \
    CTable{label, [](const CTIQApi &a, TIQHandle h, int32_t *n) { return a.countCall; },                       \
           [](const CTIQApi &a, TIQHandle h, int32_t index, bool nullRecord) {                                  \
               return a.copyFn(h, index, nullRecord ? nullptr : &record);                                       \
           }}
    // The job row fixes the selection at 0; other selections are tried in the fixed cases above.
    const CTable tables[] = {
        TIQ_TABLE("Storage", TIQGetNumberOfStorageInfo(h, n), TIQGetStorageInfo, storage),
        TIQ_TABLE("Device", TIQGetNumberOfDeviceInfo(h, n), TIQGetDeviceInfo, device),
        TIQ_TABLE("InputTray", TIQGetNumberOfInputTrayInfo(h, n), TIQGetInputTrayInfo, tray),
        TIQ_TABLE("InputTrayEx", TIQGetNumberOfInputTrayInfoEx(h, n), TIQGetInputTrayInfoEx, trayEx),
        TIQ_TABLE("OutputTray", TIQGetNumberOfOutputTrayInfo(h, n), TIQGetOutputTrayInfo, output),
        TIQ_TABLE("Toner", TIQGetNumberOfTonerInfo(h, n), TIQGetTonerInfo, toner),
        TIQ_TABLE("Alert", TIQGetNumberOfAlertInfo(h, n), TIQGetAlertInfo, alert),
        TIQ_TABLE("Job", TIQGetNumberOfJobInfo(h, 0, n), TIQGetJobInfo, job),
    };
#undef TIQ_TABLE
    // The cases keep only c_str pointers, so the strings must outlive this function and the vector
    // it returns.
    static std::vector<std::string> names;
    // Without this a second call would append to the old names, pass the reserved room and move
    // the strings that the new cases point to.
    names.clear();
    // Room for 8 tables * 5 names = 40 strings. Growing the vector would move them, and a short
    // string usually keeps its characters inside the object, so earlier c_str pointers would
    // dangle. A sixth name per table needs the 5 raised.
    names.reserve(sizeof(tables) / sizeof(tables[0]) * 5);
    for (const CTable &t : tables) {
        // Copied out so that the lambdas hold the function pointers themselves; a reference to t
        // would dangle, as tables ends with this function.
        auto count = t.count;
        auto copy = t.copy;
        names.push_back(std::string(t.name) + "CountNullHandle");
        // The storage is valid here, so the BA can come only from the null handle.
        cases.push_back({names.back().c_str(), [count](const CTIQApi &a, TIQHandle) { return count(a, nullptr, &i32); }, BA, BA});
        names.push_back(std::string(t.name) + "CountNull");
        cases.push_back({names.back().c_str(), [count](const CTIQApi &a, TIQHandle h) { return count(a, h, nullptr); }, BA, BA});
        names.push_back(std::string(t.name) + "Count");
        // With handle and storage valid the call gets as far as the device-information reader,
        // which neither state has: NI in both.
        cases.push_back({names.back().c_str(), [count](const CTIQApi &a, TIQHandle h) { return count(a, h, &i32); }, NI, NI});
        names.push_back(std::string(t.name) + "CopyNull");
        // The null record is refused before the missing reader is noticed, hence BA and not NI.
        cases.push_back({names.back().c_str(), [copy](const CTIQApi &a, TIQHandle h) { return copy(a, h, 0, true); }, BA, BA});
        names.push_back(std::string(t.name) + "Copy");
        // Index 0 is never judged against a count, because the missing reader ends the call first.
        cases.push_back({names.back().c_str(), [copy](const CTIQApi &a, TIQHandle h) { return copy(a, h, 0, false); }, NI, NI});
    }
    return cases;
}

// What a call answers with a handle that TIQInit never gave or that was
// released: the device cursor's false, -2 from every other function.
inline int32_t stale_answer(const CCallCase &c)
{
    // Goes by the name, so a new case called "Next..." is expected to answer 0. All others give -2
    // whatever their usual answer: "CommandFind" turns from 0 to -2 and "CommandEmpty" from -5 to
    // -2, since the handle is checked before the command.
    return strncmp(c.name, "Next", 4) == 0 ? 0 : -2;
}

}  // namespace tiq_test

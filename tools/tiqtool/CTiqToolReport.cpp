/*
 * Searches for printers if asked, then sets one printer up and prints its options, trays, toner,
 * alerts, jobs and character sets. Control starts in run, which takes the given address or else
 * the first printer of the search. The search, each probe and the final report open a management
 * handle of their own, and a handle must be initialised and set up before data is read through it.
 * Failures are printed where they occur and gathered in a flag, so later sections still appear and
 * the exit status tells whether everything succeeded.
 */
#include "CTiqToolReport.h"
#include "TiqToolRecords.h"

#include <string.h>
#include "TIQOptionKeywords.h"
#include "TiqToolText.h"

namespace {

// Upper bounds of the result walks: far above what a printer holds (the
// option tables have at most 20 trays, a search answers one entry per
// agent), so that a wrong count can never keep the tool looping.
constexpr int32_t kMaxRecords = 10000;
// This bound holds for one find, so a search over both transports can collect up to 2000 entries.
constexpr size_t kMaxFound = 1000;

// Routers forward neither of these addresses, so a search reaches the local link and a printer in
// another subnet has to be given by its address.
const char kIPv4Broadcast[] = "255.255.255.255";
const char kIPv6AllNodes[] = "ff02::1";

// A management handle that is released when the scope ends.
class CHandle {
public:
    explicit CHandle(const TiqToolApi &api) : m_api(api), m_handle(nullptr) {}
    ~CHandle()
    {
        if (m_handle != nullptr)
            m_api.TIQUnInit(m_handle);
    }
    // To be called once per object: a second call would overwrite the handle, and the destructor
    // would release just the later one.
    int32_t init() { return m_api.TIQInit(&m_handle); }
    TIQHandle get() const { return m_handle; }

private:
    // Copying is ruled out because two objects with the same handle would both release it.
    CHandle(const CHandle &) = delete;
    CHandle &operator=(const CHandle &) = delete;
    // Kept as a reference and used in the destructor, so the bound functions must stay loaded
    // until the scope has ended.
    const TiqToolApi &m_api;
    TIQHandle m_handle;
};

// Bounds the loops, not the report: for a count of 25000 the heading shows 25000 and 10000 rows
// are walked, while -5 gives no rows.
int32_t clamp_count(int32_t count)
{
    if (count < 0)
        return 0;
    return count > kMaxRecords ? kMaxRecords : count;
}

// A field filled to its last byte has no terminating zero, so the length is bounded by the field
// size.
std::string field_string(const char *field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

}  // namespace

TIQUsmParam CTiqToolReport::usm() const
{
    // Empty texts and codes outside 0 to 2 keep the library's default SNMPv3
    // user; a zeroed record would set the security level to noAuthNoPriv.
    TIQUsmParam record;
    // Clearing has to come first, as it would wipe out the three -1 codes set below.
    memset(&record, 0, sizeof(record));
    record.securityLevel = -1;
    record.authProtocol = -1;
    record.privProtocol = -1;
    return record;
}

// Prints the heading of a table and answers whether its rows may be walked. On a failed status the
// count is not used.
bool CTiqToolReport::count_of(const char *what, int32_t status, int32_t count)
{
    if (status != 0) {
        m_out.print("\n%s: not read: %s\n", what, tiqtool_status_text(status).c_str());
        return false;
    }
    m_out.print("\n%s: %d\n", what, static_cast<int>(count));
    return true;
}

// Returns 0 when every step that ran succeeded, otherwise 1. A failed search does not end the run
// if an address was given: that printer is still reported, and the status is 1.
int CTiqToolReport::run()
{
    m_out.print("zeltrak5 module: %s (%u entry points bound)\n", m_options.library.c_str(),
                static_cast<unsigned>(tiqtool_function_count()));
    m_out.print("settings: %s, community \"%s\", time-out %u ms, %u retries\n",
                tiqtool_version_name(m_options.snmpVersion), m_options.community.c_str(),
                static_cast<unsigned>(m_options.timeoutMs), static_cast<unsigned>(m_options.retries));
    bool ok = true;
    std::vector<TiqToolFound> found;
    if (m_options.find)
        ok = search(&found);

    std::string address = m_options.address;
    // The 0 is a placeholder: without an address the transport comes from the printer that was
    // found.
    int32_t transport = address.empty() ? 0 : tiqtool_address_transport(address.c_str());
    if (address.empty()) {
        if (found.empty()) {
            m_out.print("\nno printer to set up\n");
            return 1;
        }
        // IPv4 is searched before IPv6, so when both gave answers this is an IPv4 printer. Its
        // address and transport are taken together, because set_up needs the pair.
        address = found.front().address;
        transport = found.front().transport;
    }
    if (!report_printer(address, transport))
        ok = false;
    m_out.print("\n%s\n", ok ? "done" : "done, with failures (see above)");
    return ok ? 0 : 1;
}

// ---- search ----------------------------------------------------------------

bool CTiqToolReport::search(std::vector<TiqToolFound> *found)
{
    m_out.print("\n== Search\n");
    // This handle serves both finds and is released on every return below.
    CHandle handle(m_api);
    int32_t status = handle.init();
    if (status != 0) {
        m_out.print("TIQInit: %s\n", tiqtool_status_text(status).c_str());
        return false;
    }
    status = m_api.TIQCommandString(handle.get(), TIQ_CMD_SET_COMMUNITY_FIND, m_options.community.c_str());
    if (status != 0) {
        m_out.print("community of the search: %s\n", tiqtool_status_text(status).c_str());
        return false;
    }
    // The filter list is emptied before the one model is added, so that the search runs with this
    // filter alone.
    m_api.TIQFindClearFilter(handle.get());
    status = m_api.TIQFindAddFilter(handle.get(), m_options.modelOid.c_str());
    if (status != 0) {
        m_out.print("model filter %s: %s\n", m_options.modelOid.c_str(), tiqtool_status_text(status).c_str());
        return false;
    }
    m_out.print("model filter: %s\n", m_options.modelOid.c_str());

    // Both finds append to the same list and duplicates are not removed: a printer that answers on
    // both transports is listed and probed twice.
    bool ok = find_on(handle.get(), kTIQTransportIPv4, kIPv4Broadcast, found);
    // The call stands to the left of "&& ok", so the IPv6 search runs even after the IPv4 one
    // failed. A host without IPv6 is not counted as a failure.
    if (m_api.TIQTransportAvailable(kTIQTransportIPv6) != 0)
        ok = find_on(handle.get(), kTIQTransportIPv6, kIPv6AllNodes, found) && ok;
    else
        m_out.print("IPv6: no interface, not searched\n");

    m_out.print("\nPrinters found: %u\n", static_cast<unsigned>(found->size()));
    // Every printer is probed, whatever became of the ones before it. The numbers shown start at
    // 1.
    for (size_t i = 0; i < found->size(); ++i)
        ok = probe((*found)[i], i + 1) && ok;
    // An empty search counts as a failure even when both finds went through.
    if (found->empty())
        ok = false;
    return ok;
}

// Runs one find and appends its answers to *found. When the find itself fails, the list is left as
// it was.
bool CTiqToolReport::find_on(TIQHandle handle, int32_t transport, const char *address,
                             std::vector<TiqToolFound> *found)
{
    const TIQUsmParam record = usm();
    int32_t count = 0;
    int32_t status = m_api.TIQFindDeviceSNMPEx(handle, address, transport, m_options.snmpVersion, &record,
                                               m_options.timeoutMs, m_options.retries, &count);
    if (status != 0) {
        m_out.print("%s %s: %s\n", tiqtool_transport_name(transport).c_str(), address,
                    tiqtool_status_text(status).c_str());
        return false;
    }
    // This count is just shown. The walk below goes by the cursor, so a count that disagrees with
    // the entries does no harm.
    m_out.print("%s %s: %d answered\n", tiqtool_transport_name(transport).c_str(), address,
                static_cast<int>(count));
    // The cursor walks the result of this find; a further find replaces it.
    for (size_t n = 0; n < kMaxFound; ++n) {
        // The buffers are cleared on each pass, so a text that is not filled in reads as empty and
        // not as that of the printer before.
        char device[TIQ_DEVICE_TEXT_SIZE] = {};
        char model[TIQ_DEVICE_TEXT_SIZE] = {};
        char reserved[TIQ_DEVICE_TEXT_SIZE] = {};
        char oid[TIQ_DEVICE_TEXT_SIZE] = {};
        // Here 0 means that there is no further entry, whereas the other calls return 0 for
        // success.
        if (m_api.TIQGetDeviceNext(handle, device, model, reserved, oid) == 0)
            break;
        // The third text is fetched because the call takes four buffers; it is not kept.
        found->push_back({transport, field_string(device, sizeof(device)), field_string(model, sizeof(model)),
                          field_string(oid, sizeof(oid))});
    }
    return true;
}

// A printer of the search is probed on a handle of its own, as the search
// wizard does: set up, options read, and its name shown.
bool CTiqToolReport::probe(const TiqToolFound &printer, size_t number)
{
    m_out.print("  [%u] %s (%s)\n", static_cast<unsigned>(number), printer.address.c_str(),
                tiqtool_transport_name(printer.transport).c_str());
    m_out.print("      model        %s\n", tiqtool_quote(printer.modelName.c_str(), printer.modelName.size()).c_str());
    m_out.print("      sysObjectID  %s\n",
                tiqtool_quote(printer.sysObjectID.c_str(), printer.sysObjectID.size()).c_str());
    CHandle handle(m_api);
    int32_t status = handle.init();
    // A failed TIQInit skips the set-up and is reported on the same "set-up" line.
    if (status == 0)
        status = set_up(handle.get(), printer.address.c_str(), printer.transport);
    if (status != 0) {
        m_out.print("      set-up       %s\n", tiqtool_status_text(status).c_str());
        return false;
    }
    // The options are read before a name is asked for, and a printer that refuses them counts as a
    // failed probe.
    status = m_api.TIQRefreshOptions(handle.get());
    if (status != 0) {
        m_out.print("      options      not read: %s\n", tiqtool_status_text(status).c_str());
        return false;
    }
    char name[TIQ_OPTION_TEXT_SIZE] = {};
    // The host name: the system name, or the NetWare name without one.
    status = m_api.TIQGetOptionValueString(handle.get(), "SysName", 0, name);
    // The second name is tried only after a successful but empty answer; an error on "SysName" is
    // reported as it is. If both are empty, an empty name is shown and the probe still succeeds.
    if (status == 0 && name[0] == '\0')
        status = m_api.TIQGetOptionValueString(handle.get(), "NetWareSAPUnitName", 0, name);
    if (status != 0) {
        m_out.print("      sysName      not read: %s\n", tiqtool_status_text(status).c_str());
        return false;
    }
    m_out.print("      sysName      %s\n", tiqtool_quote(name).c_str());
    return true;
}

// ---- the printer -------------------------------------------------------------

int32_t CTiqToolReport::set_up(TIQHandle handle, const char *address, int32_t transport)
{
    // The community is set on the handle first because TIQInitDeviceEx takes no community among
    // its arguments.
    int32_t status =
        m_api.TIQCommandString(handle, TIQ_CMD_SET_COMMUNITY_GET_OPTION, m_options.community.c_str());
    if (status != 0)
        return status;
    // The record lives on this stack frame and is passed by address for the duration of the call.
    const TIQUsmParam record = usm();
    return m_api.TIQInitDeviceEx(handle, address, transport, m_options.snmpVersion, &record, m_options.timeoutMs,
                                 m_options.retries);
}

bool CTiqToolReport::report_printer(const std::string &address, int32_t transport)
{
    m_out.print("\n== Printer %s (%s, %s)\n", address.c_str(), tiqtool_transport_name(transport).c_str(),
                tiqtool_version_name(m_options.snmpVersion));
    CHandle handle(m_api);
    int32_t status = handle.init();
    if (status != 0) {
        m_out.print("TIQInit: %s\n", tiqtool_status_text(status).c_str());
        return false;
    }
    status = set_up(handle.get(), address.c_str(), transport);
    // Asked before status is examined, since both messages below show the answer. It goes into a
    // variable of its own, so the status of the set-up is kept.
    int16_t supported = m_api.TIQIsSupportedOID(handle.get(), m_options.modelOid.c_str());
    if (status != 0) {
        // A printer of another model is refused by the set-up, which still
        // keeps the sysObjectID it read for the model test.
        m_out.print("set-up: %s; model %s: %s\n", tiqtool_status_text(status).c_str(), m_options.modelOid.c_str(),
                    supported == 1 ? "yes" : "no");
        return false;
    }
    m_out.print("set-up: ok; model %s: %s\n", m_options.modelOid.c_str(), supported == 1 ? "yes" : "no");

    // A printer that was set up but does not match the model is still reported in full; the
    // mismatch just makes the result a failure.
    bool ok = supported == 1;
    // Each section is called to the left of "&& ok". With the order reversed, one failed section
    // would silently drop all the later ones.
    ok = show_options(handle.get()) && ok;
    ok = show_input_trays(handle.get()) && ok;
    ok = show_output_trays(handle.get()) && ok;
    ok = show_toner(handle.get()) && ok;
    ok = show_alerts(handle.get()) && ok;
    ok = show_jobs(handle.get()) && ok;
    return ok;
}

// ---- options ---------------------------------------------------------------

namespace {

// Prints option values for one handle and remembers in m_ok whether any of them failed. It owns
// nothing: the api, the handle and the output must outlive it.
class COptionPrinter {
public:
    COptionPrinter(const TiqToolApi &api, TIQHandle handle, CTiqToolOutput &out)
        : m_api(api), m_handle(handle), m_out(out), m_ok(true)
    {
    }

    // Every keyword of one row kind, text keywords first, then integers,
    // then booleans, each in its table's order.
    void print(ETIQOptionRows rows, uint16_t index, const char *indent)
    {
        // The keyword tables hold all row kinds together, so each call walks all three and picks
        // the rows asked for. The index is passed on unchanged for every keyword that matches.
        for (ETIQOptionType type : {kTIQOptionText, kTIQOptionSigned, kTIQOptionBoolean}) {
            size_t count = 0;
            const TIQOptionKeyword *keywords = tiq_option_keywords(type, &count);
            for (size_t i = 0; i < count; ++i) {
                if (keywords[i].rows == rows)
                    print_one(keywords[i].keyword, type, index, indent);
            }
        }
    }

    // One integer keyword without printing it; -1 when it cannot be read.
    int32_t integer(const char *keyword)
    {
        int32_t value = 0;
        // The -1 of a failed read becomes zero rows in option_rows, so the tray loops are skipped.
        // m_ok is not touched here.
        return m_api.TIQGetOptionValueInteger(m_handle, keyword, 0, &value) == 0 ? value : -1;
    }

    bool ok() const { return m_ok; }

private:
    void print_one(const char *keyword, ETIQOptionType type, uint16_t index, const char *indent)
    {
        std::string value;
        int32_t status = 0;
        if (type == kTIQOptionText) {
            char text[TIQ_OPTION_TEXT_SIZE] = {};
            status = m_api.TIQGetOptionValueString(m_handle, keyword, index, text);
            value = tiqtool_quote(text);
        } else if (type == kTIQOptionSigned) {
            int32_t number = 0;
            status = m_api.TIQGetOptionValueInteger(m_handle, keyword, index, &number);
            value = std::to_string(number);
        } else {
            int16_t flag = 0;
            status = m_api.TIQGetOptionValueBoolean(m_handle, keyword, index, &flag);
            value = flag != 0 ? "yes" : "no";
        }
        if (status != 0) {
            // The text replaces whatever value was built above, so a zero or "no" from a failed
            // read is not mistaken for an answer.
            value = "not read: " + tiqtool_status_text(status);
            m_ok = false;
        }
        m_out.print("%s%-32s %s\n", indent, keyword, value.c_str());
    }

    const TiqToolApi &m_api;
    TIQHandle m_handle;
    CTiqToolOutput &m_out;
    // Starts true and is never set back once a read has failed, so one object covers all the rows
    // of a report.
    bool m_ok;
};

// Tray rows that the option keywords address: the index is 16-bit.
uint16_t option_rows(int32_t count)
{
    // A negative count gives 0 and 70000 gives 65535. With that limit the 16-bit loop index stops
    // at 65535 and does not wrap round to 0.
    if (count < 0)
        return 0;
    return count > UINT16_MAX ? UINT16_MAX : static_cast<uint16_t>(count);
}

}  // namespace

bool CTiqToolReport::show_options(TIQHandle handle)
{
    // A failed refresh is shown in the heading and makes the result false, but the keywords are
    // still asked for, so each line shows what the library answers.
    int32_t status = m_api.TIQRefreshOptions(handle);
    m_out.print("\nOptions (read: %s)\n", status == 0 ? "ok" : tiqtool_status_text(status).c_str());
    COptionPrinter options(m_api, handle, m_out);
    options.print(kTIQRowsNone, 0, "  ");
    // The row counts come from the options themselves, not from the tray tables printed later, so
    // the two parts of the report can differ.
    uint16_t inputs = option_rows(options.integer("NumberOfInputTray"));
    for (uint16_t i = 0; i < inputs; ++i) {
        m_out.print("  input tray [%u]\n", static_cast<unsigned>(i));
        options.print(kTIQRowsInputTrays, i, "    ");
    }
    uint16_t outputs = option_rows(options.integer("NumberOfOutputTray"));
    for (uint16_t i = 0; i < outputs; ++i) {
        m_out.print("  output tray [%u]\n", static_cast<unsigned>(i));
        options.print(kTIQRowsOutputTrays, i, "    ");
    }
    return status == 0 && options.ok();
}

// ---- tables ----------------------------------------------------------------

bool CTiqToolReport::show_input_trays(TIQHandle handle)
{
    int32_t count = 0;
    int32_t status = m_api.TIQGetNumberOfInputTrayInfoEx(handle, &count);
    if (!count_of("Input trays", status, count))
        return false;
    bool ok = true;
    for (int32_t i = 0; i < clamp_count(count); ++i) {
        TIQInputTrayInfoEx record;
        // Each row starts from a zeroed record, so nothing of the previous tray can show up in
        // this one.
        memset(&record, 0, sizeof(record));
        status = m_api.TIQGetInputTrayInfoEx(handle, i, &record);
        if (status != 0) {
            m_out.print("  [%d] not read: %s\n", static_cast<int>(i), tiqtool_status_text(status).c_str());
            ok = false;
            // One unreadable row does not end the table: the rest is still shown, and the failure
            // is kept in ok.
            continue;
        }
        tiqtool_print_input_tray(m_out, i, record);
    }
    return ok;
}

// Follows the same pattern as the input trays: an unreadable count ends the section, an unreadable
// row is reported and passed over.
bool CTiqToolReport::show_output_trays(TIQHandle handle)
{
    int32_t count = 0;
    int32_t status = m_api.TIQGetNumberOfOutputTrayInfo(handle, &count);
    if (!count_of("Output trays", status, count))
        return false;
    bool ok = true;
    for (int32_t i = 0; i < clamp_count(count); ++i) {
        TIQOutputTrayInfo record;
        memset(&record, 0, sizeof(record));
        status = m_api.TIQGetOutputTrayInfo(handle, i, &record);
        if (status != 0) {
            m_out.print("  [%d] not read: %s\n", static_cast<int>(i), tiqtool_status_text(status).c_str());
            ok = false;
            continue;
        }
        m_out.print("  [%d] %s  %s\n      type %d, status %d\n", static_cast<int>(i),
                    tiqtool_quote(record.name).c_str(), tiqtool_quote(record.description).c_str(),
                    static_cast<int>(record.type), static_cast<int>(record.status));
    }
    return ok;
}

bool CTiqToolReport::show_toner(TIQHandle handle)
{
    int32_t count = 0;
    int32_t status = m_api.TIQGetNumberOfTonerInfo(handle, &count);
    if (!count_of("Toner", status, count))
        return false;
    bool ok = true;
    for (int32_t i = 0; i < clamp_count(count); ++i) {
        TIQTonerInfo record;
        memset(&record, 0, sizeof(record));
        status = m_api.TIQGetTonerInfo(handle, i, &record);
        if (status != 0) {
            m_out.print("  [%d] not read: %s\n", static_cast<int>(i), tiqtool_status_text(status).c_str());
            ok = false;
            continue;
        }
        // The format has no space before the last %s, so any separator has to come from the suffix
        // itself.
        m_out.print("  [%d] %s  level %d of %d (supply unit %d)%s\n", static_cast<int>(i),
                    tiqtool_quote(record.description).c_str(), static_cast<int>(record.level),
                    static_cast<int>(record.maxCapacity), static_cast<int>(record.supplyUnit),
                    tiqtool_percent_suffix(record.level, record.maxCapacity).c_str());
    }
    return ok;
}

bool CTiqToolReport::show_alerts(TIQHandle handle)
{
    int32_t count = 0;
    int32_t status = m_api.TIQGetNumberOfAlertInfo(handle, &count);
    if (!count_of("Alerts", status, count))
        return false;
    bool ok = true;
    // The count was read once before the loop. If the list shrinks meanwhile, rows that can no
    // longer be read appear as "not read".
    for (int32_t i = 0; i < clamp_count(count); ++i) {
        TIQAlertInfo record;
        memset(&record, 0, sizeof(record));
        status = m_api.TIQGetAlertInfo(handle, i, &record);
        if (status != 0) {
            m_out.print("  [%d] not read: %s\n", static_cast<int>(i), tiqtool_status_text(status).c_str());
            ok = false;
            continue;
        }
        m_out.print("  [%d] %s\n      severity %d, group %d, group index %d, location %d, code %d\n",
                    static_cast<int>(i), tiqtool_quote(record.description).c_str(),
                    static_cast<int>(record.severityLevel), static_cast<int>(record.group),
                    static_cast<int>(record.groupIndex), static_cast<int>(record.location),
                    static_cast<int>(record.code));
    }
    return ok;
}

// Unlike the other tables, this one goes on when the count cannot be read, because the character
// sets are printed here too.
bool CTiqToolReport::show_jobs(TIQHandle handle)
{
    int32_t count = 0;
    int32_t status = m_api.TIQGetNumberOfJobInfo(handle, TIQ_JOBS_ALL, &count);
    bool ok = count_of("Jobs", status, count);
    // Zero keeps the loop from running on a count that came with an error.
    if (!ok)
        count = 0;
    for (int32_t i = 0; i < clamp_count(count); ++i) {
        TIQJobInfo job;
        memset(&job, 0, sizeof(job));
        status = m_api.TIQGetJobInfo(handle, i, &job);
        if (status != 0) {
            m_out.print("  [%d] not read: %s\n", static_cast<int>(i), tiqtool_status_text(status).c_str());
            ok = false;
            continue;
        }
        m_out.print("  [%d] job id %s  %s\n", static_cast<int>(i), tiqtool_quote(job.jobId).c_str(),
                    tiqtool_quote(job.text6_3).c_str());
        m_out.print("      type %d, state %d, value6_10 %d, value16_5 %u, value16_6 %u\n",
                    static_cast<int>(job.jobType), static_cast<int>(job.jobState), static_cast<int>(job.value6_10),
                    static_cast<unsigned>(job.value16_5), static_cast<unsigned>(job.value16_6));
        m_out.print("      text6_5 %s, text6_6 %s, text10_7 %s\n", tiqtool_quote(job.text6_5).c_str(),
                    tiqtool_quote(job.text6_6).c_str(), tiqtool_quote(job.text10_7).c_str());
        m_out.print("      time10_10 %s, time16_4 %s, time16_7 %s\n", tiqtool_date_time(job.time10_10).c_str(),
                    tiqtool_date_time(job.time16_4).c_str(), tiqtool_date_time(job.time16_7).c_str());
    }
    // The private character set is the language of the jobs' display texts.
    int32_t standard = 0;
    int32_t priv = 0;
    // One status covers both reads: the second is made only if the first succeeded, and a failure
    // of either prints neither value.
    status = m_api.TIQGetCharSet(handle, TIQ_CHARSET_STANDARD, &standard);
    if (status == 0)
        status = m_api.TIQGetCharSet(handle, TIQ_CHARSET_PRIVATE, &priv);
    if (status != 0) {
        m_out.print("\nCharacter sets: not read: %s\n", tiqtool_status_text(status).c_str());
        return false;
    }
    m_out.print("\nCharacter sets: standard %d, private %d\n", static_cast<int>(standard), static_cast<int>(priv));
    // The character sets were read, so the result is that of the job count and the job rows.
    return ok;
}

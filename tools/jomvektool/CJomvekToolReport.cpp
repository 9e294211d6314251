/*
 * Opens one device through the bound JOMVEK calls, sets its attributes, selects the printer and
 * prints what the module answers. run() keeps the order: attributes go in before the selection, a
 * failed attribute means no selection, and options and trays are read only after a selection that
 * answered 0. An opened device is closed at the end on each path. The class holds references to
 * the call table, the options and the output, so all three must outlive it, and the module must
 * stay loaded while run() works.
 */
#include "CJomvekToolReport.h"

#include <string.h>

#include <string>

#include "CWizardCanceller.h"
#include "TIQOptionKeywords.h"
#include "TiqToolRecords.h"
#include "TiqToolText.h"

namespace {

// Far above the trays a printer has: a wrong count never keeps the tool
// looping.
constexpr int32_t kMaxTrays = 1000;

// Pairs the name with the number, so 4 reads "kVekCancelled (4)" and an unlisted 42 still shows
// its value as "status (42)".
std::string status_text(int32_t status)
{
    return std::string(jomvektool_status_name(status)) + " (" + std::to_string(status) + ")";
}

// What a value call answered: the value, or why it was not read.
std::string value_text(int32_t status, const std::string &value)
{
    // Callers build the value's text before the status is looked at, so their variables must be
    // initialised even for a call that fails; that text is then dropped.
    return status == 0 ? value : "not read: " + status_text(status);
}

}  // namespace

// The status is the index into the table, so the names must stay in the order of the codes, and
// the bound 9 must grow with the table. Negative or larger values get the plain word.
const char *jomvektool_status_name(int32_t status)
{
    static const char *const kNames[] = {"kVekSuccess",     "kVekInternalError", "kVekInvalidParameter",
                                         "kVekUnknownName", "kVekCancelled",     "kVekNoNetwork",
                                         "kVekOutOfMemory", "kVekNoPrinter",     "kVekAddressOnly"};
    return status >= 0 && status < 9 ? kNames[status] : "status";
}

int CJomvekToolReport::run()
{
    JOMVEK_DEVICE device = m_api.OpenDevice(m_options.resolver.c_str(), m_options.management.c_str());
    if (device == nullptr) {
        m_out.print("JOMVEK_OpenDevice(%s, %s) gave no device\n", m_options.resolver.c_str(),
                    m_options.management.c_str());
        return 1;
    }
    m_out.print("Device opened with %s and %s\n", m_options.resolver.c_str(), m_options.management.c_str());
    int result = 1;
    // A refused attribute skips the selection, and the result stays 1.
    if (set_attributes(device)) {
        m_out.print("\nJOMVEK_SelectDevice(mode %d, port %s, \"%s\", %s)\n", static_cast<int>(m_options.mode),
                    m_options.hasPort ? tiqtool_quote(m_options.port.c_str(), m_options.port.size() + 1).c_str()
                                      : "(none)",
                    m_options.displayName.c_str(), m_options.model.c_str());
        int32_t status = select(device);
        m_out.print("  answered %s\n", status_text(status).c_str());
        // Shown after a failed selection too, whereas the options and trays below need status 0.
        show_pseudo_options(device);
        if (status == 0) {
            show_options(device);
            show_input_trays(device);
            result = 0;
        }
    }
    // The close happens while this line's arguments are worked out. Its status is printed but does
    // not change the result.
    m_out.print("\nJOMVEK_CloseDevice answered %s\n", status_text(m_api.CloseDevice(device)).c_str());
    return result;
}

int32_t CJomvekToolReport::select(JOMVEK_DEVICE device)
{
    // A console host has no window of its own: the wizard and the messages
    // are windows of their own.
    const auto call = [&] {
        // A missing port goes in as a null pointer, while a port given as empty text goes in as an
        // empty string.
        return m_api.SelectDevice(device, nullptr, m_options.hasPort ? m_options.port.c_str() : nullptr,
                                  m_options.displayName.c_str(), m_options.model.c_str());
    };
    if (!m_options.cancelWizard)
        return call();
    // The selection runs on this thread, so its windows are the ones to watch. The canceller lives
    // until the call below has returned; its destructor then stops the watch, before this thread
    // prints again.
    CWizardCanceller canceller(GetCurrentThreadId(), m_out);
    // Without the watching thread the selection could wait for ever on a window nobody sees, so it
    // is not started and an error status stands in for its answer.
    if (!canceller.Started()) {
        m_out.print("  the wizard cannot be watched (no thread): not selected\n");
        return kVekInternalError;
    }
    return call();
}

bool CJomvekToolReport::set_attributes(JOMVEK_DEVICE device)
{
    bool ok = true;
    // Sets one attribute and prints its row. A failure is remembered in ok but does not stop the
    // later ones, so one run shows all the refused attributes.
    auto set = [&](const char *key, const void *value, const std::string &shown) {
        int32_t status = m_api.SetAttribute(device, key, value);
        m_out.print("  %-24s %-24s %s\n", key, shown.c_str(), status == 0 ? "" : status_text(status).c_str());
        ok = ok && status == 0;
    };
    m_out.print("Attributes\n");
    // The value travels as a const void pointer, so the compiler cannot check its width: the mode
    // and the language need 16-bit variables, the numbers below 32-bit ones.
    int16_t mode = m_options.mode;
    set(JOMVEK_ATTR_MODE, &mode, std::to_string(mode));
    const struct {
        const char *key;
        int32_t value;
    } numbers[] = {{JOMVEK_ATTR_SNMP_VERSION, m_options.snmpVersion}, {JOMVEK_ATTR_UI_TIMEOUT, m_options.uiTimeout},
                   {JOMVEK_ATTR_FIND_TIMEOUT, m_options.findTimeout}, {JOMVEK_ATTR_FIND_RETRIES, m_options.findRetries},
                   {JOMVEK_ATTR_RETR_TIMEOUT, m_options.retrTimeout}, {JOMVEK_ATTR_RETR_RETRIES, m_options.retrRetries}};
    for (const auto &n : numbers) {
        // A negative number means not given, and the attribute is left alone. 0 is a real value
        // and is sent, as for "--ui-timeout 0".
        if (n.value >= 0)
            set(n.key, &n.value, std::to_string(n.value));
    }
    if (m_options.language >= 0) {
        uint16_t language = static_cast<uint16_t>(m_options.language);
        set(JOMVEK_ATTR_LANG_ID, &language, std::to_string(language));
    }
    if (!m_options.tryAddress.empty())
        set(JOMVEK_ATTR_TRY_ADDRESS, m_options.tryAddress.c_str(), m_options.tryAddress);
    // The community's text is a secret of the printer's: only its length is shown.
    if (m_options.hasCommunity)
        set(JOMVEK_ATTR_COMMUNITY, m_options.community.c_str(),
            "(" + std::to_string(m_options.community.size()) + " characters)");
    for (const std::string &filter : m_options.excludeFilters)
        set(JOMVEK_ATTR_EXCLUDE_FILTER, filter.c_str(), filter);
    return ok;
}

void CJomvekToolReport::show_pseudo_options(JOMVEK_DEVICE device)
{
    m_out.print("\nPseudo-options\n");
    int32_t version = 0;
    int32_t status = m_api.GetValueInteger(device, JOMVEK_OPT_SNMP_VERSION, 0, &version);
    m_out.print("  %-32s %s\n", JOMVEK_OPT_SNMP_VERSION, value_text(status, std::to_string(version)).c_str());
    for (const char *option : {JOMVEK_OPT_NETWORK_ADDRESS, JOMVEK_OPT_HOST_NAME}) {
        // The call is given no buffer size, so the buffer must have the agreed
        // TIQ_OPTION_TEXT_SIZE.
        char text[TIQ_OPTION_TEXT_SIZE] = {};
        status = m_api.GetValueString(device, option, 0, text);
        m_out.print("  %-32s %s\n", option, value_text(status, tiqtool_quote(text)).c_str());
    }
}

void CJomvekToolReport::show_options(JOMVEK_DEVICE device)
{
    m_out.print("\nOptions\n");
    int32_t inputs = 0;
    m_api.GetValueInteger(device, "NumberOfInputTray", 0, &inputs);
    // Each type has its own keyword table and its own getter. The branches below turn the three
    // kinds of result into text, so that one print serves them all.
    for (ETIQOptionType type : {kTIQOptionText, kTIQOptionSigned, kTIQOptionBoolean}) {
        size_t count = 0;
        const TIQOptionKeyword *keywords = tiq_option_keywords(type, &count);
        for (size_t i = 0; i < count; ++i) {
            // Keywords of tray rows are shown for the first row.
            const char *keyword = keywords[i].keyword;
            std::string value;
            int32_t status = 0;
            if (type == kTIQOptionText) {
                char text[TIQ_OPTION_TEXT_SIZE] = {};
                status = m_api.GetValueString(device, keyword, 0, text);
                value = tiqtool_quote(text);
            } else if (type == kTIQOptionSigned) {
                int32_t number = 0;
                status = m_api.GetValueInteger(device, keyword, 0, &number);
                value = std::to_string(number);
            } else {
                int16_t flag = 0;
                status = m_api.GetValueBoolean(device, keyword, 0, &flag);
                value = flag != 0 ? "yes" : "no";
            }
            m_out.print("  %-32s %s\n", keyword, value_text(status, value).c_str());
        }
    }
}

void CJomvekToolReport::show_input_trays(JOMVEK_DEVICE device)
{
    int32_t count = 0;
    int32_t status = m_api.GetNumberOfInputTrayInfoEx(device, &count);
    m_out.print("\nInput trays: %s\n", value_text(status, std::to_string(count)).c_str());
    if (status != 0)
        return;
    // A count of 3 reads rows 0 to 2, and a negative count reads none. The cap also keeps the
    // index within the 16 bits it is cast to.
    for (int32_t i = 0; i < count && i < kMaxTrays; ++i) {
        TIQInputTrayInfoEx record;
        // Cleared for each tray, so a field the call leaves alone is zero and not a leftover of
        // the row before.
        memset(&record, 0, sizeof record);
        status = m_api.GetInputTrayInfoEx(device, static_cast<uint16_t>(i), &record);
        // One unreadable tray gets its status printed and the loop goes on with the next.
        if (status != 0) {
            m_out.print("  [%d] %s\n", static_cast<int>(i), value_text(status, "").c_str());
            continue;
        }
        tiqtool_print_input_tray(m_out, i, record);
        char colour[TIQ_OPTION_TEXT_SIZE] = {};
        // The colour is read as an option value, with the tray's index as the row.
        status = m_api.GetValueString(device, JOMVEK_OPT_MEDIA_COLOR, static_cast<uint16_t>(i), colour);
        m_out.print("      %s %s\n", JOMVEK_OPT_MEDIA_COLOR, value_text(status, tiqtool_quote(colour)).c_str());
    }
}

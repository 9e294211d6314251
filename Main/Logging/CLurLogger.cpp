/*
 * Turns printf-style calls into single lines of bounded length and passes them to the attached
 * outputs. print and vprint both end in emit, which tests the mask, then builds header, indent and
 * message in a stack buffer and writes it out under the lock. A new or reset logger has mask 0 and
 * no outputs, so it stays silent until both are set. The outputs are borrowed and must outlive
 * their use here.
 */
#include "CLurLogger.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

namespace {

// Written in place of the message when the format is null.
const char kNullMessage[] = "(client was about to output null message...)";

// The words are padded to seven characters so that messages line up. Only an exact level matches;
// a combination of levels without its own case gives an empty word.
const char *level_word(uint32_t level)
{
    switch (level) {
    case kError: return "Error, ";
    case kWarn: return "Warn , ";
    case kInfo: return "Info , ";
    case kDebug: return "Debug, ";
    case kTrace: return "Trace, ";
    case kAll: return "All  , ";
    default: return "";
    }
}

// Appends at most the room left before kLineChars; answers the new length.
size_t append_cut(char *line, size_t length, const char *text, size_t n)
{
    // length must not exceed kLineChars, or this unsigned subtraction would wrap. With length 1020
    // and n 10, four characters are copied and 1024 is returned.
    size_t room = CLurLogger::kLineChars - length;
    if (n > room)
        n = room;
    memcpy(line + length, text, n);
    line[length + n] = '\0';
    return length + n;
}

// An id as the header writes it: eight upper-case hex digits, or decimal
// right-aligned in eight columns.
int format_id(char *out, size_t size, DWORD id, uint32_t radix)
{
    // For id 1234 this gives "000004D2", and the decimal form below gives "    1234".
    if (radix == 16)
        return snprintf(out, size, "%08X", static_cast<unsigned int>(id));
    return snprintf(out, size, "%8d", static_cast<int>(id));
}

}  // namespace

bool lur_same_output_name(const char *a, const char *b)
{
    return a != nullptr && b != nullptr && strcmp(a, b) == 0;
}

CLurLogger::CLurLogger(const char *name)
    : m_name(name), m_mask(0), m_indent(0), m_flags(kFormatDefault), m_radix(10)
{
}

CLurLogger::~CLurLogger() {}

ELurStatus CLurLogger::query_interface(const char *iid, void **out)
{
    if (iid == nullptr || out == nullptr)
        return kLurBadArgument;
    if (lur_same_interface_id(iid, kLurIidLogger) || lur_same_interface_id(iid, kLurIidObject)) {
        *out = static_cast<ILurLogger *>(this);
        return kLurOk;
    }
    // The two interfaces are separate bases at different addresses, so each needs its own cast
    // before the pointer is stored as void.
    if (lur_same_interface_id(iid, kLurIidLoggerControl)) {
        *out = static_cast<ILurLoggerControl *>(this);
        return kLurOk;
    }
    *out = nullptr;
    return kLurNoInterface;
}

void CLurLogger::destroy()
{
    delete this;
}

bool CLurLogger::has_output_named(const char *name) const
{
    for (size_t i = 0; i < m_outputs.size(); ++i)
        if (lur_same_output_name(m_outputs.at(i)->get_name(), name))
            return true;
    return false;
}

ELurStatus CLurLogger::add_output(ILurLogOutput *output)
{
    if (output == nullptr)
        return kLurBadArgument;
    CLurLockGuard guard(m_lock);
    // A second output of the same name counts as already attached: the answer is kLurOk, but the
    // new one is not added.
    if (m_outputs.contains(output) || has_output_named(output->get_name()))
        return kLurOk;
    return m_outputs.push_back(output) ? kLurOk : kLurNoMemory;
}

void CLurLogger::set_indent(uint32_t level)
{
    static const char kBlanks[] = "                                                                ";
    const size_t kChunk = sizeof kBlanks - 1;

    m_indent = level;
    m_indent_text.clear();
    // Four blanks per level, so level 3 gives 12. Level 300 would need 1200 and is cut to 1024,
    // while get_indent still answers 300.
    size_t wanted = static_cast<size_t>(level) * 4;
    if (wanted > kMaxIndentChars)
        wanted = kMaxIndentChars;
    while (wanted > 0) {
        size_t n = wanted < kChunk ? wanted : kChunk;
        m_indent_text.append(kBlanks, n);
        wanted -= n;
    }
}

ELurStatus CLurLogger::set_flags(uint32_t flags)
{
    m_flags = flags;
    return kLurOk;
}

ELurStatus CLurLogger::set_radix(uint32_t radix)
{
    if (radix != 10 && radix != 16)
        return kLurBadArgument;
    m_radix = radix;
    return kLurOk;
}

ELurStatus CLurLogger::reserved_word(uint32_t, uintptr_t)
{
    return kLurNotAvailable;
}

ELurStatus CLurLogger::print(uint32_t level, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    ELurStatus status = emit(level, m_flags, format, args);
    va_end(args);
    return status;
}

ELurStatus CLurLogger::vprint(uint32_t level, const char *format, va_list args)
{
    return emit(level, m_flags, format, args);
}

void CLurLogger::reset()
{
    CLurLockGuard guard(m_lock);
    m_outputs.clear();
    m_mask = 0;
    m_indent = 0;
    m_indent_text.clear();
    m_flags = kFormatDefault;
    m_radix = 10;
}

// The new list is filled under the lock, so it is a consistent snapshot; later attachments do not
// appear in it.
ILurLogOutputList *CLurLogger::get_outputs()
{
    ILurLogOutputList *list = lur_create_list<ILurLogOutput, CLurNonOwningPolicy<ILurLogOutput>>();
    if (list == nullptr)
        return nullptr;
    CLurLockGuard guard(m_lock);
    for (size_t i = 0; i < m_outputs.size(); ++i) {
        if (list->add_back(m_outputs.at(i)) != kLurOk) {
            list->destroy();
            return nullptr;
        }
    }
    return list;
}

// Fields that are switched off stay as blanks of equal width, so columns keep their place. With a
// known level and ids of at most eight characters the header is 23 + 8 + 8 + 16 characters, four
// separators of 2 and a level word of 7: 70 in all.
size_t CLurLogger::format_header(char *line, uint32_t level, uint32_t flags)
{
    char stamp[48] = "                       ";   // 23 blanks; room for any WORD values
    if (flags & kFormatTime) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d:%03d", now.wYear, now.wMonth,
                 now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    }
    char process[16] = "        ";   // 8 blanks
    if (flags & kFormatProcessId)
        format_id(process, sizeof process, GetCurrentProcessId(), m_radix);
    char thread[16] = "        ";
    if (flags & kFormatThreadId)
        format_id(thread, sizeof thread, GetCurrentThreadId(), m_radix);

    // The name is padded or cut to exactly 16 characters.
    int n = snprintf(line, kLineChars + 1, "%s, %s, %s, %-16.16s, %s", stamp, process, thread,
                     m_name.c_str(), level_word(level));
    if (n < 0) {
        line[0] = '\0';
        return 0;
    }
    // snprintf answers the length it wanted, not what it stored, so the result is capped before
    // append_cut and emit compute the room left from it.
    return static_cast<size_t>(n) < kLineChars ? static_cast<size_t>(n) : kLineChars;
}

ELurStatus CLurLogger::emit(uint32_t level, uint32_t flags, const char *format, va_list args)
{
    CLurLockGuard guard(m_lock);
    // One shared bit is enough to pass, and a level of 0 is rejected by any mask.
    if ((m_mask & level) == 0)
        return kLurOk;

    char line[kLineChars + 1];
    size_t length = format_header(line, level, flags);
    length = append_cut(line, length, m_indent_text.c_str(), m_indent_text.length());
    if (length < kLineChars) {
        if (format != nullptr) {
            // The size passed includes the NUL, so a long message is cut at kLineChars. If
            // formatting fails, the line still goes out with header and indent alone.
            int n = vsnprintf(line + length, kLineChars + 1 - length, format, args);
            if (n < 0)
                line[length] = '\0';
        } else {
            append_cut(line, length, kNullMessage, sizeof kNullMessage - 1);
        }
    }
    line[kLineChars] = '\0';

    ELurStatus status = kLurOk;
    for (size_t i = 0; i < m_outputs.size(); ++i) {
        // A failing output does not keep the line from the others, and a later success does not
        // clear the failure.
        ELurStatus s = m_outputs.at(i)->write(line);
        if (s != kLurOk)
            status = s;
    }
    return status;
}

/*
 * Turns one row of a table walk into per-column values and instance texts, then reads them as
 * numbers, texts, codes or octets. take() pops one name and value per column off the row, so the
 * columns must come in the order of the walk. The values belong to this object until the next
 * take() or its destruction, and pointers from value() or instance() must not outlive that. A
 * column that was not taken reads as absent instead of failing.
 */
#include "CTIQDevInfoRow.h"

#include <string.h>
#include "CTIQDevInfo.h"
#include "ILurByteString.h"
#include "ILusOid.h"
#include "ILusPdu.h"
#include "ILusSnmpValue.h"
#include "TIQFixedText.h"

CTIQDevInfoRow::CTIQDevInfoRow() : m_count(0), m_values() {}

CTIQDevInfoRow::~CTIQDevInfoRow()
{
    clear();
}

void CTIQDevInfoRow::clear()
{
    for (size_t i = 0; i < m_count; ++i) {
        if (m_values[i] != nullptr)
            m_values[i]->release();
        m_values[i] = nullptr;
        m_instances[i].clear();
    }
    m_count = 0;
}

// All or nothing: a short row, a name outside its column or a missing value drops the columns
// already taken, so the getters then see an empty row. The popped bindings are not put back.
bool CTIQDevInfoRow::take(ILusPdu *row, const char *const *columns, size_t count)
{
    clear();
    if (row == nullptr || columns == nullptr || count > kMaxColumns)
        return false;
    for (size_t i = 0; i < count; ++i) {
        ILusOid *name = nullptr;
        ILusSnmpValue *value = nullptr;
        if (!row->pop_front_parts(&name, &value)) {
            clear();
            return false;
        }
        size_t nameLength = 0;
        const unsigned char *nameText = name != nullptr ? name->get_bytes(&nameLength) : nullptr;
        size_t columnLength = columns[i] != nullptr ? strlen(columns[i]) : 0;
        // The dot after the prefix keeps a column ending in .1.1.1 from accepting a name under
        // .1.1.10, and the length test demands at least one character of instance behind it.
        bool inColumn = nameText != nullptr && columnLength != 0 && nameLength > columnLength + 1 &&
                        memcmp(nameText, columns[i], columnLength) == 0 && nameText[columnLength] == '.';
        if (inColumn) {
            const char *instance = reinterpret_cast<const char *>(nameText) + columnLength + 1;
            m_instances[i].assign(instance, nameLength - columnLength - 1);
            // A text that could not be kept would read as a different row.
            inColumn = m_instances[i].length() == nameLength - columnLength - 1;
        }
        if (name != nullptr)
            name->release();
        m_values[i] = value;
        // Counted before the check below, so that clear() also releases the value just stored when
        // the row is refused.
        m_count = i + 1;
        if (!inColumn || value == nullptr) {
            clear();
            return false;
        }
    }
    return true;
}

const ILusSnmpValue *CTIQDevInfoRow::value(size_t column) const
{
    return column < m_count ? m_values[column] : nullptr;
}

// An absent column gives -1, which callers cannot tell from a real -1; the job and character set
// lookups treat any negative value as no entry.
int32_t CTIQDevInfoRow::get_int(size_t column) const
{
    const ILusSnmpValue *v = value(column);
    return v != nullptr ? v->get_int() : -1;
}

uint32_t CTIQDevInfoRow::get_uint(size_t column) const
{
    const ILusSnmpValue *v = value(column);
    return v != nullptr ? v->get_uint() : 0xFFFFFFFFu;
}

void CTIQDevInfoRow::get_text(size_t column, char *field, size_t fieldSize) const
{
    const ILusSnmpValue *v = value(column);
    ILurByteString *text = v != nullptr ? v->to_text() : nullptr;
    if (text == nullptr) {
        tiq_copy_fixed_text(field, fieldSize, nullptr);
        return;
    }
    // The text form of an OCTET STRING is its raw octets: the field takes
    // those before the first zero byte.
    tiq_copy_fixed_text(field, fieldSize, text->data(), text->length());
    text->destroy();
}

int32_t CTIQDevInfoRow::get_code(size_t column, const TIQOidCode *table, size_t rows) const
{
    const ILusSnmpValue *v = value(column);
    const ILusOid *oid = v != nullptr ? v->as_oid() : nullptr;
    if (oid == nullptr)
        return 0;
    size_t length = 0;
    const unsigned char *text = oid->get_bytes(&length);
    if (text == nullptr)
        return 0;
    CLurText dotted(reinterpret_cast<const char *>(text), length);
    // The lookup compares whole texts, so a shortened copy could match the wrong entry.
    if (dotted.length() != length)
        return 0;
    return CTIQDevInfo::lookup_oid_code(dotted.c_str(), table, rows);
}

void CTIQDevInfoRow::get_octets(size_t column, unsigned char *out, size_t max) const
{
    if (out == nullptr)
        return;
    memset(out, 0, max);
    const ILusSnmpValue *v = value(column);
    if (v == nullptr || (v->get_type() != kSmiOctetString && v->get_type() != kSmiOpaque))
        return;
    size_t length = 0;
    const unsigned char *bytes = v->get_bytes(&length);
    if (bytes == nullptr)
        return;
    // Octets beyond the value's length stay 0 from the memset; with max 7, an 11-octet DateAndTime
    // loses its last four.
    memcpy(out, bytes, length < max ? length : max);
}

const char *CTIQDevInfoRow::instance(size_t column) const
{
    return column < m_count ? m_instances[column].c_str() : "";
}

// Reads "101.4.55" as 101; on failure *subid is left unchanged.
bool CTIQDevInfoRow::first_subid(size_t column, uint32_t *subid) const
{
    const char *text = instance(column);
    if (text[0] < '0' || text[0] > '9')
        return false;
    uint64_t number = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        number = number * 10 + static_cast<uint64_t>(*text - '0');
        // Checked after each digit, so the 64-bit sum cannot wrap: 4294967295 passes, 4294967296
        // is refused.
        if (number > 0xFFFFFFFFu)
            return false;
    }
    if (*text != '\0' && *text != '.')
        return false;
    *subid = static_cast<uint32_t>(number);
    return true;
}

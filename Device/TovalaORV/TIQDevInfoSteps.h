// Steps shared by the device-information reader's requests: the lines it
// writes for failing steps (module "TIQ", level kError, the text alone) and
// the loop over the rows of a table walk.
#pragma once
#include <stddef.h>
#include "CTIQDevInfoRow.h"
#include "ELurStatus.h"
#include "ILurList.h"
#include "ILusPdu.h"

constexpr const char *kTIQLogCreate = "lur_create_get_data()";
constexpr const char *kTIQLogInit = "pGetData->init()";
constexpr const char *kTIQLogAddOid = "pGetData->add_oid_string()";
constexpr const char *kTIQLogGetData = "pGetData->get_data()";
constexpr const char *kTIQLogSetData = "pGetData->set_data()";

void tiq_devinfo_log(const char *step);

// Calls fill(row) for each row PDU of rows in order, with the row's values
// taken for the columns; stops at the first non-zero status.  A row that is
// not readable (CTIQDevInfoRow::take) is skipped when skipUnreadable is set,
// else it ends the loop with kLurNotFound.
template <class Fill>
ELurStatus tiq_for_each_row(ILusPduList *rows, const char *const *columns, size_t count, bool skipUnreadable,
                            Fill fill)
{
    ELurStatus status = kLurOk;
    ILurListIterator *it = rows->create_iterator(&status);
    if (it == nullptr)
        return status != kLurOk ? status : kLurNoMemory;
    for (ILusPdu *pdu; (pdu = rows->get_at(it)) != nullptr; rows->advance(it)) {
        CTIQDevInfoRow row;
        if (!row.take(pdu, columns, count)) {
            if (skipUnreadable)
                continue;
            status = kLurNotFound;
            break;
        }
        status = fill(row);
        if (status != kLurOk)
            break;
    }
    rows->release_iterator(it);
    return status;
}

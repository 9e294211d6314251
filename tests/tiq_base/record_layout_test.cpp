// The records that cross the TIQ interface: every field at its offset with
// its size, the same in C and in C++, and the record sizes without padding.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "TIQ.h"
#include "record_layout_c.h"

namespace {

// Holds the hand-written offset and size beside what this compiler measures. The parameterized
// test compares the two pairs, while the packing test reads the hand-written pair alone.
struct Field {
    const char *record;
    const char *field;   // "" for the whole record
    size_t offset;
    size_t size;
    size_t cxxOffset;    // as this C++ compiler lays the record out
    size_t cxxSize;
};

// Stringizes both arguments, so the row's names are spelled exactly as the members that offsetof
// and sizeof measure. F(TIQStorageInfo, size, 8, 4) gives {"TIQStorageInfo", "size", 8, 4, ...},
// and a renamed member stops the build here.
#define F(record, field, offset, size) \
    {#record, #field, offset, size, offsetof(record, field), sizeof(record::field)}
// The empty field name marks the row as a whole record; both tests depend on that marker.
#define R(record, size) {#record, "", 0, size, 0, sizeof(record)}

// Row order matters to the packing test: a record's R row comes first, then its F rows by
// ascending offset. For TIQStorageInfo the rows run 0+4, 4+4, 8+4 and 12+256, which ends at 268,
// the size in its R row.
const Field kFields[] = {
    R(TIQUsmParam, 716),
    F(TIQUsmParam, userName, 0, 64),
    F(TIQUsmParam, securityLevel, 64, 4),
    F(TIQUsmParam, authProtocol, 68, 4),
    F(TIQUsmParam, privProtocol, 72, 4),
    F(TIQUsmParam, authPassPhrase, 76, 64),
    F(TIQUsmParam, privPassPhrase, 140, 64),
    F(TIQUsmParam, contextName, 204, 512),
    R(TIQStorageInfo, 268),
    F(TIQStorageInfo, storageType, 0, 4),
    F(TIQStorageInfo, allocationUnits, 4, 4),
    F(TIQStorageInfo, size, 8, 4),
    F(TIQStorageInfo, description, 12, 256),
    R(TIQDeviceInfo, 264),
    F(TIQDeviceInfo, deviceType, 0, 4),
    F(TIQDeviceInfo, status, 4, 4),
    F(TIQDeviceInfo, description, 8, 256),
    R(TIQPrinterInfo, 8),
    F(TIQPrinterInfo, printerStatus, 0, 4),
    F(TIQPrinterInfo, detectedErrorState, 4, 4),
    R(TIQInputTrayInfo, 552),
    F(TIQInputTrayInfo, type, 0, 4),
    F(TIQInputTrayInfo, dimUnit, 4, 4),
    F(TIQInputTrayInfo, mediaDimFeedDirDeclared, 8, 4),
    F(TIQInputTrayInfo, mediaDimXFeedDirDeclared, 12, 4),
    F(TIQInputTrayInfo, mediaDimFeedDirChosen, 16, 4),
    F(TIQInputTrayInfo, mediaDimXFeedDirChosen, 20, 4),
    F(TIQInputTrayInfo, capacityUnit, 24, 4),
    F(TIQInputTrayInfo, maxCapacity, 28, 4),
    F(TIQInputTrayInfo, currentLevel, 32, 4),
    F(TIQInputTrayInfo, status, 36, 4),
    F(TIQInputTrayInfo, mediaName, 40, 64),
    F(TIQInputTrayInfo, name, 104, 64),
    F(TIQInputTrayInfo, description, 168, 256),
    F(TIQInputTrayInfo, mediaType, 424, 64),
    F(TIQInputTrayInfo, mediaColor, 488, 64),
    R(TIQInputTrayInfoEx, 564),
    F(TIQInputTrayInfoEx, tray, 0, 552),
    F(TIQInputTrayInfoEx, privateTrayValue, 552, 4),
    F(TIQInputTrayInfoEx, reserved, 556, 8),
    R(TIQOutputTrayInfo, 328),
    F(TIQOutputTrayInfo, type, 0, 4),
    F(TIQOutputTrayInfo, status, 4, 4),
    F(TIQOutputTrayInfo, name, 8, 64),
    F(TIQOutputTrayInfo, description, 72, 256),
    R(TIQTonerInfo, 268),
    F(TIQTonerInfo, supplyUnit, 0, 4),
    F(TIQTonerInfo, maxCapacity, 4, 4),
    F(TIQTonerInfo, level, 8, 4),
    F(TIQTonerInfo, description, 12, 256),
    R(TIQAlertInfo, 276),
    F(TIQAlertInfo, severityLevel, 0, 4),
    F(TIQAlertInfo, group, 4, 4),
    F(TIQAlertInfo, groupIndex, 8, 4),
    F(TIQAlertInfo, location, 12, 4),
    F(TIQAlertInfo, code, 16, 4),
    F(TIQAlertInfo, description, 20, 256),
    R(TIQDateTime, 12),
    F(TIQDateTime, year, 0, 2),
    F(TIQDateTime, month, 2, 2),
    F(TIQDateTime, day, 4, 2),
    F(TIQDateTime, hour, 6, 2),
    F(TIQDateTime, minute, 8, 2),
    F(TIQDateTime, second, 10, 2),
    R(TIQJobInfo, 1336),
    F(TIQJobInfo, jobType, 0, 4),
    F(TIQJobInfo, jobState, 4, 4),
    F(TIQJobInfo, value6_10, 8, 4),
    F(TIQJobInfo, value16_5, 12, 4),
    F(TIQJobInfo, value16_6, 16, 4),
    F(TIQJobInfo, text6_5, 20, 256),
    F(TIQJobInfo, text6_6, 276, 256),
    F(TIQJobInfo, text10_7, 532, 256),
    F(TIQJobInfo, jobId, 788, 256),
    F(TIQJobInfo, text6_3, 1044, 256),
    F(TIQJobInfo, time10_10, 1300, 12),
    F(TIQJobInfo, time16_4, 1312, 12),
    F(TIQJobInfo, time16_7, 1324, 12),
};

#undef F
#undef R

// Gives "TIQDateTime.year" for a field and plain "TIQDateTime" for a whole record. It also feeds
// the test names below.
std::string name_of(const char *record, const char *field)
{
    return *field != '\0' ? std::string(record) + "." + field : std::string(record);
}

class RecordLayout : public ::testing::TestWithParam<Field> {};

TEST_P(RecordLayout, FieldHasItsOffsetAndSizeInCAndCxx)
{
    // The figures in the row are the reference: C++ is checked against them here and C further
    // down, so the two languages are compared through them and not directly.
    const Field &f = GetParam();
    EXPECT_EQ(f.cxxOffset, f.offset);
    EXPECT_EQ(f.cxxSize, f.size);

    size_t count = 0;
    const tiq_c_field *c = tiq_c_layout(&count);
    const tiq_c_field *found = nullptr;
    // Matches by text with strcmp, because equal string literals from the C and the C++ source
    // need not share an address.
    for (size_t i = 0; i < count; ++i) {
        if (strcmp(c[i].record, f.record) == 0 && strcmp(c[i].field, f.field) == 0)
            found = &c[i];
    }
    // ASSERT leaves the test at once, so found is not dereferenced below when the C table lacks
    // the row.
    ASSERT_NE(found, nullptr) << "not in the C layout";
    EXPECT_EQ(found->offset, f.offset);
    EXPECT_EQ(found->size, f.size);
}

INSTANTIATE_TEST_SUITE_P(AllFields, RecordLayout, ::testing::ValuesIn(kFields),
                         [](const ::testing::TestParamInfo<Field> &p) {
                             // A googletest name may hold only letters, digits and underscores, so
                             // the dot is replaced: "TIQDateTime.year" becomes "TIQDateTime_year".
                             // Names must also be unique, so a row entered twice in kFields is
                             // rejected.
                             std::string n = name_of(p.param.record, p.param.field);
                             for (char &ch : n) {
                                 if (ch == '.')
                                     ch = '_';
                             }
                             return n;
                         });

// The fields of each record follow each other without a gap and end at the
// record's size, so a record copied whole carries no padding bytes.
TEST(RecordLayoutPacking, FieldsTileEachRecord)
{
    const char *record = nullptr;
    size_t end = 0;
    size_t size = 0;
    // Checks the record just finished: its last field must end at the record's size. Before the
    // first R row record is still null and there is nothing to check.
    auto close = [&]() {
        if (record != nullptr) {
            EXPECT_EQ(end, size) << record;
        }
    };
    // Works on the hand-written figures; the parameterized test ties them to the compiled layout.
    // A 2-byte field at 0 followed by a 4-byte field at 4 would fail here, with offset 4 against
    // end 2.
    for (const Field &f : kFields) {
        if (*f.field == '\0') {
            close();
            record = f.record;
            size = f.size;
            end = 0;
            continue;
        }
        EXPECT_EQ(f.offset, end) << name_of(f.record, f.field);
        end = f.offset + f.size;
    }
    // No R row follows the last record, so it has to be closed after the loop.
    close();
}

}  // namespace

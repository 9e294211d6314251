// The table readers of the device-information reader: every record read
// back field by field against the simulated printer's profile, the private
// tray column, index checks, failing request steps and the connection.
#include <limits.h>
#include <functional>
#include "DevInfoFixture.h"

using lur_test::FakeAgent;
using lur_test::FakeFault;
using lur_test::FakeRequest;
using lur_test::FakeStep;
using lur_test::PrinterValues;

namespace {

// These roots stop at the table entry, so a cell needs a column and a row instance added. Row 1 of
// storage column 2 is col(kStorage, 2) + ".1", which is 1.3.6.1.2.1.25.2.3.1.2.1.
const std::string kStorage = "1.3.6.1.2.1.25.2.3.1";
const std::string kDevice = "1.3.6.1.2.1.25.3.2.1";
const std::string kPrinter = "1.3.6.1.2.1.25.3.5.1";
const std::string kInput = "1.3.6.1.2.1.43.8.2.1";
// Unlike the other roots this one already ends in its column number, so it is used as it stands
// and must not go through col().
const std::string kPrivateTray = "1.3.6.1.4.1.297.2.9999.43.8.2.1.2";
const std::string kOutput = "1.3.6.1.2.1.43.9.2.1";
const std::string kSupplies = "1.3.6.1.2.1.43.11.1.1";
const std::string kAlert = "1.3.6.1.2.1.43.18.1.1";

// Appends the column with a dot and leaves no trailing dot, so callers add "." and the instance
// themselves.
std::string col(const std::string &entry, int column)
{
    return entry + "." + std::to_string(column);
}

// N of base.N when N lies in one of the ranges, else 0.
int32_t code_in(const std::string &oid, const std::string &base, std::vector<std::pair<int, int>> ranges)
{
    // The base must end in a dot, or a longer number could match as a prefix. The size test
    // rejects a bare base, which would leave nothing for std::stoi and make it throw.
    if (oid.compare(0, base.size(), base) != 0 || oid.size() == base.size())
        return 0;
    std::string rest = oid.substr(base.size());
    // std::stoi stops at the first character that is not a digit, so "4.0" would pass as 4.
    // Refusing any other character here makes a deeper OID count as unknown.
    if (rest.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    int n = std::stoi(rest);
    for (const auto &r : ranges) {
        if (n >= r.first && n <= r.second)
            return n;
    }
    return 0;
}

// Works out the expected code from number ranges instead of the reader's own table, so an error in
// that table cannot hide by appearing on both sides of the comparison.
int32_t storage_type(const std::string &oid)
{
    return code_in(oid, "1.3.6.1.2.1.25.2.1.", {{1, 8}});
}

// Tries the standard branch first and the second branch only on 0, which works because no range
// contains 0. An OID ending in 52.2.151 fails the first prefix and gives 151 from the second. The
// ranges hold 6 + 12 + 9 + 4 + 7 = 38 numbers, the row count checked for the device table.
int32_t device_type(const std::string &oid)
{
    int32_t n = code_in(oid, "1.3.6.1.2.1.25.3.1.", {{1, 6}, {10, 21}});
    return n != 0 ? n : code_in(oid, "1.3.6.1.4.1.253.8.52.2.", {{101, 109}, {151, 154}, {201, 207}});
}

}  // namespace

// ---- Type tables -------------------------------------------------------------

struct OidCodeCase {
    const char *text;
    const TIQOidCode *table;
    // The table is passed as a bare pointer, so its length has to travel with it and must belong
    // to the same table.
    size_t rows;
    // An expected 0 means that no row matches.
    int32_t code;
};

// The lookup is called without a reader object, so these cases need neither the simulated printer
// nor the DevInfoTest fixture.
class OidCodeTest : public ::testing::TestWithParam<OidCodeCase> {};

TEST_P(OidCodeTest, WholeTextLookup)
{
    const OidCodeCase &c = GetParam();
    EXPECT_EQ(c.code, CTIQDevInfo::lookup_oid_code(c.text, c.table, c.rows)) << c.text;
}

// The cases that expect 0 sit next to valid ones. 9 is one past the last storage type, 40 begins
// like 4, the text without a last number is only a prefix, and 4.0 runs on beyond a match. 110 and
// 7 fall into gaps between the device ranges. A lookup that compared prefixes would fail several
// of these.
INSTANTIATE_TEST_SUITE_P(
    Tables, OidCodeTest,
    ::testing::Values(
        OidCodeCase{"1.3.6.1.2.1.25.2.1.4", CTIQDevInfo::kStorageTypeTable, CTIQDevInfo::kStorageTypeRows, 4},
        OidCodeCase{"1.3.6.1.2.1.25.2.1.8", CTIQDevInfo::kStorageTypeTable, CTIQDevInfo::kStorageTypeRows, 8},
        OidCodeCase{"1.3.6.1.2.1.25.2.1.9", CTIQDevInfo::kStorageTypeTable, CTIQDevInfo::kStorageTypeRows, 0},
        OidCodeCase{"1.3.6.1.2.1.25.2.1.40", CTIQDevInfo::kStorageTypeTable, CTIQDevInfo::kStorageTypeRows, 0},
        OidCodeCase{"1.3.6.1.2.1.25.2.1", CTIQDevInfo::kStorageTypeTable, CTIQDevInfo::kStorageTypeRows, 0},
        OidCodeCase{"1.3.6.1.2.1.25.2.1.4.0", CTIQDevInfo::kStorageTypeTable, CTIQDevInfo::kStorageTypeRows, 0},
        OidCodeCase{"", CTIQDevInfo::kStorageTypeTable, CTIQDevInfo::kStorageTypeRows, 0},
        OidCodeCase{"1.3.6.1.4.1.253.8.52.2.151", CTIQDevInfo::kDeviceTypeTable, CTIQDevInfo::kDeviceTypeRows, 151},
        OidCodeCase{"1.3.6.1.4.1.253.8.52.2.207", CTIQDevInfo::kDeviceTypeTable, CTIQDevInfo::kDeviceTypeRows, 207},
        OidCodeCase{"1.3.6.1.4.1.253.8.52.2.110", CTIQDevInfo::kDeviceTypeTable, CTIQDevInfo::kDeviceTypeRows, 0},
        OidCodeCase{"1.3.6.1.2.1.25.3.1.7", CTIQDevInfo::kDeviceTypeTable, CTIQDevInfo::kDeviceTypeRows, 0},
        OidCodeCase{"1.3.6.1.2.1.25.3.1.21", CTIQDevInfo::kDeviceTypeTable, CTIQDevInfo::kDeviceTypeRows, 21},
        OidCodeCase{"1.3.6.1.4.1.253.8.58.2.12", CTIQDevInfo::kJobTypeTable, CTIQDevInfo::kJobTypeRows, 12},
        OidCodeCase{"1.3.6.1.4.1.253.8.58.2.13", CTIQDevInfo::kJobTypeTable, CTIQDevInfo::kJobTypeRows, 0}));

TEST(OidCodeTables, HoldTheirRows)
{
    // Adding or removing a row in one of the tables means changing its number here as well.
    EXPECT_EQ(8u, CTIQDevInfo::kStorageTypeRows);
    EXPECT_EQ(38u, CTIQDevInfo::kDeviceTypeRows);
    EXPECT_EQ(12u, CTIQDevInfo::kJobTypeRows);
    // Every row is found by its own text (a row shadowed by an earlier one,
    // or a typo in a text, would break this).
    struct {
        const TIQOidCode *table;
        size_t rows;
    } tables[] = {{CTIQDevInfo::kStorageTypeTable, CTIQDevInfo::kStorageTypeRows},
                  {CTIQDevInfo::kDeviceTypeTable, CTIQDevInfo::kDeviceTypeRows},
                  {CTIQDevInfo::kJobTypeTable, CTIQDevInfo::kJobTypeRows}};
    for (const auto &t : tables) {
        for (size_t i = 0; i < t.rows; ++i) {
            std::string oid = t.table[i].oid;
            // Each code must equal the last number of its own OID, taken after the final dot: a
            // row ending in .151 must carry 151.
            EXPECT_EQ(std::to_string(t.table[i].code), oid.substr(oid.rfind('.') + 1));
            EXPECT_EQ(t.table[i].code, CTIQDevInfo::lookup_oid_code(oid.c_str(), t.table, t.rows));
        }
    }
}

// ---- Records against the profile --------------------------------------------------

TEST_F(DevInfoTest, StorageRecordsMatchTheProfile)
{
    int32_t count = -1;
    // The count call does the reading, and the indexed calls then copy out of what it kept. It
    // therefore has to come before the first get_storage_info().
    ASSERT_EQ(kLurOk, info->get_number_of_storage_info(&count));
    auto rows = column(col(kStorage, 2));
    ASSERT_EQ(4u, rows.size());
    // This has to be an ASSERT, because the loop indexes rows with a limit taken from count.
    ASSERT_EQ(static_cast<int32_t>(rows.size()), count);
    for (int32_t i = 0; i < count; ++i) {
        // The instance is the part of the row's OID after the column. It is the key to the same
        // row's cells in the other columns.
        std::string inst = PrinterValues::instance(*rows[i], col(kStorage, 2));
        TIQStorageInfo r;
        // The filler makes a field that the reader forgets to write show up as 0xA5 bytes. With
        // zeroed memory such a field could pass wherever the profile holds 0.
        memset(&r, 0xA5, sizeof r);
        ASSERT_EQ(kLurOk, info->get_storage_info(i, &r));
        EXPECT_EQ(storage_type(rows[i]->oidValue), r.storageType) << inst;
        EXPECT_EQ(integer(col(kStorage, 4), inst), r.allocationUnits) << inst;
        EXPECT_EQ(integer(col(kStorage, 5), inst), r.size) << inst;
        EXPECT_TRUE(field_is(r.description, text(col(kStorage, 3), inst))) << inst;
    }
    // The profile holds a known type and one outside the table.
    TIQStorageInfo r;
    // Index 1 must give the known code 4 and index 3 must give 0, so an unknown type still yields
    // a record and is not dropped from the list.
    ASSERT_EQ(kLurOk, info->get_storage_info(1, &r));
    EXPECT_EQ(4, r.storageType);
    ASSERT_EQ(kLurOk, info->get_storage_info(3, &r));
    EXPECT_EQ(0, r.storageType);
    // Every table is one walk with its columns in the order they are read.
    const FakeRequest &walk = net().requests().back();
    EXPECT_EQ(FakeRequest::kWalk, walk.kind);
    EXPECT_EQ(col(kStorage, 2), walk.root);
    // The vectors compare in order, so this fixes the request's column order as 2, 4, 5, 3. The
    // description comes last although its number is lower.
    EXPECT_EQ((std::vector<std::string>{col(kStorage, 2), col(kStorage, 4), col(kStorage, 5), col(kStorage, 3)}),
              walk.oids);
    // A reading that succeeds must leave the log empty.
    EXPECT_EQ(0u, tiq_log().size());
}

TEST_F(DevInfoTest, DeviceRecordsMatchTheProfile)
{
    int32_t count = -1;
    ASSERT_EQ(kLurOk, info->get_number_of_device_info(&count));
    auto rows = column(col(kDevice, 2));
    ASSERT_EQ(static_cast<int32_t>(rows.size()), count);
    // Guards the test data: without at least one device whose type is outside the table, the
    // mapping to 0 would go untested while the loop still passed.
    bool unknownSeen = false;
    for (int32_t i = 0; i < count; ++i) {
        std::string inst = PrinterValues::instance(*rows[i], col(kDevice, 2));
        TIQDeviceInfo r;
        memset(&r, 0xA5, sizeof r);
        ASSERT_EQ(kLurOk, info->get_device_info(i, &r));
        EXPECT_EQ(device_type(rows[i]->oidValue), r.deviceType) << inst;
        unknownSeen = unknownSeen || r.deviceType == 0;
        EXPECT_EQ(integer(col(kDevice, 5), inst), r.status) << inst;
        EXPECT_TRUE(field_is(r.description, text(col(kDevice, 3), inst))) << inst;
    }
    EXPECT_TRUE(unknownSeen);
}

TEST_F(DevInfoTest, PrinterStatusMatchesTheProfile)
{
    TIQPrinterInfo r;
    memset(&r, 0xA5, sizeof r);
    // The printer status has no count call and no index. This one call both reads and copies.
    ASSERT_EQ(kLurOk, info->get_printer_info(&r));
    EXPECT_EQ(integer(col(kPrinter, 1), "1"), r.printerStatus);
    std::string octets = text(col(kPrinter, 2), "1");
    // Brings the profile text to exactly four bytes, padding with zeros or cutting, so that
    // memcmp() never reads past its end and the expected value follows the same rule as the
    // record.
    octets.resize(4, '\0');
    EXPECT_EQ(0, memcmp(octets.data(), r.detectedErrorState, 4));
}

struct ErrorStateCase {
    const char *name;
    // A std::string keeps its own length, which the octets need because they may contain zero
    // bytes.
    std::string octets;
    uint8_t expected[4];
};

// DevInfoTest is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in a second ::testing::Test base.
class PrinterErrorStateTest : public DevInfoTest, public ::testing::WithParamInterface<ErrorStateCase> {};

TEST_P(PrinterErrorStateTest, TakesTheFirstFourOctetsByPosition)
{
    // Overwrites the value of row 1 before the reading, so each case sees its own octets on an
    // otherwise unchanged printer.
    printer->set_text(col(kPrinter, 2) + ".1", GetParam().octets);
    TIQPrinterInfo r;
    ASSERT_EQ(kLurOk, info->get_printer_info(&r));
    EXPECT_EQ(0, memcmp(GetParam().expected, r.detectedErrorState, 4));
}

// The explicit lengths matter: without the 2, "\x00\x40" would end at its first byte and become an
// empty string. Two octets are padded to 00 40 00 00, none gives four zeros, and of six the last
// two are dropped.
INSTANTIATE_TEST_SUITE_P(
    Octets, PrinterErrorStateTest,
    ::testing::Values(ErrorStateCase{"TwoOctets", std::string("\x00\x40", 2), {0x00, 0x40, 0, 0}},
                      ErrorStateCase{"Empty", std::string(), {0, 0, 0, 0}},
                      ErrorStateCase{"SixOctets", std::string("\x01\x02\x03\x04\x05\x06", 6), {1, 2, 3, 4}}),
    [](const ::testing::TestParamInfo<ErrorStateCase> &i) { return std::string(i.param.name); });

TEST_F(DevInfoTest, PrinterStatusOfTheLastRowAndZeroWithoutRows)
{
    // Adds a second row behind the profile's row 1. The single record must then hold the values of
    // row 2, here 5 and the octet 0x80 padded with zeros.
    printer->set_integer(col(kPrinter, 1) + ".2", 5);
    printer->set_text(col(kPrinter, 2) + ".2", std::string("\x80", 1));
    TIQPrinterInfo r;
    ASSERT_EQ(kLurOk, info->get_printer_info(&r));
    EXPECT_EQ(5, r.printerStatus);
    const uint8_t last[4] = {0x80, 0, 0, 0};
    EXPECT_EQ(0, memcmp(last, r.detectedErrorState, 4));

    // Each call reads anew: without rows the status is zero.
    printer->remove_subtree(kPrinter);
    // With the filler in place, the zeros expected below prove that the record was written even
    // though no row was found.
    memset(&r, 0xA5, sizeof r);
    ASSERT_EQ(kLurOk, info->get_printer_info(&r));
    EXPECT_EQ(0, r.printerStatus);
    const uint8_t none[4] = {0, 0, 0, 0};
    EXPECT_EQ(0, memcmp(none, r.detectedErrorState, 4));

    // A failed reading copies nothing.
    printer->silent = true;
    memset(&r, 0xA5, sizeof r);
    EXPECT_EQ(kLurTimeout, info->get_printer_info(&r));
    // The untouched filler read as a signed 32-bit number. The caller's record keeps its old
    // content when the reading fails, in contrast to the zeros of a reading without rows.
    EXPECT_EQ(static_cast<int32_t>(0xA5A5A5A5u), r.printerStatus);
}

namespace {

// Shared by the plain and the extended tray tests, since the extended record embeds the plain one.
// It uses EXPECT throughout, so one run reports every differing field of a tray.
void expect_tray(const DevInfoTest *, const TIQInputTrayInfo &r, const PrinterValues &v, const std::string &inst)
{
    // The fallback -999 stands in for a cell missing from the profile, so a gap there shows as a
    // mismatch and does not pass as 0.
    auto num = [&](int c) { return static_cast<int32_t>(v.number(col(kInput, c) + "." + inst, -999)); };
    auto txt = [&](int c) { return v.text(col(kInput, c) + "." + inst); };
    EXPECT_EQ(num(2), r.type) << inst;
    EXPECT_EQ(num(3), r.dimUnit) << inst;
    EXPECT_EQ(num(4), r.mediaDimFeedDirDeclared) << inst;
    EXPECT_EQ(num(5), r.mediaDimXFeedDirDeclared) << inst;
    EXPECT_EQ(num(6), r.mediaDimFeedDirChosen) << inst;
    EXPECT_EQ(num(7), r.mediaDimXFeedDirChosen) << inst;
    EXPECT_EQ(num(8), r.capacityUnit) << inst;
    EXPECT_EQ(num(9), r.maxCapacity) << inst;
    EXPECT_EQ(num(10), r.currentLevel) << inst;
    EXPECT_EQ(num(11), r.status) << inst;
    EXPECT_TRUE(field_is(r.mediaName, txt(12))) << inst;
    EXPECT_TRUE(field_is(r.name, txt(13))) << inst;
    EXPECT_TRUE(field_is(r.description, txt(18))) << inst;
    EXPECT_TRUE(field_is(r.mediaType, txt(21))) << inst;
    EXPECT_TRUE(field_is(r.mediaColor, txt(22))) << inst;
}

}  // namespace

TEST_F(DevInfoTest, InputTrayRecordsMatchTheProfile)
{
    int32_t count = -1;
    ASSERT_EQ(kLurOk, info->get_number_of_input_tray_info(&count));
    auto rows = column(col(kInput, 2));
    ASSERT_EQ(6u, rows.size());
    ASSERT_EQ(static_cast<int32_t>(rows.size()), count);
    for (int32_t i = 0; i < count; ++i) {
        TIQInputTrayInfo r;
        memset(&r, 0xA5, sizeof r);
        ASSERT_EQ(kLurOk, info->get_input_tray_info(i, &r));
        expect_tray(this, r, values, PrinterValues::instance(*rows[i], col(kInput, 2)));
    }
    // Tray 1.3 carries the over-long texts of the profile: cut to the field
    // less one byte.
    TIQInputTrayInfo r;
    ASSERT_EQ(kLurOk, info->get_input_tray_info(2, &r));
    // Checks that the source texts really exceed the fields. If the profile were shortened, the
    // length checks below would no longer prove any cutting.
    ASSERT_GT(text(col(kInput, 12), "1.3").size(), 63u);
    ASSERT_GT(text(col(kInput, 18), "1.3").size(), 255u);
    EXPECT_EQ(63u, strlen(r.mediaName));
    EXPECT_EQ(255u, strlen(r.description));
    EXPECT_EQ(63u, strlen(r.mediaType));
}

TEST_F(DevInfoTest, ExtendedInputTraysCarryThePrivateColumn)
{
    int32_t count = -1;
    ASSERT_EQ(kLurOk, info->get_number_of_input_tray_info_ex(&count));
    auto rows = column(col(kInput, 2));
    auto privateRows = column(kPrivateTray);
    // Trays and private values are paired by position in the loop, not by instance, so both
    // columns must have the same number of rows.
    ASSERT_EQ(rows.size(), privateRows.size());
    ASSERT_EQ(static_cast<int32_t>(rows.size()), count);
    for (int32_t i = 0; i < count; ++i) {
        TIQInputTrayInfoEx r;
        memset(&r, 0xA5, sizeof r);
        ASSERT_EQ(kLurOk, info->get_input_tray_info_ex(i, &r));
        expect_tray(this, r.tray, values, PrinterValues::instance(*rows[i], col(kInput, 2)));
        EXPECT_EQ(static_cast<int32_t>(privateRows[i]->number), r.privateTrayValue) << i;
        const uint8_t zero[8] = {};
        // The reserved bytes must be cleared by the reader, because the record was filled with
        // 0xA5 beforehand.
        EXPECT_EQ(0, memcmp(zero, r.reserved, 8)) << i;
    }
    EXPECT_EQ(0u, tiq_log().size());
}

struct PrivateColumnCase {
    const char *name;
    // Runs before the reading and may alter the printer's values or plant a network fault.
    std::function<void(FakeAgent &, lur_test::FakeSnmpNetwork &)> change;
    ELurStatus status;
    // Its length also decides how many records are fetched, so each case lists one value for each
    // of the six trays.
    std::vector<int32_t> privateValues;
    const char *logLine;   // null: no line
};

class PrivateTrayColumnTest : public DevInfoTest, public ::testing::WithParamInterface<PrivateColumnCase> {};

TEST_P(PrivateTrayColumnTest, PairsTheTraysByPosition)
{
    const PrivateColumnCase &c = GetParam();
    c.change(*printer, net());
    int32_t count = -1;
    EXPECT_EQ(c.status, info->get_number_of_input_tray_info_ex(&count));
    // The records are fetched whatever the count call returned, because trays already read stay
    // available when the private column's request fails.
    for (size_t i = 0; i < c.privateValues.size(); ++i) {
        TIQInputTrayInfoEx r;
        ASSERT_EQ(kLurOk, info->get_input_tray_info_ex(static_cast<int32_t>(i), &r)) << i;
        EXPECT_EQ(c.privateValues[i], r.privateTrayValue) << i;
    }
    if (c.logLine != nullptr) {
        EXPECT_EQ(1, tiq_log().count_ending(c.logLine));
        // Together with the line above, this shows that the expected line is the only one written.
        EXPECT_EQ(1u, tiq_log().size());
    } else {
        EXPECT_EQ(0u, tiq_log().size());
    }
}

// A tray without a private value gets -1. With two private rows left, the first two trays get 11
// and 12 and the other four -1. A failed walk of that column is treated like a missing column: the
// call succeeds and logs nothing. A request that cannot be set up does fail the call and is
// logged, and the six trays remain readable with 0.
INSTANTIATE_TEST_SUITE_P(
    Variants, PrivateTrayColumnTest,
    ::testing::Values(
        PrivateColumnCase{"WithoutTheColumn",
                          [](FakeAgent &a, lur_test::FakeSnmpNetwork &) { a.remove_subtree(kPrivateTray); },
                          kLurOk, {-1, -1, -1, -1, -1, -1}, nullptr},
        PrivateColumnCase{"TwoPrivateRowsOfSix",
                          [](FakeAgent &a, lur_test::FakeSnmpNetwork &) {
                              for (const char *inst : {"1.3", "1.4", "1.5", "1.6"})
                                  a.remove(kPrivateTray + "." + inst);
                          },
                          kLurOk, {11, 12, -1, -1, -1, -1}, nullptr},
        // The second request of the reading is the private column's.
        PrivateColumnCase{"ItsWalkFails",
                          [](FakeAgent &, lur_test::FakeSnmpNetwork &n) {
                              n.add_fault(FakeFault{FakeStep::kSend, kLurTimeout, 1});
                          },
                          kLurOk, {-1, -1, -1, -1, -1, -1}, nullptr},
        PrivateColumnCase{"ItsRequestCannotBeSetUp",
                          [](FakeAgent &, lur_test::FakeSnmpNetwork &n) {
                              n.add_fault(FakeFault{FakeStep::kInit, kLurNoMemory, 1});
                          },
                          kLurNoMemory, {0, 0, 0, 0, 0, 0}, "pGetData->init()"}),
    [](const ::testing::TestParamInfo<PrivateColumnCase> &i) { return std::string(i.param.name); });

TEST_F(DevInfoTest, APrinterWithoutInputTrays)
{
    printer->remove_subtree(kInput);
    int32_t count = -1;
    EXPECT_EQ(kLurOk, info->get_number_of_input_tray_info(&count));
    EXPECT_EQ(0, count);
    count = -1;
    // The two calls differ when there are no trays. The plain one succeeds with a count of 0,
    // while the extended one fails and leaves the caller's count at -1.
    EXPECT_EQ(kLurFailed, info->get_number_of_input_tray_info_ex(&count));
    EXPECT_EQ(-1, count);
}

TEST_F(DevInfoTest, OutputTrayRecordsMatchTheProfile)
{
    int32_t count = -1;
    ASSERT_EQ(kLurOk, info->get_number_of_output_tray_info(&count));
    auto rows = column(col(kOutput, 2));
    // The order of the records must follow the rows of column 2, since each index is compared with
    // the row at the same position.
    ASSERT_EQ(static_cast<int32_t>(rows.size()), count);
    for (int32_t i = 0; i < count; ++i) {
        std::string inst = PrinterValues::instance(*rows[i], col(kOutput, 2));
        TIQOutputTrayInfo r;
        memset(&r, 0xA5, sizeof r);
        ASSERT_EQ(kLurOk, info->get_output_tray_info(i, &r));
        EXPECT_EQ(integer(col(kOutput, 2), inst), r.type) << inst;
        EXPECT_EQ(integer(col(kOutput, 6), inst), r.status) << inst;
        EXPECT_TRUE(field_is(r.name, text(col(kOutput, 7), inst))) << inst;
        EXPECT_TRUE(field_is(r.description, text(col(kOutput, 12), inst))) << inst;
    }
}

TEST_F(DevInfoTest, TonerRecordsAreTheSuppliesOfTypeToner)
{
    int32_t count = -1;
    ASSERT_EQ(kLurOk, info->get_number_of_toner_info(&count));
    std::vector<std::string> toners;
    for (const lur_test::PrinterValue *v : column(col(kSupplies, 5))) {
        // Supplies column 5 holds the type, and only rows with value 3 count as toner. Their
        // instances are collected in row order to match the reader's indexes.
        if (v->number == 3)
            toners.push_back(PrinterValues::instance(*v, col(kSupplies, 5)));
    }
    ASSERT_EQ(4u, toners.size());
    // Makes sure the profile also holds supplies of other types. Otherwise a reader that did no
    // filtering would pass.
    ASSERT_LT(toners.size(), column(col(kSupplies, 5)).size());
    ASSERT_EQ(static_cast<int32_t>(toners.size()), count);
    for (int32_t i = 0; i < count; ++i) {
        // The index counts toners, not supply rows, so the instance comes from the filtered list.
        const std::string &inst = toners[static_cast<size_t>(i)];
        TIQTonerInfo r;
        memset(&r, 0xA5, sizeof r);
        ASSERT_EQ(kLurOk, info->get_toner_info(i, &r));
        EXPECT_EQ(integer(col(kSupplies, 7), inst), r.supplyUnit) << inst;
        EXPECT_EQ(integer(col(kSupplies, 8), inst), r.maxCapacity) << inst;
        EXPECT_EQ(integer(col(kSupplies, 9), inst), r.level) << inst;
        EXPECT_TRUE(field_is(r.description, text(col(kSupplies, 6), inst))) << inst;
    }
}

TEST_F(DevInfoTest, AlertRecordsMatchTheProfileAndEachCountReadsAnew)
{
    int32_t count = -1;
    ASSERT_EQ(kLurOk, info->get_number_of_alert_info(&count));
    auto rows = column(col(kAlert, 2));
    ASSERT_EQ(static_cast<int32_t>(rows.size()), count);
    for (int32_t i = 0; i < count; ++i) {
        std::string inst = PrinterValues::instance(*rows[i], col(kAlert, 2));
        TIQAlertInfo r;
        memset(&r, 0xA5, sizeof r);
        ASSERT_EQ(kLurOk, info->get_alert_info(i, &r));
        EXPECT_EQ(integer(col(kAlert, 2), inst), r.severityLevel) << inst;
        EXPECT_EQ(integer(col(kAlert, 4), inst), r.group) << inst;
        EXPECT_EQ(integer(col(kAlert, 5), inst), r.groupIndex) << inst;
        EXPECT_EQ(integer(col(kAlert, 6), inst), r.location) << inst;
        EXPECT_EQ(integer(col(kAlert, 7), inst), r.code) << inst;
        EXPECT_TRUE(field_is(r.description, text(col(kAlert, 8), inst))) << inst;
    }
    // The second count holds the second reading only, not the sum.
    for (int c = 1; c <= 9; ++c)
        printer->remove(col(kAlert, c) + ".1.3");
    int32_t second = -1;
    ASSERT_EQ(kLurOk, info->get_number_of_alert_info(&second));
    EXPECT_EQ(count - 1, second);
    TIQAlertInfo r;
    // The index second was the last valid one after the first reading. Being refused now shows
    // that the old rows were dropped.
    EXPECT_EQ(kLurIndexOutOfRange, info->get_alert_info(second, &r));
}

TEST_F(DevInfoTest, OverlongAndEmbeddedZeroTexts)
{
    printer->set_text(col(kStorage, 3) + ".1", std::string(300, 'x'));
    // The length 5 keeps the embedded zero and the "cd" behind it in the value sent by the
    // printer.
    printer->set_text(col(kStorage, 3) + ".2", std::string("ab\0cd", 5));
    int32_t count = -1;
    ASSERT_EQ(kLurOk, info->get_number_of_storage_info(&count));
    TIQStorageInfo r;
    ASSERT_EQ(kLurOk, info->get_storage_info(0, &r));
    // Of 300 characters 255 remain, which leaves one byte of the field for the terminator.
    EXPECT_TRUE(field_is(r.description, std::string(255, 'x')));
    ASSERT_EQ(kLurOk, info->get_storage_info(1, &r));
    // The text ends for the reader at the embedded zero, so only "ab" of the five bytes counts.
    EXPECT_TRUE(field_is(r.description, "ab"));
}

TEST_F(DevInfoTest, AColumnThatEndsEarlyGivesNoRecordOfForeignValues)
{
    // In the lockstep walk the allocation-unit column runs into the size
    // column: those values belong to no row.
    printer->remove_subtree(col(kStorage, 4));
    int32_t count = -1;
    EXPECT_EQ(kLurOk, info->get_number_of_storage_info(&count));
    // The reading itself succeeds, so the caller gets a count of 0 and no error.
    EXPECT_EQ(0, count);
}

// ---- Copying ------------------------------------------------------------------------

struct CopyCase {
    const char *name;
    std::function<ELurStatus(CTIQDevInfo &, int32_t *)> count;
    // Takes the record as void * so that one test body can serve record types that share no base.
    std::function<ELurStatus(CTIQDevInfo &, int32_t, void *)> copy;
    // Size of the record type behind copy. The test allocates exactly this many bytes, so it must
    // match the type that copy writes.
    size_t size;
};

class CopyIndexTest : public DevInfoTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyIndexTest, IndexNotBelowTheCountCopiesNothing)
{
    const CopyCase &c = GetParam();
    std::vector<unsigned char> record(c.size);
    // Before any reading the list is empty.
    memset(record.data(), 0x5A, c.size);
    EXPECT_EQ(kLurIndexOutOfRange, c.copy(*info, 0, record.data()));

    int32_t count = -1;
    ASSERT_EQ(kLurOk, c.count(*info, &count));
    // The last valid index is count - 1, so the checks below need at least one record.
    ASSERT_GT(count, 0);
    // The valid range is 0 to count - 1. With four records, 4 is the first index refused. The
    // negative values catch a check that tests only the upper end.
    for (int32_t index : {-1, count, count + 1, INT_MIN}) {
        memset(record.data(), 0x5A, c.size);
        EXPECT_EQ(kLurIndexOutOfRange, c.copy(*info, index, record.data())) << index;
        // Compares the whole buffer, so even a partly written record would be noticed.
        EXPECT_EQ(std::vector<unsigned char>(c.size, 0x5A), record) << index;
    }
    EXPECT_EQ(kLurOk, c.copy(*info, count - 1, record.data()));
    // Index 0 is valid here, so the refusal can only come from the null pointer.
    EXPECT_EQ(kLurBadArgument, c.copy(*info, 0, nullptr));
}

// Builds a case from two method names. RECORD must be the type that COPY takes, because it sets
// both the cast and the buffer size.
#define COPY_CASE(NAME, COUNT, COPY, RECORD)                                                   \
    CopyCase                                                                                   \
    {                                                                                          \
        NAME, [](CTIQDevInfo &d, int32_t *n) { return d.COUNT(n); },                           \
            [](CTIQDevInfo &d, int32_t i, void *r) { return d.COPY(i, static_cast<RECORD *>(r)); }, \
            sizeof(RECORD)                                                                     \
    }

// The job case is written out by hand because its count method takes a further argument, which
// COPY_CASE cannot pass. The last argument turns each name into the test's suffix, so names must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Records, CopyIndexTest,
    ::testing::Values(COPY_CASE("Storage", get_number_of_storage_info, get_storage_info, TIQStorageInfo),
                      COPY_CASE("Device", get_number_of_device_info, get_device_info, TIQDeviceInfo),
                      COPY_CASE("InputTray", get_number_of_input_tray_info, get_input_tray_info, TIQInputTrayInfo),
                      COPY_CASE("InputTrayEx", get_number_of_input_tray_info_ex, get_input_tray_info_ex,
                                TIQInputTrayInfoEx),
                      COPY_CASE("OutputTray", get_number_of_output_tray_info, get_output_tray_info,
                                TIQOutputTrayInfo),
                      COPY_CASE("Toner", get_number_of_toner_info, get_toner_info, TIQTonerInfo),
                      COPY_CASE("Alert", get_number_of_alert_info, get_alert_info, TIQAlertInfo),
                      CopyCase{"Job", [](CTIQDevInfo &d, int32_t *n) { return d.get_number_of_job_info(0, n); },
                               [](CTIQDevInfo &d, int32_t i, void *r) {
                                   return d.get_job_info(i, static_cast<TIQJobInfo *>(r));
                               },
                               sizeof(TIQJobInfo)}),
    [](const ::testing::TestParamInfo<CopyCase> &i) { return std::string(i.param.name); });

// ---- Failing request steps ---------------------------------------------------------

struct StepCase {
    FakeStep step;
    ELurStatus status;
    // The log line is compared by its ending only, so whatever precedes the step's text does not
    // matter.
    const char *line;
};

class FailingStepTest : public DevInfoTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FailingStepTest, AnswersTheStatusLogsTheStepAndKeepsNoRows)
{
    const StepCase &c = GetParam();
    int32_t count = -1;
    // A first good reading fills the list, so the later index check can show that a failed reading
    // empties it.
    ASSERT_EQ(kLurOk, info->get_number_of_toner_info(&count));
    // Clearing here makes the final size check count only the lines of the failing reading.
    tiq_log().clear();
    net().add_fault(FakeFault{c.step, c.status, -1});
    int32_t again = -1;
    EXPECT_EQ(c.status, info->get_number_of_toner_info(&again));
    // On failure the caller's count is left as it was and is not set to 0.
    EXPECT_EQ(-1, again);
    TIQTonerInfo r;
    EXPECT_EQ(kLurIndexOutOfRange, info->get_toner_info(0, &r));
    EXPECT_EQ(1, tiq_log().count_ending(c.line));
    EXPECT_EQ(1u, tiq_log().size());
}

// Each step's status must reach the caller unchanged. Two steps share kLurNoMemory, so the log
// line is what tells them apart.
INSTANTIATE_TEST_SUITE_P(Steps, FailingStepTest,
                         ::testing::Values(StepCase{FakeStep::kCreate, kLurNoMemory, "lur_create_get_data()"},
                                           StepCase{FakeStep::kInit, kLurBadArgument, "pGetData->init()"},
                                           StepCase{FakeStep::kAddOid, kLurNoMemory, "pGetData->add_oid_string()"},
                                           StepCase{FakeStep::kSend, kLurTimeout, "pGetData->get_data()"}));

TEST_F(DevInfoTest, ASilentPrinterTimesOut)
{
    // No fault is planted here: the agent simply does not answer. The result must match that of a
    // failing send step, with the same status and the same log line.
    printer->silent = true;
    int32_t count = -1;
    EXPECT_EQ(kLurTimeout, info->get_number_of_device_info(&count));
    EXPECT_EQ(-1, count);
    EXPECT_EQ(1, tiq_log().count_ending("pGetData->get_data()"));
}

// ---- Connection --------------------------------------------------------------------

struct InitCase {
    const char *name;
    ILurNetworkAddress::EProtocol protocol;
    const char *address;
    ELurStatus status;
    // Stays 0 in the refused cases, where the test returns before comparing it.
    uint16_t port;
};

class DevInfoInitTest : public DevInfoTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(DevInfoInitTest, PortByProtocol)
{
    const InitCase &c = GetParam();
    CTIQDevInfo reader;
    // The values 700, 3 and 500 all differ, so exchanged arguments would show up in the request
    // checked below.
    EXPECT_EQ(c.status, reader.Init(c.protocol, c.address, settings, 700, 3, 500));
    int32_t count = -1;
    // The reading is attempted even after a refused Init(), to show that the reader then answers
    // with an error of its own.
    ELurStatus read = reader.get_number_of_storage_info(&count);
    if (c.status != kLurOk) {
        // Without a connection no request leaves the reader.
        EXPECT_EQ(kLurNotInitialized, read);
        EXPECT_EQ(1, tiq_log().count_ending("pGetData->init()"));
        return;
    }
    const FakeRequest &r = net().requests().back();
    EXPECT_EQ(c.address, r.address);
    EXPECT_EQ(c.protocol, r.protocol);
    EXPECT_EQ(c.port, r.port);
    EXPECT_EQ(700, r.timeout);
    EXPECT_EQ(3, r.retries);
    EXPECT_EQ(500u, r.maxMessageSize);
}

// IPv4 and IPv6 both use the SNMP port 161, while IPX gets 36879. Having no protocol and a number
// cast to the enum are both refused by Init().
INSTANTIATE_TEST_SUITE_P(
    Protocols, DevInfoInitTest,
    ::testing::Values(InitCase{"IPv4", ILurNetworkAddress::kIPv4, "192.0.2.10", kLurOk, 161},
                      InitCase{"IPv6", ILurNetworkAddress::kIPv6, "2001:db8::10", kLurOk, 161},
                      InitCase{"IPX", ILurNetworkAddress::kIPX, "0000000a:00c0a8000a01", kLurOk, 36879},
                      InitCase{"NoProtocol", ILurNetworkAddress::kNoProtocol, "192.0.2.10", kLurBadArgument, 0},
                      InitCase{"Three", static_cast<ILurNetworkAddress::EProtocol>(3), "192.0.2.10",
                               kLurBadArgument, 0}),
    [](const ::testing::TestParamInfo<InitCase> &i) { return std::string(i.param.name); });

TEST_F(DevInfoTest, InitRefusesMissingArgumentsAndCutsTheAddress)
{
    CTIQDevInfo reader;
    EXPECT_EQ(kLurBadArgument, reader.Init(ILurNetworkAddress::kIPv4, nullptr, settings, 1, 1, 0));
    EXPECT_EQ(kLurBadArgument, reader.Init(ILurNetworkAddress::kIPv4, kAddress, nullptr, 1, 1, 0));
    // Init() accepts this although it is no valid address, so the text is not checked there. It is
    // cut to 63 characters plus the terminator.
    std::string longAddress(100, '1');
    EXPECT_EQ(kLurOk, reader.Init(ILurNetworkAddress::kIPv4, longAddress.c_str(), settings, 1, 1, 0));
    int32_t count = -1;
    // The status is ignored because only the address in the recorded request matters.
    reader.get_number_of_storage_info(&count);
    EXPECT_EQ(std::string(63, '1'), net().requests().back().address);
}

TEST_F(DevInfoTest, VersionAndLevelAreCopiedTextsAreLent)
{
    int32_t count = -1;
    ASSERT_EQ(kLurOk, info->get_number_of_storage_info(&count));
    // Taken by value on purpose: the later reading adds to the request list, and a reference into
    // it could become invalid.
    const FakeRequest first = net().requests().back();
    EXPECT_EQ(settings->get_version(), first.version);
    EXPECT_EQ(settings->get_user_name(), first.userName);
    EXPECT_EQ(settings->get_security_level(), first.securityLevel);

    TIQUsmParam record;
    // Clearing the record first leaves the texts not set here empty.
    memset(&record, 0, sizeof record);
    strcpy(record.userName, "operator");
    strcpy(record.contextName, "ctx");
    // Changes the settings after the reader was connected. The next request must carry the new
    // user and context names but the old version and security level. The reader therefore still
    // uses the settings object, which has to outlive it.
    settings->set(TIQ_SNMP_V3, &record);
    info->get_number_of_storage_info(&count);
    const FakeRequest &second = net().requests().back();
    EXPECT_EQ("operator", second.userName);
    EXPECT_EQ("ctx", second.contextName);
    EXPECT_EQ(first.version, second.version);
    EXPECT_EQ(first.securityLevel, second.securityLevel);
}

TEST_F(DevInfoTest, ReadCommunityOnlyWhenGiven)
{
    int32_t count = -1;
    ASSERT_EQ(kLurOk, info->get_number_of_storage_info(&count));
    // The fixture's reader was given no community, so the request must leave it unset and not send
    // an empty one.
    EXPECT_FALSE(net().requests().back().communitySet);

    CTIQDevInfo reader;
    // The temporary string is gone after this statement, so the reader has to keep its own copy.
    // Setting it before Init() also shows that connecting does not discard it.
    reader.set_read_community(std::string(300, 'c').c_str());
    ASSERT_EQ(kLurOk, reader.Init(ILurNetworkAddress::kIPv4, kAddress, settings, 1000, 0, 0));
    reader.get_number_of_storage_info(&count);
    EXPECT_TRUE(net().requests().back().communitySet);
    // Of the 300 characters 255 are kept, and the cut is made without an error.
    EXPECT_EQ(std::string(255, 'c'), net().requests().back().community);
}

// The device's reading of address texts (which are handed to the resolver,
// which transport an address names) and its map of library statuses.
#include <gtest/gtest.h>

#include "CVekDevice.h"

namespace {

TEST(VekAddressText, NumericAndKind)
{
    struct Row {
        const char *text;
        bool numeric;
        int32_t kind;
    } rows[] = {
        {nullptr, true, 0},
        {"", false, kTIQTransportIPv4},
        {"192.0.2.11", true, kTIQTransportIPv4},
        {"999.1.2.3", true, kTIQTransportIPv4},  // three dots and digits: handed over as it is
        {"192.0.2", false, kTIQTransportIPv4},
        {"192.0.2.1.5", false, kTIQTransportIPv4},
        {"192.0.2.x", false, kTIQTransportIPv4},
        {"printer.example.com", false, kTIQTransportIPv4},
        {"0000abcd:00000000c0de", true, kTIQTransportIPX},
        {"fe80::1%2", true, kTIQTransportIPv6},
        {"2001:db8::7", true, kTIQTransportIPv6},
    };
    for (const Row &row : rows) {
        const char *shown = row.text != nullptr ? row.text : "(null)";
        EXPECT_EQ(CVekDevice::IsNumericAddress(row.text), row.numeric) << shown;
        EXPECT_EQ(CVekDevice::AddressKind(row.text), row.kind) << shown;
    }
}

TEST(VekAddressText, LibraryStatusMap)
{
    const struct {
        int32_t library;
        EVekStatus status;
    } rows[] = {{0, kVekSuccess},           {-5, kVekUnknownName},      {-2, kVekInvalidParameter},
                {-1, kVekInternalError},    {3, kVekOutOfMemory},       {-11, kVekInternalError},
                {-6, kVekInternalError},    {1, kVekInternalError}};
    for (const auto &row : rows)
        EXPECT_EQ(CVekDevice::MapStatus(row.library), row.status) << row.library;
}

}  // namespace

// Shared set-up of the device-information reader tests: a reader connected
// to a fake agent that serves the simulated printer "varnel2600", the
// printer's values file as the source of the expected values, and a record
// of the lines written to the module "TIQ".
#pragma once
#include <stdint.h>
#include <string.h>
#include <new>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "CTIQDevInfo.h"
#include "CTIQPluginUSM.h"
#include "FakeSnmpAgent.h"
#include "LurLog.h"
#include "LurPrinterValues.h"
#include "LurTestLogRecorder.h"

// Records the lines of the logger "TIQ", from its first use on.
inline CLurTestLogRecorder &tiq_log()
{
    static CLurTestLogRecorder recorder("devinfo-test-recorder");
    static const bool attached = (recorder.attach(lur_get_logger("TIQ")), true);
    (void)attached;
    return recorder;
}

// A text as a fixed field of size bytes holds it: up to the first zero byte,
// at most size - 1 bytes.
inline std::string cut(const std::string &text, size_t size)
{
    std::string s = text.substr(0, text.find('\0'));
    return s.substr(0, size - 1);
}

// The field holds exactly the text, NUL-terminated, and zeros after it.
template <size_t N> ::testing::AssertionResult field_is(const char (&field)[N], const std::string &text)
{
    std::string expected = cut(text, N);
    if (memcmp(field, expected.data(), expected.size()) != 0 || field[expected.size()] != '\0')
        return ::testing::AssertionFailure() << "field \"" << std::string(field, strnlen(field, N))
                                             << "\", expected \"" << expected << "\"";
    for (size_t i = expected.size(); i < N; ++i) {
        if (field[i] != '\0')
            return ::testing::AssertionFailure() << "byte " << i << " after the text is not zero";
    }
    return ::testing::AssertionSuccess();
}

// The sub-identifiers of a dotted OID text (an instance, say).
inline std::vector<uint32_t> subids(const std::string &text)
{
    std::vector<uint32_t> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t dot = text.find('.', pos);
        out.push_back(static_cast<uint32_t>(std::stoul(text.substr(pos, dot - pos))));
        pos = dot == std::string::npos ? text.size() : dot + 1;
    }
    return out;
}

// The date and time hold the octets of a DateAndTime value: year (two
// octets), month, day, hour, minute, second; missing octets count as zero.
inline ::testing::AssertionResult date_is(const TIQDateTime &t, const std::string &octets)
{
    std::string o = octets;
    o.resize(7, '\0');
    auto u = [&](size_t i) { return static_cast<unsigned char>(o[i]); };
    if (t.year == u(0) * 256 + u(1) && t.month == u(2) && t.day == u(3) && t.hour == u(4) && t.minute == u(5) &&
        t.second == u(6))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "date " << t.year << "-" << t.month << "-" << t.day << " " << t.hour
                                         << ":" << t.minute << ":" << t.second;
}

class DevInfoTest : public ::testing::Test {
protected:
    static constexpr const char *kAddress = "192.0.2.10";

    void SetUp() override
    {
        tiq_log();
        net().reset();
        printer = &net().add_printer("varnel2600", kAddress);
        std::string error;
        ASSERT_TRUE(values.load(lur_test::printer_values_path("varnel2600"), &error)) << error;
        settings = CTIQPluginUSM::create();
        ASSERT_NE(nullptr, settings);
        info = new (std::nothrow) CTIQDevInfo;
        ASSERT_NE(nullptr, info);
        ASSERT_EQ(kLurOk, info->Init(ILurNetworkAddress::kIPv4, kAddress, settings, 1500, 2, 0));
        tiq_log().clear();
    }

    void TearDown() override
    {
        delete info;
        if (settings != nullptr)
            settings->destroy();
        // Every request object made by the reader is destroyed again.
        EXPECT_EQ(0, net().live_objects());
    }

    static lur_test::FakeSnmpNetwork &net() { return lur_test::fake_snmp_network(); }

    // The objects of a column of the profile, in walk order.
    std::vector<const lur_test::PrinterValue *> column(const std::string &oid) const
    {
        return values.column(oid);
    }
    // The profile's value at column.instance.
    const lur_test::PrinterValue &at(const std::string &column, const std::string &instance) const
    {
        const lur_test::PrinterValue *v = values.find(column + "." + instance);
        EXPECT_NE(nullptr, v) << column << "." << instance;
        static const lur_test::PrinterValue none;
        return v != nullptr ? *v : none;
    }
    int32_t integer(const std::string &column, const std::string &instance) const
    {
        return static_cast<int32_t>(at(column, instance).number);
    }
    std::string text(const std::string &column, const std::string &instance) const
    {
        return at(column, instance).octets;
    }

    // Every OID that the reader asked for, in order.
    std::vector<std::string> asked_oids() const
    {
        std::vector<std::string> oids;
        for (const lur_test::FakeRequest &r : net().requests())
            oids.insert(oids.end(), r.oids.begin(), r.oids.end());
        return oids;
    }

    lur_test::FakeAgent *printer = nullptr;
    lur_test::PrinterValues values;
    CTIQPluginUSM *settings = nullptr;
    CTIQDevInfo *info = nullptr;
};

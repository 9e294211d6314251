// Shared pieces of the reader and finder tests: the simulated printer on the
// fake network, a recorder of the lines logged to "TIQ", and a reader whose
// protected members a test may call.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "CTIQPluginUSM.h"
#include "CTIQTovalaORVOption.h"
#include "FakeSnmpAgent.h"
#include "LurLog.h"
#include "LurPrinterValues.h"
#include "LurTestLogRecorder.h"

namespace reader_test {

constexpr char kPrinterAddress[] = "192.0.2.10";
constexpr char kSupportedPrefix[] = "1.3.6.1.4.1.119.1.40.297.93.1.38.19.3";
constexpr char kSysObjectId0[] = "1.3.6.1.2.1.1.2.0";

// Records the lines written to the logger "TIQ"; count matches the end of
// a line, since the text is the whole message.
class CTiqLogRecorder {
public:
    CTiqLogRecorder() : m_record("tiq-test-recorder") { m_record.attach(lur_get_logger("TIQ")); }
    int count(const std::string &text) { return m_record.count_ending(text); }
    size_t size() { return m_record.size(); }
    std::string all() { return m_record.all(); }
    void clear() { m_record.clear(); }

private:
    CLurTestLogRecorder m_record;
};

inline CTiqLogRecorder &tiq_log()
{
    static CTiqLogRecorder recorder;
    return recorder;
}

// The values of a shipped profile, for expectations.
inline const lur_test::PrinterValues &profile_values(const std::string &profile = "varnel2600")
{
    static lur_test::PrinterValues v2600;
    static lur_test::PrinterValues v3000;
    lur_test::PrinterValues &values = profile == "varnel2600" ? v2600 : v3000;
    if (values.size() == 0) {
        std::string error;
        EXPECT_TRUE(values.load(lur_test::printer_values_path(profile), &error)) << error;
    }
    return values;
}

// The option reader with its protected members opened for the tests.
class CTestReader : public CTIQTovalaORVOption {
public:
    using CTIQDevCommOption::ConvertMediumLevel;
    using CTIQDevCommOption::has_device_index;
    using CTIQDevCommOption::MediaDimensionToMediumSize;
    using CTIQDevCommOption::parse_version_value;
};

// A fresh fake network with the simulated printer, a settings object and
// the log recorder emptied; every request object must be gone at the end.
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_settings = CTIQPluginUSM::create();
        ASSERT_NE(m_settings, nullptr);
        m_live = lur_test::fake_snmp_network().live_objects();
        fresh();
    }
    // The unchanged printer alone on a fresh network, no faults, no lines.
    void fresh()
    {
        EXPECT_EQ(lur_test::fake_snmp_network().live_objects(), m_live) << "a request object was not destroyed";
        lur_test::fake_snmp_network().reset();
        m_printer = &lur_test::fake_snmp_network().add_printer("varnel2600", kPrinterAddress);
        tiq_log().clear();
    }
    void TearDown() override
    {
        EXPECT_EQ(lur_test::fake_snmp_network().live_objects(), m_live) << "a request object was not destroyed";
        m_settings->destroy();
    }

    lur_test::FakeAgent &printer() { return *m_printer; }
    const lur_test::FakeRequest *request_for(const std::string &oid)
    {
        return lur_test::fake_snmp_network().find_request(oid);
    }

    lur_test::FakeAgent *m_printer = nullptr;
    CTIQPluginUSM *m_settings = nullptr;
    int m_live = 0;
};

}  // namespace reader_test

// Shared pieces of the reader and finder tests: the simulated printer on the
// fake network, a recorder of the lines logged to "TIQ", and a reader whose
// protected members a test may call.
#pragma once
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>
#include "CTIQPluginUSM.h"
#include "CTIQTovalaORVOption.h"
#include "FakeSnmpAgent.h"
#include "LurLog.h"
#include "LurPrinterValues.h"

namespace reader_test {

constexpr char kPrinterAddress[] = "192.0.2.10";
constexpr char kSupportedPrefix[] = "1.3.6.1.4.1.119.1.40.297.93.1.38.19.3";
constexpr char kSysObjectId0[] = "1.3.6.1.2.1.1.2.0";

// Records the lines written to the logger "TIQ".
class CTiqLogRecorder final : public ILurLogOutput {
public:
    CTiqLogRecorder()
    {
        ILurLogger *logger = lur_get_logger("TIQ");
        logger->set_mask(kAll);
        logger->add_output(this);
    }
    ELurStatus query_interface(const char *iid, void **out) override
    {
        if (iid == nullptr || out == nullptr)
            return kLurBadArgument;
        *out = nullptr;
        if (!lur_same_interface_id(iid, kLurIidLogOutput) && !lur_same_interface_id(iid, kLurIidObject))
            return kLurNoInterface;
        *out = static_cast<ILurLogOutput *>(this);
        return kLurOk;
    }
    void destroy() override {}
    const char *get_type() override { return "record"; }
    const char *get_name() override { return "tiq-test-recorder"; }
    ELurStatus write(const char *line) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.push_back(line);
        return kLurOk;
    }
    // How many recorded lines end with the text (the text is the whole message).
    int count(const std::string &text)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        int n = 0;
        for (std::string l : m_lines) {
            while (!l.empty() && (l.back() == '\n' || l.back() == '\r'))
                l.pop_back();
            n += l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0;
        }
        return n;
    }
    size_t size()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines.size();
    }
    std::string all()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        std::string s;
        for (const std::string &l : m_lines)
            s += l + "\n";
        return s;
    }
    void clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.clear();
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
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

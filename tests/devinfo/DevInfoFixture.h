// Shared set-up of the device-information reader tests: a reader connected
// to a fake agent that serves the simulated printer "varnel2600", the
// printer's values file as the source of the expected values, and a record
// of the lines written to the module "TIQ".
#pragma once
#include <string.h>
#include <mutex>
#include <new>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "CTIQDevInfo.h"
#include "CTIQPluginUSM.h"
#include "FakeSnmpAgent.h"
#include "LurLog.h"
#include "LurPrinterValues.h"

// Records the lines of the logger "TIQ".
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
    const char *get_name() override { return "devinfo-test-recorder"; }
    ELurStatus write(const char *line) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.push_back(line);
        return kLurOk;
    }
    // The recorded lines that end with the text (a line ends with its message).
    int count_ending(const std::string &text)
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

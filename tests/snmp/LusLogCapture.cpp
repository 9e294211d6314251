#include "LusLogCapture.h"

#include "LurLog.h"

namespace {

class CCaptureOutput final : public ILurLogOutput {
public:
    ELurStatus query_interface(const char *iid, void **out) override
    {
        if (iid == nullptr || out == nullptr)
            return kLurBadArgument;
        if (lur_same_interface_id(iid, kLurIidObject) || lur_same_interface_id(iid, kLurIidLogOutput)) {
            *out = static_cast<ILurLogOutput *>(this);
            return kLurOk;
        }
        *out = nullptr;
        return kLurNoInterface;
    }
    void destroy() override {}
    const char *get_type() override { return "capture"; }
    const char *get_name() override { return "lus-test-capture"; }
    ELurStatus write(const char *line) override
    {
        if (m_active)
            m_lines.push_back(line != nullptr ? line : "");
        return kLurOk;
    }

    std::vector<std::string> m_lines;
    bool m_active = false;
};

// Static: the logger keeps a lent pointer to its outputs until unload.
CCaptureOutput s_output;

}  // namespace

CLusLogCapture::CLusLogCapture()
{
    ILurLogger *logger = lur_snmp_log().get();
    logger->add_output(&s_output);
    logger->set_mask(kAll);
    s_output.m_lines.clear();
    s_output.m_active = true;
}

CLusLogCapture::~CLusLogCapture()
{
    s_output.m_active = false;
    lur_snmp_log().get()->set_mask(0);
}

bool CLusLogCapture::contains(const std::string &text) const
{
    for (const std::string &line : s_output.m_lines) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

const std::vector<std::string> &CLusLogCapture::lines() const
{
    return s_output.m_lines;
}

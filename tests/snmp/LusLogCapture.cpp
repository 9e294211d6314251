#include "LusLogCapture.h"

#include "LurLog.h"
#include "LurTestLogRecorder.h"

namespace {

// Static: the logger keeps a lent pointer to its outputs until unload.
CLurTestLogRecorder s_output("lus-test-capture");

}  // namespace

CLusLogCapture::CLusLogCapture()
{
    s_output.attach(lur_snmp_log().get());
    s_output.clear();
    s_output.set_active(true);
}

CLusLogCapture::~CLusLogCapture()
{
    s_output.set_active(false);
    lur_snmp_log().get()->set_mask(0);
}

bool CLusLogCapture::contains(const std::string &text) const
{
    return s_output.contains(text);
}

std::vector<std::string> CLusLogCapture::lines() const
{
    return s_output.lines();
}

// The driver host with --cancel-wizard: the wizard and the message boxes of
// a selection are closed by the tool's own thread, so that the selection
// returns with nobody at the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "CJomvekToolReport.h"
#include "CTiqToolOutput.h"
#include "JomvekToolApi.h"
#include "JomvekToolArgs.h"

namespace {

struct Row {
    const char *name;
    const char *management;
    const char *answered;
    const char *closed;
};

class JomvekToolWizard : public ::testing::TestWithParam<Row> {};

TEST_P(JomvekToolWizard, SelectionReturnsWithoutAPerson)
{
    const Row &row = GetParam();
    JomvekToolApi api;
    std::string error;
    ASSERT_TRUE(jomvektool_bind(&api, "zelvek3.dll", &error)) << error;
    const char *args[] = {"jomvektool", "--cancel-wizard", "--lang", "1033", "--port", "IP_192.0.2.11",
                          "--management", row.management};
    JomvekToolOptions options;
    ASSERT_EQ(jomvektool_parse_args(static_cast<int>(sizeof args / sizeof args[0]), args, &options, &error),
              kJomvekToolRun)
        << error;
    CTiqToolOutput out;
    EXPECT_EQ(CJomvekToolReport(api, options, out).run(), 1);
    EXPECT_NE(out.text().find(row.answered), std::string::npos) << out.text();
    EXPECT_NE(out.text().find(row.closed), std::string::npos) << out.text();
    jomvektool_unbind(&api);
}

// faketiq cannot read the printer behind the port (no option refresh), so
// the wizard follows; without a management library the selection shows its
// internal error.
INSTANTIATE_TEST_SUITE_P(
    Closed, JomvekToolWizard,
    ::testing::Values(Row{"Wizard", "faketiq.dll", "answered kVekCancelled (4)",
                          "the printer search wizard appeared: cancelled (--cancel-wizard)"},
                      Row{"MessageBox", "no-such-library.dll", "answered kVekInternalError (1)",
                          "message box answered with OK (--cancel-wizard): An internal error has occurred."}),
    [](const ::testing::TestParamInfo<Row> &param) { return std::string(param.param.name); });

TEST(JomvekToolArgs, WizardOptions)
{
    struct {
        const char *flag;
        bool cancel;
    } rows[] = {{"--cancel-wizard", true}, {"--show-wizard", false}};
    for (const auto &row : rows) {
        const char *args[] = {"jomvektool", row.flag, "--mode", "2"};
        JomvekToolOptions options;
        std::string error;
        ASSERT_EQ(jomvektool_parse_args(4, args, &options, &error), kJomvekToolRun) << row.flag << ": " << error;
        EXPECT_EQ(options.cancelWizard, row.cancel) << row.flag;
        EXPECT_EQ(options.mode, 2) << row.flag;
    }
    // Nobody sees the stand-ins' windows: there the tool cancels by default.
#if defined(_WIN32)
    EXPECT_FALSE(JomvekToolOptions().cancelWizard);
#else
    EXPECT_TRUE(JomvekToolOptions().cancelWizard);
#endif
}

}  // namespace

// The logging statics: made before any static initialiser can log, and torn
// down as unloading the module does, after which every log call is safe and
// writes nothing.  The tear-down test ends logging for this program, so it
// comes last; the program holds nothing else.
#include <gtest/gtest.h>

#include <string>

#include "LurLog.h"
#include "LurLogInternal.h"
#include "log_test_util.h"
#include "static_init_log.h"

namespace {

TEST(LogStaticsTest, StaticInitialiserOfAnotherUnitLogsAndItsSettingsStay)
{
    ASSERT_NE(g_early_logger, nullptr);
    EXPECT_EQ(g_early_status, kLurOk);
    ASSERT_EQ(g_early_output.lines.size(), 2u);
    EXPECT_EQ(g_early_output.lines[0],
              lur_test_bare_header("snmp            ", "Error, ") + "from a static initialiser");
    EXPECT_EQ(g_early_output.lines[1],
              lur_test_bare_header("snmp            ", "Error, ") + "through lur_log_print");

    // Nothing built later replaced the manager, the logger or the holder.
    EXPECT_EQ(lur_snmp_log().get(), g_early_logger);
    EXPECT_EQ(lur_get_logger("snmp"), g_early_logger);
    EXPECT_EQ(g_early_logger->get_mask(), kError);
    lur_log_print("snmp", kError, "now");
    EXPECT_EQ(g_early_output.lines.size(), 3u);
}

CLurLoggerRef g_late_holder("late");

TEST(LogStaticsTest, ZLoggingAfterTearDownIsSafeAndWritesNothing)
{
    CRecordingOutput out("o");
    ILurLogger *all = lur_get_logger("All");
    all->add_output(&out);
    all->set_mask(kAll);
    all->set_flags(0);
    ILurLogger *socket = lur_socket_log().get();
    g_late_holder.get();
    ILurLogOutput *file = lur_get_log_manager()->get_output("file", "unload-file");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(lur_log_print("before", kError, "x"), kLurOk);
    ASSERT_EQ(out.lines.size(), 1u);
    size_t early_lines = g_early_output.lines.size();

    lur_log_statics_close();
    lur_log_statics_close();   // once only

    // The sanitizer build reports any use of a destroyed logger or holder.
    ILurLogger *after = lur_socket_log().get();
    EXPECT_NE(after, socket);
    EXPECT_STREQ(after->get_name(), "null_session");
    EXPECT_EQ(after->print(kError, "gone"), kLurOk);
    EXPECT_STREQ(lur_snmp_log().get()->get_name(), "null_session");
    EXPECT_STREQ(g_late_holder.get()->get_name(), "null_session");
    EXPECT_EQ(lur_log_print("snmp", kError, "gone"), kLurOk);
    EXPECT_EQ(lur_log_print(nullptr, kError, "gone"), kLurOk);
    { CLurTraceScope trace(lur_snmp_log(), "After::unload"); }
    {
        CLurLoggerRef made_after("made-after");
        EXPECT_STREQ(made_after.get()->get_name(), "null_session");
    }

    ILurLogManager *manager = lur_get_log_manager();
    ASSERT_NE(manager, nullptr);
    ELurStatus err = kLurOk;
    EXPECT_STREQ(manager->get_logger("any", &err)->get_name(), "null_session");
    EXPECT_EQ(err, kLurNotAvailable);
    EXPECT_EQ(manager->find_logger_group("All"), nullptr);
    ILurLogOutput *output = manager->get_output("stdout", "late");
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->write("x"), kLurOk);
    manager->reset();

    EXPECT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(g_early_output.lines.size(), early_lines);
}

}  // namespace

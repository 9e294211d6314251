// The process-wide log manager, its outputs and factories, and the C
// functions in front of it.  Every test starts and ends with a reset.
#include <gtest/gtest.h>

#include <string>

#include "CLurNullLogOutputs.h"
#include "LurLog.h"
#include "log_test_util.h"

namespace {

// Tests the one manager of the process and the C functions that reach its loggers by name. It
// makes a logger or output when a name is first asked for and returns the same object from then
// on. New loggers become children of the logger "All", which passes its mask down to them and
// lends them its outputs. Bad arguments often get a shared null object instead of a null pointer,
// so several tests check the status and the object separately. What a test enters would be seen by
// the next one, hence the resets.
class LogManagerTest : public ::testing::Test {
protected:
    void SetUp() override { manager->reset(); }
    void TearDown() override { manager->reset(); }
    ILurLogManager *manager = lur_get_log_manager();
};

TEST_F(LogManagerTest, ManagerIsOneObject)
{
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(lur_get_log_manager(), manager);
}

TEST_F(LogManagerTest, SameNameGivesTheSameLogger)
{
    // Starts as a failure, so a call that forgets to set the status is noticed.
    ELurStatus err = kLurFailed;
    ILurLogger *a = manager->get_logger("TIQ", &err);
    EXPECT_EQ(err, kLurOk);
    ILurLogger *b = manager->get_logger("TIQ", &err);
    EXPECT_EQ(a, b);
    EXPECT_STREQ(a->get_name(), "TIQ");
    EXPECT_NE(manager->get_logger("tiq"), a);   // names compare exactly
    EXPECT_EQ(lur_get_logger("TIQ"), a);
}

TEST_F(LogManagerTest, NullNameGivesTheNullLogger)
{
    ELurStatus err = kLurOk;
    ILurLogger *logger = manager->get_logger(nullptr, &err);
    EXPECT_EQ(err, kLurBadArgument);
    ASSERT_NE(logger, nullptr);
    EXPECT_STREQ(logger->get_name(), "null_session");
    // The null logger takes a print and reports success, so a caller that ignored the error can go
    // on using it.
    EXPECT_EQ(logger->print(kError, "x"), kLurOk);
}

TEST_F(LogManagerTest, NewLoggerHasTheDefaultsAndFollowsAll)
{
    ILurLogger *early = manager->get_logger("early");
    EXPECT_EQ(early->get_mask(), 0u);
    EXPECT_EQ(early->get_indent(), 0u);
    EXPECT_EQ(early->get_flags(), 7u);
    EXPECT_EQ(early->get_radix(), 10u);

    // A mask set on All reaches the loggers that exist now, and a logger made afterwards starts
    // with it too.
    manager->get_logger("All")->set_mask(kAll);
    EXPECT_EQ(early->get_mask(), 31u);
    EXPECT_EQ(manager->get_logger("late")->get_mask(), 31u);
}

TEST_F(LogManagerTest, AllWritesNothingItself)
{
    ILurLogger *all = manager->get_logger("All");
    CRecordingOutput out("o");
    all->add_output(&out);
    all->set_mask(kAll);
    // The mask allows the level and an output is attached, yet All refuses. The answer is a status
    // of its own, not the kLurOk that a masked line gets.
    EXPECT_EQ(all->print(kError, "x"), kLurNotAvailable);
    EXPECT_EQ(lur_log_print("All", kError, "x"), kLurNotAvailable);
    EXPECT_TRUE(out.lines.empty());
    // Its children write to its outputs.
    EXPECT_EQ(lur_log_print("child", kError, "c"), kLurOk);
    // The child was made by the print itself. It took over All's mask and found its way to the
    // output attached to All before the child existed.
    EXPECT_EQ(out.lines.size(), 1u);
}

struct GroupCase {
    const char *name;
    bool group;
    ELurStatus err;
};

class FindLoggerGroupTest : public LogManagerTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(FindLoggerGroupTest, OnlyAllIsAGroup)
{
    manager->get_logger("plain");
    const GroupCase &c = GetParam();
    // Both entry points must answer alike. The second pass also shows that the first did not make
    // the unknown logger, since the status would then be kLurFailed.
    for (int entry = 0; entry < 2; ++entry) {
        ELurStatus err = kLurOk;
        ILurLoggerGroup *group = entry == 0 ? manager->find_logger_group(c.name, &err)
                                            : manager->find_logger_group_alt(c.name, &err);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(group != nullptr, c.group);
    }
}

// kLurFailed means that the logger exists but is no group, kLurNotAvailable that there is no such
// logger. A null name gives an error together with a usable group, so the pointer alone does not
// show success.
INSTANTIATE_TEST_SUITE_P(Names, FindLoggerGroupTest,
                         ::testing::Values(GroupCase{"All", true, kLurOk},
                                           GroupCase{"plain", false, kLurFailed},
                                           GroupCase{"unknown", false, kLurNotAvailable},
                                           // the null logger's group part
                                           GroupCase{nullptr, true, kLurBadArgument}));

TEST_F(LogManagerTest, FoundGroupIsAllsGroup)
{
    ILurLoggerGroup *group = manager->find_logger_group("All");
    ASSERT_NE(group, nullptr);
    ILurLogger *logger = manager->get_logger("grouped");
    // Already a child (every logger joins All): a second add changes nothing.
    EXPECT_EQ(group->add_child(logger), kLurOk);
    EXPECT_EQ(group->remove_child(logger), logger);
    manager->get_logger("All")->set_mask(kInfo);
    // The mask was set after the removal, so it no longer reaches the former child, which keeps
    // its 0.
    EXPECT_EQ(logger->get_mask(), 0u);
}

TEST_F(LogManagerTest, CreateLoggerAttachesTheGivenOutputOnlyWhenItMakesTheLogger)
{
    CRecordingOutput out("o");
    CRecordingOutput ignored("ignored");
    ILurLogger *logger = manager->create_logger("made", &out);
    // The logger exists by now, so the second output is left out without any error.
    EXPECT_EQ(manager->create_logger("made", &ignored), logger);
    logger->set_mask(kError);
    logger->print(kError, "x");
    EXPECT_EQ(out.lines.size(), 1u);
    EXPECT_TRUE(ignored.lines.empty());
}

TEST_F(LogManagerTest, GetOutputMakesOneOutputPerName)
{
    ILurLogOutput *out = manager->get_output("stdout", "console");
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out->get_type(), "stdout");
    EXPECT_STREQ(out->get_name(), "console");
    EXPECT_EQ(manager->get_output("stdout", "console"), out);

    ELurStatus err = kLurFailed;
    // The lookup needs no type, because a name is unique across all output types.
    EXPECT_EQ(manager->find_output("console", &err), out);
    EXPECT_EQ(err, kLurOk);
}

TEST_F(LogManagerTest, NameTakenByAnotherTypeGivesThatTypesNullOutput)
{
    ILurLogOutput *console = manager->get_output("stdout", "shared-name");
    // The answer is neither the console nor a null pointer but the null output of the type asked
    // for, and the first owner keeps the name.
    EXPECT_EQ(manager->get_output("file", "shared-name"), lur_null_file_output());
    EXPECT_EQ(manager->find_output("shared-name"), console);
    EXPECT_STREQ(console->get_type(), "stdout");
}

struct NullOutputCase {
    const char *type;
    const char *name;
    const char *answer_type;   // null: no output at all
};

class GetOutputNullTest : public LogManagerTest,
                          public ::testing::WithParamInterface<NullOutputCase> {};

TEST_P(GetOutputNullTest, AnswersTheSharedNullOutputs)
{
    const NullOutputCase &c = GetParam();
    ILurLogOutput *out = manager->get_output(c.type, c.name);
    // An unknown type gives a null pointer even when the name is null too, so this is the one
    // answer a caller has to test for.
    if (c.answer_type == nullptr) {
        EXPECT_EQ(out, nullptr);
        return;
    }
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out->get_type(), c.answer_type);
    // Nothing was entered.
    EXPECT_EQ(manager->find_output(out->get_name()), lur_null_standard_output());
}

// A null type falls back to the standard null output whatever the name is. With a known type and a
// null name, the type decides which null output is answered.
INSTANTIATE_TEST_SUITE_P(Args, GetOutputNullTest,
                         ::testing::Values(NullOutputCase{"stdout", nullptr, "null_standard"},
                                           NullOutputCase{nullptr, "n", "null_standard"},
                                           NullOutputCase{nullptr, nullptr, "null_standard"},
                                           NullOutputCase{"file", nullptr, "null_file"},
                                           NullOutputCase{"nosuchtype", "n", nullptr},
                                           NullOutputCase{"nosuchtype", nullptr, nullptr}));

TEST_F(LogManagerTest, FindOutputFallsBackToTheNullStandardOutput)
{
    ELurStatus err = kLurOk;
    EXPECT_EQ(manager->find_output(nullptr, &err), lur_null_standard_output());
    EXPECT_EQ(err, kLurBadArgument);
    err = kLurFailed;
    EXPECT_EQ(manager->find_output("absent", &err), lur_null_standard_output());
    // An absent name still answers kLurOk. Only comparing the result with the null standard output
    // tells that nothing was found.
    EXPECT_EQ(err, kLurOk);
}

// A factory of a type of its own, and one that tries to take over "stdout".
class CTestFactory final : public ILurLogOutputFactory {
public:
    explicit CTestFactory(const char *type) : m_type(type) {}
    // A null name asks for the type's null output and is answered with a shared object; any other
    // name gets a new output, which the test has to free. Both kinds of call are counted.
    ILurLogOutput *create_output(const char *name, ILurPropertySet *) override
    {
        ++made;
        if (name == nullptr)
            return lur_null_standard_output();
        return new CRecordingOutput(name);
    }
    const char *get_type() override { return m_type; }
    int made = 0;

private:
    // Borrowed, not copied, so the text must live as long as the factory. The factories here are
    // given string literals.
    const char *m_type;
};

// Registered factories stay with the manager for the life of the process.
CTestFactory g_memory_factory("memory");
// Claims a type that the manager already serves, to show who is asked first.
CTestFactory g_rival_factory("stdout");

TEST_F(LogManagerTest, RegisteredFactoryMakesItsTypeButBuiltInsWin)
{
    EXPECT_EQ(manager->register_output_factory(&g_memory_factory), kLurOk);
    EXPECT_EQ(manager->register_output_factory(&g_rival_factory), kLurOk);
    // The factories are globals whose counts are not reset, so the checks below compare with a
    // starting value instead of assuming zero.
    int made = g_memory_factory.made;
    ILurLogOutput *out = manager->get_output("memory", "m1");
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out->get_type(), "memory");
    EXPECT_STREQ(out->get_name(), "m1");
    // The second request finds the entered output, so it must not add to the count checked next.
    EXPECT_EQ(manager->get_output("memory", "m1"), out);
    EXPECT_EQ(g_memory_factory.made, made + 2);   // the null answer and the output

    int rival_made = g_rival_factory.made;
    ILurLogOutput *console = manager->get_output("stdout", "c1");
    // Registration answered kLurOk, yet the rival is not asked even once, not even for its null
    // output.
    EXPECT_EQ(g_rival_factory.made, rival_made);
    EXPECT_STREQ(console->get_type(), "stdout");

    ILurLogger *logger = lur_get_logger("m");
    logger->add_output(out);
    logger->set_mask(kError);
    logger->print(kError, "to memory");
    EXPECT_EQ(static_cast<CRecordingOutput *>(out)->lines.size(), 1u);
    // The manager and the logger still hold the output, so the reset has to come before the
    // delete.
    manager->reset();   // its destroy is a no-op: the test frees it
    delete static_cast<CRecordingOutput *>(out);
}

TEST_F(LogManagerTest, FileOutputWithoutPathFailsUntilItGetsOne)
{
    ILurLogOutput *out = manager->get_output("file", "nopath");
    // Making the output succeeds without a path; the failure comes only with a write.
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out->get_type(), "file");
    EXPECT_EQ(out->write("line"), kLurNoSystemLibrary);
    ILurLogger *logger = manager->create_logger("filelog", out);
    logger->set_mask(kError);
    // The output's status travels up unchanged through the logger, and through the C function
    // below.
    EXPECT_EQ(logger->print(kError, "x"), kLurNoSystemLibrary);
    EXPECT_EQ(lur_log_print("filelog", kError, "x"), kLurNoSystemLibrary);
}

TEST_F(LogManagerTest, LogPrintWritesOnlyWhenTheMaskAllows)
{
    CRecordingOutput out("o");
    manager->create_logger("TIQ", &out);
    // The mask of a new logger is 0. A line it rejects is not a failure, so the status is kLurOk
    // although nothing is written.
    EXPECT_EQ(lur_log_print("TIQ", kError, "lur_create_get_data()"), kLurOk);
    EXPECT_TRUE(out.lines.empty());

    lur_set_log_level("TIQ", kError);
    EXPECT_EQ(lur_set_log_format("TIQ", 0), kLurOk);
    EXPECT_EQ(lur_log_print("TIQ", kError, "step %s failed", "init"), kLurOk);
    EXPECT_EQ(lur_log_print("TIQ", kWarn, "not this"), kLurOk);
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0], lur_test_bare_header("TIQ             ", "Error, ") + "step init failed");
    // A null name leads to the null logger, which accepts the line and drops it.
    EXPECT_EQ(lur_log_print(nullptr, kError, "null name"), kLurOk);
}

TEST_F(LogManagerTest, SmallCFunctions)
{
    EXPECT_EQ(lur_log_reserved("r", kError, 1), kLurNotAvailable);
    EXPECT_EQ(lur_log_reserved("All", kError, 1), kLurNotAvailable);
    EXPECT_EQ(lur_log_reserved(nullptr, kError, 1), kLurOk);   // the null logger
    EXPECT_EQ(lur_log_noop(), kLurOk);
    // No logger of this name exists yet: setting a level makes it, and the lookup below finds it
    // with the mask in place.
    lur_set_log_level("lvl", kWarn);
    EXPECT_EQ(lur_get_logger("lvl")->get_mask(), kWarn);
}

TEST_F(LogManagerTest, ResetDestroysOutputsAndLoggersAndRestoresAll)
{
    ILurLogger *all = manager->get_logger("All");
    all->set_mask(kAll);
    all->add_output(manager->get_output("stdout", "gone"));
    manager->get_logger("old");
    manager->reset();

    // All is the one logger that survives a reset as the same object, so pointers to it stay
    // valid; its mask goes back to 0.
    EXPECT_EQ(manager->get_logger("All"), all);
    EXPECT_EQ(all->get_mask(), 0u);
    EXPECT_EQ(manager->find_output("gone"), lur_null_standard_output());
    ILurLogger *fresh = manager->get_logger("old");
    // All had its mask at kAll before the reset. A 0 here shows that neither the old logger nor
    // the old mask was carried over.
    EXPECT_EQ(fresh->get_mask(), 0u);
    // The new logger is a child of All again.
    all->set_mask(kInfo);
    EXPECT_EQ(fresh->get_mask(), kInfo);
}

}  // namespace

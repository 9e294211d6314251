// Loggers, the group that hands settings to its children, the null logger,
// and the interface queries of all of them.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <string>

#include "CLurFileLogOutput.h"
#include "CLurLoggerGroup.h"
#include "CLurNullLogOutputs.h"
#include "CLurNullLogger.h"
#include "CLurStdoutLogOutput.h"
#include "log_test_util.h"

namespace {

// Counts through the list that get_outputs makes, which the caller has to destroy; destroying it
// leaves the outputs themselves alone. A null list is recorded as a failure and counted as 0, so
// the calling test goes on instead of crashing on the next line.
size_t output_count(CLurLogger &logger)
{
    ILurLogOutputList *list = logger.get_outputs();
    EXPECT_NE(list, nullptr);
    if (list == nullptr)
        return 0;
    // The count has to be taken first, because the list is gone after destroy.
    size_t n = list->count();
    list->destroy();
    return n;
}

// Pins the state that reset must also restore. Mask 0 lets no message through, so a new logger
// stays silent until set_mask is called, and flags 7 has the three lowest bits set.
TEST(LoggerTest, StartsWithTheDefaults)
{
    CLurLogger logger("fresh");
    EXPECT_STREQ(logger.get_name(), "fresh");
    EXPECT_EQ(logger.get_mask(), 0u);
    EXPECT_EQ(logger.get_indent(), 0u);
    EXPECT_EQ(logger.get_flags(), 7u);
    EXPECT_EQ(logger.get_radix(), 10u);
    EXPECT_EQ(output_count(logger), 0u);
    EXPECT_EQ(logger.reserved_word(kError, 5), kLurNotAvailable);
}

// A refused radix must leave the stored one in place. The getter is asked after each bad value, so
// a logger that stored first and checked later would fail on the first round.
TEST(LoggerTest, RadixOtherThanTenOrSixteenIsRefusedAndNotStored)
{
    CLurLogger logger("radix");
    for (uint32_t bad : {0u, 2u, 8u, 17u}) {
        EXPECT_EQ(logger.set_radix(bad), kLurBadArgument) << bad;
        EXPECT_EQ(logger.get_radix(), 10u);
    }
    EXPECT_EQ(logger.set_radix(16), kLurOk);
    EXPECT_EQ(logger.get_radix(), 16u);
}

// An output is identified by its name, not by its address. Here a_again is a different object that
// shares the name "a", so it is dropped just as a second add of the same object is.
TEST(LoggerTest, OutputsAreAttachedOncePerName)
{
    CLurLogger logger("outs");
    CRecordingOutput a("a");
    CRecordingOutput a_again("a");
    CRecordingOutput b("b");
    EXPECT_EQ(logger.add_output(nullptr), kLurBadArgument);
    EXPECT_EQ(logger.add_output(&a), kLurOk);
    EXPECT_EQ(logger.add_output(&a), kLurOk);
    // The answer is kLurOk although nothing is attached; a caller can't tell from the status that
    // its output was left out.
    EXPECT_EQ(logger.add_output(&a_again), kLurOk);
    EXPECT_EQ(logger.add_output(&b), kLurOk);

    // Walks the list in the order of attachment. Stepping past the last entry makes get_at return
    // null, which is how a walk ends, and the iterator is given back before the list it belongs to
    // is destroyed.
    ILurLogOutputList *list = logger.get_outputs();
    ASSERT_NE(list, nullptr);
    ILurListIterator *it = list->create_iterator();
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(list->get_at(it), &a);
    list->advance(it);
    EXPECT_EQ(list->get_at(it), &b);
    list->advance(it);
    EXPECT_EQ(list->get_at(it), nullptr);
    list->release_iterator(it);
    list->destroy();   // the outputs stay

    // Needed before printing, since the mask of a new logger is 0. One message must then give one
    // line in a and one in b, although three adds used the name "a".
    logger.set_mask(kError);
    logger.print(kError, "once");
    EXPECT_EQ(a.lines.size(), 1u);
    EXPECT_EQ(a_again.lines.size(), 0u);
    EXPECT_EQ(b.lines.size(), 1u);
}

// Each setting is first moved away from its default, so that a reset which forgot one of them
// would show up in the getters below.
TEST(LoggerTest, ResetDetachesOutputsAndRestoresDefaults)
{
    CLurLogger logger("r");
    CRecordingOutput out("o");
    logger.add_output(&out);
    logger.set_mask(kAll);
    logger.set_indent(3);
    logger.set_flags(0);
    logger.set_radix(16);
    static_cast<ILurLoggerControl &>(logger).reset();
    EXPECT_EQ(logger.get_mask(), 0u);
    EXPECT_EQ(logger.get_indent(), 0u);
    EXPECT_EQ(logger.get_flags(), 7u);
    EXPECT_EQ(logger.get_radix(), 10u);
    EXPECT_EQ(output_count(logger), 0u);
    // Mask and flags are set again because reset put the mask back to 0, and with that mask the
    // recorder would stay empty even if it were still attached.
    logger.set_mask(kAll);
    logger.set_flags(0);
    logger.print(kError, "x");
    EXPECT_TRUE(out.lines.empty());
    // The indent text went with the level.
    CRecordingOutput again("again");
    logger.add_output(&again);
    logger.print(kError, "x");
    ASSERT_EQ(again.lines.size(), 1u);
    // With flags 0 the line has a fixed width: three blank columns with separators take
    // 23+2+8+2+8+2 = 45, the padded name and its separator 16+2, "Error, " 7 and the text 1, which
    // makes 71. Indent text left over from level 3 would make it longer.
    EXPECT_EQ(again.lines[0].size(), 71u);
}

// A group on the stack with two children.
class LoggerGroupTest : public ::testing::Test {
protected:
    // Both children join while the group still has its default settings and no outputs, so what a
    // test sees in them later comes from its own calls on the group. ASSERT stops the test if the
    // fixture can't be built.
    void SetUp() override
    {
        ASSERT_EQ(group.add_child(&first), kLurOk);
        ASSERT_EQ(group.add_child(&second), kLurOk);
    }
    // The group is declared first and so destroyed last: when its destructor runs, first and
    // second no longer exist.
    CLurLoggerGroup group{"All"};
    CLurLogger first{"first"};
    CLurLogger second{"second"};
};

// The children are read back directly, not through the group, so the test fails if the group only
// stores a value. The expected 3 is kWarn | kError, and 1 is kFormatTime.
TEST_F(LoggerGroupTest, SettersReachEveryChild)
{
    group.set_mask(kWarn | kError);
    group.set_indent(2);
    EXPECT_EQ(group.set_flags(kFormatTime), kLurOk);
    EXPECT_EQ(group.set_radix(16), kLurOk);
    for (CLurLogger *child : {&first, &second}) {
        EXPECT_EQ(child->get_mask(), 3u);
        EXPECT_EQ(child->get_indent(), 2u);
        EXPECT_EQ(child->get_flags(), 1u);
        EXPECT_EQ(child->get_radix(), 16u);
    }
}

// The group doesn't check the radix and doesn't pass on the refusal of its children. After
// set_radix(8) it answers kLurOk and holds 8 while both children still hold 10, so the group's
// getter is no proof of what a child uses.
TEST_F(LoggerGroupTest, GroupStoresAnyRadixWhileChildrenKeepTheirOwnRule)
{
    EXPECT_EQ(group.set_radix(8), kLurOk);
    EXPECT_EQ(group.get_radix(), 8u);
    EXPECT_EQ(first.get_radix(), 10u);
    EXPECT_EQ(second.get_radix(), 10u);
}

// A group only distributes outputs and settings. Lines come from the children, and the rule of one
// output per name holds when outputs arrive through the group too.
TEST_F(LoggerGroupTest, OutputsReachChildrenOnceAndTheGroupWritesNothing)
{
    CRecordingOutput out("shared");
    CRecordingOutput same_name("shared");
    EXPECT_EQ(group.add_output(nullptr), kLurBadArgument);
    EXPECT_EQ(group.add_output(&out), kLurOk);
    EXPECT_EQ(group.add_output(&same_name), kLurOk);
    group.set_mask(kAll);
    group.set_flags(0);

    // The mask is already kAll here, so the refusal comes from the group itself and not from
    // filtering by level.
    EXPECT_EQ(group.print(kError, "g"), kLurNotAvailable);
    EXPECT_EQ(lur_test_vprint(&group, kError, "g"), kLurNotAvailable);
    EXPECT_EQ(group.reserved_word(kError, 1), kLurNotAvailable);
    EXPECT_TRUE(out.lines.empty());

    first.print(kError, "one");
    second.print(kError, "two");
    ASSERT_EQ(out.lines.size(), 2u);
    // The first 45 characters are the three blank columns with their separators, as in the sum
    // 23+2+8+2+8+2. The rest starts at the logger name, padded to 16, which shows which child
    // wrote the line.
    EXPECT_EQ(out.lines[0].substr(45), "first           , Error, one");
    EXPECT_EQ(out.lines[1].substr(45), "second          , Error, two");
    EXPECT_TRUE(same_name.lines.empty());
}

// add_child hands over the settings and outputs the group holds at that moment, so a child that
// joins late ends up like one that was there when the setters ran.
TEST_F(LoggerGroupTest, NewChildTakesTheGroupsSettingsAndOutputs)
{
    CRecordingOutput out("o");
    group.add_output(&out);
    group.set_mask(kDebug);
    group.set_flags(0);
    group.set_radix(16);
    group.set_indent(1);

    CLurLogger late("late");
    EXPECT_EQ(group.add_child(&late), kLurOk);
    EXPECT_EQ(late.get_mask(), kDebug);
    EXPECT_EQ(late.get_flags(), 0u);
    EXPECT_EQ(late.get_radix(), 16u);
    EXPECT_EQ(late.get_indent(), 1u);
    late.print(kDebug, "hi");
    ASSERT_EQ(out.lines.size(), 1u);
    // Indent level 1 shows as four extra spaces: "Debug, " ends with one space, and five stand
    // before "hi".
    EXPECT_EQ(out.lines[0].substr(45), "late            , Debug,     hi");
    // The group belongs to the fixture and outlives this local logger, so the child is taken out
    // before it goes out of scope. A successful removal returns the pointer that was passed in.
    EXPECT_EQ(group.remove_child(&late), &late);
}

// Adding a present child succeeds without a second entry, which the two removals show: the first
// returns the child, the second null. A logger that was never added also gives null.
TEST_F(LoggerGroupTest, ChildrenAreAddedOnceAndRemovedInOrder)
{
    EXPECT_EQ(group.add_child(nullptr), kLurBadArgument);
    EXPECT_EQ(group.add_child(&first), kLurOk);   // already there
    EXPECT_EQ(group.remove_child(&first), &first);
    EXPECT_EQ(group.remove_child(&first), nullptr);
    group.set_mask(kInfo);
    // A removed child no longer follows the group: the mask set just above reaches second, while
    // first keeps its 0.
    EXPECT_EQ(first.get_mask(), 0u);
    EXPECT_EQ(second.get_mask(), kInfo);
    CLurLogger stranger("stranger");
    EXPECT_EQ(group.remove_child(&stranger), nullptr);
}

TEST_F(LoggerGroupTest, GroupIsNeverItsOwnChild)
{
    EXPECT_EQ(group.add_child(&group), kLurBadArgument);
    group.set_mask(kAll);   // would recurse without end had it been added
    EXPECT_EQ(group.get_mask(), kAll);
}

// A child that refuses every output.
class CRefusingLogger : public CLurLogger {
public:
    CRefusingLogger() : CLurLogger("refusing") {}
    // Overrides the virtual call that the group uses to hand an output to a child, so the failure
    // comes up inside the group's own add_child and add_output.
    ELurStatus add_output(ILurLogOutput *) override { return kLurNoMemory; }
};

// Covers both moments at which a child can refuse. If the group already has outputs, add_child
// fails and the child is not kept; if the child is already present, add_output returns the child's
// status.
TEST_F(LoggerGroupTest, ChildThatRefusesAnOutputIsNotAdded)
{
    CRecordingOutput out("o");
    group.add_output(&out);
    CRefusingLogger refusing;
    EXPECT_EQ(group.add_child(&refusing), kLurNoMemory);
    // Null shows that the failed add left no entry behind. This matters because an entry would
    // keep pointing to a logger the caller believes was rejected.
    EXPECT_EQ(group.remove_child(&refusing), nullptr);

    // An output added later reports the refusal of a present child.
    CLurLoggerGroup other("other");
    CRefusingLogger child;
    // This succeeds because the second group has no outputs yet, so there is nothing the child
    // could refuse until add_output is called below.
    ASSERT_EQ(other.add_child(&child), kLurOk);
    CRecordingOutput late("late");
    EXPECT_EQ(other.add_output(&late), kLurNoMemory);
}

// After reset the group still accepts settings but has no one to pass them to, so the masks of the
// former children stay at 0.
TEST_F(LoggerGroupTest, ResetEmptiesTheChildren)
{
    static_cast<ILurLoggerControl &>(group).reset();
    group.set_mask(kAll);
    EXPECT_EQ(first.get_mask(), 0u);
    EXPECT_EQ(second.get_mask(), 0u);
}

// Calls on the null logger report success, yet the getters keep answering fixed values: 0 for
// mask, indent and flags, and 10 for the radix. A caller can therefore use it like a real logger
// without checking for it.
TEST(NullLoggerTest, EveryOperationDoesNothing)
{
    CLurNullLogger null_logger;
    CRecordingOutput out("o");
    CLurLogger child("c");
    EXPECT_STREQ(null_logger.get_name(), "null_session");
    EXPECT_EQ(null_logger.add_output(&out), kLurOk);
    null_logger.set_mask(kAll);
    null_logger.set_indent(3);
    EXPECT_EQ(null_logger.set_flags(7), kLurOk);
    EXPECT_EQ(null_logger.set_radix(16), kLurOk);
    EXPECT_EQ(null_logger.get_mask(), 0u);
    EXPECT_EQ(null_logger.get_indent(), 0u);
    EXPECT_EQ(null_logger.get_flags(), 0u);
    EXPECT_EQ(null_logger.get_radix(), 10u);
    EXPECT_EQ(null_logger.reserved_word(kError, 1), kLurOk);
    EXPECT_EQ(null_logger.print(kError, "x"), kLurOk);
    // A null format is accepted here, so the null logger can't be passing it on to a formatting
    // function.
    EXPECT_EQ(lur_test_vprint(&null_logger, kError, nullptr), kLurOk);
    // The add is answered with kLurOk but not remembered: removal finds nothing, and the mask set
    // afterwards doesn't reach the child.
    EXPECT_EQ(null_logger.add_child(&child), kLurOk);
    EXPECT_EQ(null_logger.remove_child(&child), nullptr);
    null_logger.set_mask(kAll);
    EXPECT_EQ(child.get_mask(), 0u);
    EXPECT_TRUE(out.lines.empty());
    null_logger.destroy();   // a no-op: the object is still on the stack
    EXPECT_STREQ(null_logger.get_name(), "null_session");
}

// ---- interface queries --------------------------------------------------

struct QueryCase {
    // Becomes the suffix of the test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *label;
    // Called inside the test body, so the table holds function pointers and the object is fetched
    // only when its case runs.
    ILurObject *(*make)();          // a static object
    const char *iid;
    bool found;
};

// Shared by the query cases. The tests only ask these objects for interfaces and never change a
// setting, so the order of the cases doesn't matter.
CLurLogger g_logger("q");
CLurLoggerGroup g_group("g");
CLurNullLogger g_null;
CLurStdoutLogOutput g_stdout("s");
CLurFileLogOutput g_file("f");

// The cast picks the ILurLogger base first, and the result then converts to the ILurObject
// belonging to that base. The group and the null logger take the same route.
ILurObject *logger_obj() { return static_cast<ILurLogger *>(&g_logger); }
ILurObject *group_obj() { return static_cast<ILurLogger *>(&g_group); }
ILurObject *null_obj() { return static_cast<ILurLogger *>(&g_null); }
ILurObject *stdout_obj() { return &g_stdout; }
ILurObject *file_obj() { return &g_file; }
ILurObject *null_std_obj() { return lur_null_standard_output(); }
ILurObject *null_file_obj() { return lur_null_file_output(); }

class InterfaceQueryTest : public ::testing::TestWithParam<QueryCase> {};

// Runs once for each row of the table below. Both query calls must agree on the status and on the
// pointer they hand out.
TEST_P(InterfaceQueryTest, AnswersExactlyItsOwnIds)
{
    const QueryCase &c = GetParam();
    ILurObject *object = c.make();
    // Starts as a non-null dummy, so a null found after a refused query was really written by the
    // query. A variable that began as null would hide a missing write.
    void *out = reinterpret_cast<void *>(1);
    EXPECT_EQ(object->query_interface(c.iid, &out), c.found ? kLurOk : kLurNoInterface);
    if (c.found)
        EXPECT_NE(out, nullptr);
    else
        EXPECT_EQ(out, nullptr);
    void *again = reinterpret_cast<void *>(1);
    EXPECT_EQ(object->query_interface_alt(c.iid, &again), c.found ? kLurOk : kLurNoInterface);
    EXPECT_EQ(again, out);
}

// The rows that expect false matter as much as the others: a plain logger is not a group, and the
// null logger answers the group interface but neither the control interface nor the group's class
// id. The literal ids near the end check that an upper-case spelling and a trailing extra
// character are refused.
INSTANTIATE_TEST_SUITE_P(
    Ids, InterfaceQueryTest,
    ::testing::Values(QueryCase{"logger_root", logger_obj, kLurIidObject, true},
                      QueryCase{"logger_logger", logger_obj, kLurIidLogger, true},
                      QueryCase{"logger_control", logger_obj, kLurIidLoggerControl, true},
                      QueryCase{"logger_group", logger_obj, kLurIidLoggerGroup, false},
                      QueryCase{"logger_output", logger_obj, kLurIidLogOutput, false},
                      QueryCase{"group_group", group_obj, kLurIidLoggerGroup, true},
                      QueryCase{"group_class", group_obj, kLurClsidLoggerGroup, true},
                      QueryCase{"group_logger", group_obj, kLurIidLogger, true},
                      QueryCase{"group_control", group_obj, kLurIidLoggerControl, true},
                      QueryCase{"null_group", null_obj, kLurIidLoggerGroup, true},
                      QueryCase{"null_logger", null_obj, kLurIidLogger, true},
                      QueryCase{"null_root", null_obj, kLurIidObject, true},
                      QueryCase{"null_control", null_obj, kLurIidLoggerControl, false},
                      QueryCase{"null_class", null_obj, kLurClsidLoggerGroup, false},
                      QueryCase{"stdout_output", stdout_obj, kLurIidLogOutput, true},
                      QueryCase{"stdout_root", stdout_obj, kLurIidObject, true},
                      QueryCase{"stdout_file", stdout_obj, kLurIidFileLogOutput, false},
                      QueryCase{"file_file", file_obj, kLurIidFileLogOutput, true},
                      QueryCase{"file_output", file_obj, kLurIidLogOutput, true},
                      QueryCase{"file_logger", file_obj, kLurIidLogger, false},
                      QueryCase{"nullstd_output", null_std_obj, kLurIidLogOutput, true},
                      QueryCase{"nullstd_file", null_std_obj, kLurIidFileLogOutput, false},
                      QueryCase{"nullfile_file", null_file_obj, kLurIidFileLogOutput, true},
                      QueryCase{"nullfile_root", null_file_obj, kLurIidObject, true},
                      QueryCase{"upper_case", logger_obj, "5B7C2E10-8D41-4F6A-9C3E-0A1B2C3D4E02", false},
                      QueryCase{"longer", logger_obj, "5b7c2e10-8d41-4f6a-9c3e-0a1b2c3d4e02x", false},
                      QueryCase{"empty", logger_obj, "", false}),
    [](const ::testing::TestParamInfo<QueryCase> &param_info) { return std::string(param_info.param.label); });

// The caller gets a void pointer and casts it straight back to the interface it asked for, with no
// adjustment. With several bases these addresses can differ, so the query has to return the
// address of exactly that base; returning the object's own address for each id would not do.
TEST(InterfaceQueryTest, QueryAnswersTheInterfaceAsked)
{
    CLurLoggerGroup group("g");
    void *out = nullptr;
    ASSERT_EQ(group.query_interface(kLurIidLoggerGroup, &out), kLurOk);
    EXPECT_EQ(out, static_cast<ILurLoggerGroup *>(&group));
    ASSERT_EQ(group.query_interface(kLurIidLoggerControl, &out), kLurOk);
    EXPECT_EQ(out, static_cast<ILurLoggerControl *>(&group));
    ASSERT_EQ(g_file.query_interface(kLurIidFileLogOutput, &out), kLurOk);
    EXPECT_EQ(out, static_cast<ILurFileLogOutput *>(&g_file));
}

TEST(InterfaceQueryTest, NullIdOrOutIsABadArgument)
{
    void *out = nullptr;
    for (ILurObject *object : {logger_obj(), group_obj(), null_obj(), stdout_obj(), file_obj(),
                               null_std_obj(), null_file_obj()}) {
        EXPECT_EQ(object->query_interface(nullptr, &out), kLurBadArgument);
        // Uses a proper id, so the null out pointer is the only reason for the refusal.
        EXPECT_EQ(object->query_interface(kLurIidObject, nullptr), kLurBadArgument);
        EXPECT_EQ(object->reserved(), kLurNotSupported);
    }
}

TEST(InterfaceQueryTest, ShortIdIsNotReadPastItsEnd)
{
    // A heap block of exactly the text's size: a 37-byte comparison would
    // read past it (the sanitizer build reports that).
    static const char kPrefix[] = "5b7c2e10";
    // The block has 9 bytes, 8 characters and the terminator. A comparison therefore has to stop
    // at the terminator, which is already a mismatch against a longer id.
    char *id = static_cast<char *>(malloc(sizeof kPrefix));
    ASSERT_NE(id, nullptr);
    memcpy(id, kPrefix, sizeof kPrefix);
    void *out = nullptr;
    EXPECT_EQ(g_logger.query_interface(id, &out), kLurNoInterface);
    EXPECT_EQ(g_file.query_interface(id, &out), kLurNoInterface);
    // Asks the comparison helper directly as well, apart from the objects' query methods.
    EXPECT_FALSE(lur_same_interface_id(id, kLurIidLogger));
    free(id);
}

}  // namespace

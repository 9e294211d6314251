// The named-logger holders and the trace scope.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "LurLog.h"
#include "log_test_util.h"

namespace {

// Tests holders, which find a logger by name in the process-wide manager and keep it, and the
// trace scope, which writes one line when a block is entered and one when it is left. A manager
// reset destroys the loggers and clears the holders, so the next get() fetches a new logger. The
// manager and the holders at namespace scope outlive a test, hence the reset on both sides of each
// one.
class HolderTest : public ::testing::Test {
protected:
    void SetUp() override { lur_get_log_manager()->reset(); }
    void TearDown() override { lur_get_log_manager()->reset(); }
};

TEST_F(HolderTest, LibraryHoldersFetchTheirNamedLoggers)
{
    EXPECT_STREQ(lur_socket_log().name(), "socket");
    EXPECT_STREQ(lur_snmp_log().name(), "snmp");
    ILurLogger *socket = lur_socket_log().get();
    EXPECT_STREQ(socket->get_name(), "socket");
    EXPECT_EQ(socket, lur_get_logger("socket"));
    EXPECT_EQ(lur_socket_log().get(), socket);
    EXPECT_EQ(lur_snmp_log().get(), lur_get_logger("snmp"));
}

TEST_F(HolderTest, ResetClearsHoldersSoTheyFetchALiveLogger)
{
    CLurLoggerRef holder("held");
    ILurLogger *before = holder.get();
    // The mask marks the old logger. A new one may be given the same address, so comparing
    // pointers would prove nothing, but its mask starts at 0.
    before->set_mask(kAll);
    lur_socket_log().get();
    lur_get_log_manager()->reset();

    // The sanitizer build reports any use of the destroyed logger.
    ILurLogger *after = holder.get();
    EXPECT_STREQ(after->get_name(), "held");
    EXPECT_EQ(after->get_mask(), 0u);
    EXPECT_EQ(after, lur_get_logger("held"));
    EXPECT_EQ(lur_socket_log().get(), lur_get_logger("socket"));
}

TEST_F(HolderTest, ManyThreadsFetchOneLogger)
{
    CLurLoggerRef holder("raced");
    const int kThreads = 8;
    std::vector<ILurLogger *> seen(kThreads, nullptr);
    std::atomic<int> ready(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ++ready;
            // The threads wait for each other so that their first get() calls overlap. The bound
            // on the loop keeps the test from hanging if some thread is slow to start.
            for (int spin = 0; spin < 100000 && ready.load() < kThreads; ++spin)
                std::this_thread::yield();
            // Each thread writes only its own element of a vector sized beforehand, so no lock is
            // needed; the joins below come before any reading.
            seen[t] = holder.get();
        });
    }
    for (std::thread &t : threads)
        t.join();
    for (ILurLogger *logger : seen)
        EXPECT_EQ(logger, seen[0]);
    EXPECT_EQ(seen[0], lur_get_logger("raced"));
}

// Traced functions on a holder of their own.
CLurLoggerRef g_traced("traced");

int traced(bool early)
{
    // The exit line is written when this object is destroyed, so it follows "inside" on the long
    // way out and comes directly after the enter line on the early return.
    CLurTraceScope trace(g_traced, "Traced::run");
    if (early)
        return 1;
    g_traced.get()->print(kTrace, "inside");
    return 2;
}

struct TraceCase {
    uint32_t mask;
    bool early;
    std::vector<std::string> messages;
};

class TraceScopeTest : public HolderTest, public ::testing::WithParamInterface<TraceCase> {};

TEST_P(TraceScopeTest, WritesOneEnterAndOneExitLinePerCall)
{
    const TraceCase &c = GetParam();
    CRecordingOutput out("o");
    ILurLogger *logger = g_traced.get();
    logger->add_output(&out);
    logger->set_mask(c.mask);
    // Without flags the time and id columns stay blank, which makes the header a fixed text.
    logger->set_flags(0);
    traced(c.early);

    ASSERT_EQ(out.lines.size(), c.messages.size());
    for (size_t i = 0; i < c.messages.size(); ++i)
        EXPECT_EQ(out.lines[i], lur_test_bare_header("traced          ", "Trace, ") + c.messages[i]);
}

// The last mask lacks the trace bit, so neither the scope nor the print inside it writes.
INSTANTIATE_TEST_SUITE_P(
    Calls, TraceScopeTest,
    ::testing::Values(TraceCase{kTrace, false, {"[Traced::run] enter.", "inside", "[Traced::run] exit."}},
                      TraceCase{kTrace, true, {"[Traced::run] enter.", "[Traced::run] exit."}},
                      TraceCase{kAll, true, {"[Traced::run] enter.", "[Traced::run] exit."}},
                      TraceCase{kError | kDebug, false, {}}));

TEST_F(HolderTest, ResetInsideATracedBlockLeavesItSafely)
{
    CRecordingOutput out("o");
    g_traced.get()->add_output(&out);
    g_traced.get()->set_mask(kTrace);
    {
        CLurTraceScope trace(g_traced, "Reset::inside");
        lur_get_log_manager()->reset();
    }   // the exit line goes to the new logger, which writes nothing
    // Only the enter line arrived. The scope outlived the logger it entered with, and the one it
    // finds on leaving has a mask of 0 and was never given this output.
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_NE(out.lines[0].find("[Reset::inside] enter."), std::string::npos);
}

TEST_F(HolderTest, TraceScopeTakesANullMethodName)
{
    CRecordingOutput out("o");
    g_traced.get()->add_output(&out);
    g_traced.get()->set_mask(kTrace);
    { CLurTraceScope trace(g_traced, nullptr); }
    // The scope stands in a block of its own so that its exit line is written before this count.
    ASSERT_EQ(out.lines.size(), 2u);
    EXPECT_NE(out.lines[0].find("[] enter."), std::string::npos);
}

}  // namespace

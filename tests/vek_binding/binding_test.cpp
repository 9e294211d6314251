// zelvek3's bindings through their public operations: the path rule, the
// answers of a missing library or entry point, the resolver's result map and
// lock, WaitForRunningThreads once per loaded binding, the per-thread last
// status.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "CAddResoDll.h"
#include "CIlvaneDll.h"
#include "LurTestEnvironment.h"
#include "VekModule.h"

namespace {

// Counts occurrences of the text, not whole lines: two hits on one line count as two. Each search
// starts one character past the previous hit, so overlapping hits count as well.
int count_lines(const std::string &text, const std::string &line)
{
    int count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

// The module folder is set up once for the suite, while each test gets its own port table and
// starts with an empty call log.
class BindingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The test program stands where zelvek3 would: its folder is the base
        // of names without a drive.
        ASSERT_TRUE(InitModule(GetModuleHandleA(nullptr)));
    }
    static void TearDownTestSuite() { TermModule(); }

    void SetUp() override
    {
        // TMPDIR comes first, then TEMP, then /tmp. The process id in the stem keeps test programs
        // that run at the same time off each other's files.
        const char *tmp = getenv("TMPDIR");
        std::string stem = std::string(tmp != nullptr ? tmp : (getenv("TEMP") ? getenv("TEMP") : "/tmp")) +
                           "/vek_binding_" + std::to_string(GetCurrentProcessId());
        table_ = stem + ".ports";
        log_ = stem + ".log";
        // Each line holds a port name, its address and the resolver's result code.
        // ResolverResultsAsTransports relies on these codes, so the two must change together.
        std::ofstream(table_) << "p0 192.0.2.10 0\np1 0000abcd:00000000c0de 1\np2 192.0.2.12 2\n"
                                 "p3 192.0.2.13 3\np7 192.0.2.17 7\n";
        // A leftover log would add its lines to the WaitForRunningThreads count.
        remove(log_.c_str());
        lur_test_set_environment("LUR_RESOLVER_PORTS", table_);
        lur_test_set_environment("LUR_RESOLVER_LOG", log_);
    }
    void TearDown() override
    {
        // Bindings local to a test body are already destroyed here, so what they log at their end
        // is written before the log goes.
        remove(table_.c_str());
        remove(log_.c_str());
    }

    std::string table_;
    std::string log_;
};

TEST_F(BindingTest, PathRule)
{
    // The rows put names right behind this text, so it must end with its separator. The limits
    // differ by one: a name with a drive may have 259 characters ("C:" and 257), a joined path
    // only 258. With a folder of 20 characters, a name of 238 is taken and one of 239 gives an
    // empty path.
    const std::string folder = g_szModuleFolder;
    ASSERT_FALSE(folder.empty());
    struct Row {
        std::string name;
        std::string path;
    } rows[] = {
        {"zeltrak5.dll", folder + "zeltrak5.dll"},
        {"C:\\drivers\\zeltrak5.dll", "C:\\drivers\\zeltrak5.dll"},
        {"C:" + std::string(257, 'a'), "C:" + std::string(257, 'a')},
        {"C:" + std::string(258, 'a'), ""},
        {std::string(258 - folder.size(), 'b'), folder + std::string(258 - folder.size(), 'b')},
        {std::string(259 - folder.size(), 'b'), ""},
    };
    for (const Row &row : rows) {
        CDllLoader loader(row.name.c_str());
        EXPECT_EQ(row.path, loader.Path()) << row.name.size() << " characters";
    }
    // A refused name leaves no path, and loading must then fail.
    CDllLoader unloadable(std::string(259 - folder.size(), 'b').c_str());
    EXPECT_FALSE(unloadable.Load());
}

TEST_F(BindingTest, MissingLibraryAnswersTheLastColumn)
{
    CIlvaneDll tiq("no-such-library.dll");
    TIQHandle handle = nullptr;
    TIQUsmParam usm{};
    // The sevens are markers: a call that never reaches a library must leave the caller's output
    // as it was.
    int32_t found = 7, count = 7, integer = 0;
    int16_t boolean = 0;
    uint32_t unsignedValue = 0;
    char text[256] = "", a[64], b[256], c[256], d[256];
    TIQInputTrayInfo tray;
    TIQInputTrayInfoEx trayEx;
    // Calls that return a status answer -1 here, while the yes/no questions and TIQGetDeviceNext
    // answer 0. The calls without a result just have to return.
    EXPECT_EQ(tiq.TIQInit(&handle), -1);
    EXPECT_EQ(tiq.LastStatus(), -1);
    tiq.TIQUnInit(handle);
    tiq.TIQFindClearFilter(handle);
    tiq.TIQFindClearExcludeFilter(handle);
    EXPECT_EQ(tiq.TIQCommandString(handle, "CmdSetCommunityFind", "public"), -1);
    EXPECT_EQ(tiq.TIQTransportAvailable(1), 0);
    EXPECT_EQ(tiq.TIQFindAddFilter(handle, "1.3.6.1"), -1);
    EXPECT_EQ(tiq.TIQFindExcludeFilter(handle, "x"), -1);
    EXPECT_EQ(tiq.TIQFindDeviceSNMPEx(handle, nullptr, 1, 0, usm, 100, 0, &found), -1);
    EXPECT_EQ(found, 7);
    EXPECT_EQ(tiq.TIQGetDeviceNext(handle, a, b, c, d), 0);
    EXPECT_EQ(tiq.TIQInitDeviceEx(handle, "192.0.2.1", 1, 0, usm, 100, 0), -1);
    EXPECT_EQ(tiq.TIQIsSupportedOID(handle, "1.3.6.1"), 0);
    EXPECT_EQ(tiq.TIQRefreshOptions(handle), -1);
    EXPECT_EQ(tiq.TIQGetOptionValueBoolean(handle, "FAXUnit", 0, &boolean), -1);
    EXPECT_EQ(tiq.TIQGetOptionValueInteger(handle, "x", 0, &integer), -1);
    EXPECT_EQ(tiq.TIQGetOptionValueUInteger(handle, "x", 0, &unsignedValue), -1);
    EXPECT_EQ(tiq.TIQGetOptionValueString(handle, "SysName", 0, text), -1);
    EXPECT_EQ(tiq.TIQGetNumberOfInputTrayInfo(handle, &count), -1);
    EXPECT_EQ(tiq.TIQGetInputTrayInfo(handle, 0, &tray), -1);
    EXPECT_EQ(tiq.TIQGetNumberOfInputTrayInfoEx(handle, &count), -1);
    EXPECT_EQ(tiq.TIQGetInputTrayInfoEx(handle, 0, &trayEx), -1);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(tiq.LastStatus(), -1);
}

TEST_F(BindingTest, LibraryWithoutSomeEntryPoints)
{
    CIlvaneDll tiq("faketiq.dll");
    TIQHandle handle = nullptr;
    EXPECT_EQ(tiq.TIQInit(&handle), 0);
    EXPECT_NE(handle, nullptr);
    EXPECT_EQ(tiq.LastStatus(), 0);
    EXPECT_EQ(tiq.TIQTransportAvailable(1), 1);
    // No TIQIsSupportedOID: every model counts as supported.
    EXPECT_EQ(tiq.TIQIsSupportedOID(handle, "1.3.6.1.4.1"), 1);
    // Missing entry points take the last column; the next call looks again.
    EXPECT_EQ(tiq.TIQRefreshOptions(handle), -1);
    EXPECT_EQ(tiq.LastStatus(), -1);
    EXPECT_EQ(tiq.TIQFindExcludeFilter(handle, "x"), -1);
    // The 16-bit tray index is widened without sign.
    TIQInputTrayInfo tray;
    // 0xFFFF must arrive as 65535, which the library negates. Widened with sign it would arrive as
    // -1 and the answer would be 1.
    EXPECT_EQ(tiq.TIQGetInputTrayInfo(handle, 0xFFFF, &tray), -65535);
    EXPECT_EQ(tiq.LastStatus(), -65535);
    // The SNMPv3 record travels as a copy.
    TIQUsmParam usm{};
    reinterpret_cast<char *>(&usm)[0] = 'u';
    // The library returns the first byte, 'u', and then overwrites it with 'X'. The caller's
    // record still holding 'u' afterwards proves that the library worked on a copy.
    EXPECT_EQ(tiq.TIQInitDeviceEx(handle, "192.0.2.1", 1, 2, usm, 100, 0), 'u');
    EXPECT_EQ(reinterpret_cast<char *>(&usm)[0], 'u');
    // After an unload and a reload the entry points are looked up again.
    tiq.Unload();
    EXPECT_FALSE(tiq.IsLoaded());
    // No explicit load is needed: the call itself brings the library back.
    EXPECT_EQ(tiq.TIQTransportAvailable(1), 1);
    EXPECT_TRUE(tiq.IsLoaded());
}

TEST_F(BindingTest, RealLibraryHasEveryEntryPointButTheExcludeFilters)
{
    CIlvaneDll tiq("zeltrak5.dll");
    TIQHandle handle = nullptr;
    ASSERT_EQ(tiq.TIQInit(&handle), 0);
    // The 0 is the library's own answer: with the library loaded, a missing entry point would have
    // given 1.
    EXPECT_EQ(tiq.TIQIsSupportedOID(handle, "1.3.6.1.4.1.99999"), 0);
    EXPECT_EQ(tiq.TIQFindExcludeFilter(handle, "x"), -1);
    int32_t count = 0;
    // -8 comes from the library itself, whereas a missing entry point would give -1.
    EXPECT_EQ(tiq.TIQGetNumberOfInputTrayInfo(handle, &count), -8);  // no device set up
    EXPECT_EQ(tiq.LastStatus(), -8);
    tiq.TIQUnInit(handle);
}

TEST_F(BindingTest, LastStatusIsPerThread)
{
    CIlvaneDll tiq("faketiq.dll");
    TIQInputTrayInfo tray;
    EXPECT_EQ(tiq.TIQGetInputTrayInfo(nullptr, 3, &tray), -3);
    std::thread other([&] {
        TIQInputTrayInfo own;
        EXPECT_EQ(tiq.TIQGetInputTrayInfo(nullptr, 5, &own), -5);
        EXPECT_EQ(tiq.LastStatus(), -5);
    });
    // Joining first makes sure the other thread has stored its -5 before this thread checks that
    // its own -3 survived.
    other.join();
    EXPECT_EQ(tiq.LastStatus(), -3);
}

TEST_F(BindingTest, ResolverResultsAsTransports)
{
    CAddResoDll reso("addreso.dll");
    struct Row {
        const char *port;
        // Result codes 0, 1, 2 and 3 become transports 1, 2, 4 and 3; code 7 and an address that
        // is not valid become 0.
        int32_t transport;
    } rows[] = {{"p0", 1}, {"p1", 2}, {"p2", 4}, {"p3", 3}, {"p7", 0}, {"IP_999.0.2.1", 0}};
    for (const Row &row : rows) {
        char address[48] = "";
        EXPECT_EQ(reso.GetAddressFromPort(row.port, address), row.transport) << row.port;
        EXPECT_EQ(reso.GetIPAddressFromPort(row.port, address), row.transport) << row.port;
    }
    char address[48] = "";
    // This port is not in the table: the address is taken from the name behind "IP_".
    ASSERT_EQ(reso.GetAddressFromPort("IP_192.0.2.11", address), 1);
    EXPECT_STREQ(address, "192.0.2.11");
}

TEST_F(BindingTest, WaitForRunningThreadsOncePerLoadedBinding)
{
    // The count covers the whole process, so the test compares differences, not absolute numbers.
    int before = CAddResoDll::BindingCount();
    {
        CAddResoDll first("addreso.dll");
        CAddResoDll second("addreso.dll");
        // A binding whose library is missing still counts as a binding, but it must add no wait to
        // the log.
        CAddResoDll missing("no-such-resolver.dll");
        EXPECT_EQ(CAddResoDll::BindingCount(), before + 3);
        char address[48];
        EXPECT_EQ(missing.GetAddressFromPort("IP_192.0.2.11", address), 0);
    }
    EXPECT_EQ(CAddResoDll::BindingCount(), before);
    // Read only after the block, because the waits come when the bindings end. Two lines are
    // expected, for first and second, although no call went through either.
    EXPECT_EQ(count_lines(lur_test_file_text(log_), "WaitForRunningThreads"), 2);
    // A binding made after the last one ended finds a lock again.
    CAddResoDll again("addreso.dll");
    char address[48];
    EXPECT_EQ(again.GetAddressFromPort("p0", address), 1);
}

TEST_F(BindingTest, ResolverCallsFromManyThreads)
{
    // This binding outlives the workers, so the count never drops to zero while they create and
    // end their own bindings around the common lock.
    CAddResoDll shared("addreso.dll");
    std::thread workers[8];
    for (auto &worker : workers)
        worker = std::thread([&] {
            CAddResoDll own("addreso.dll");
            for (int i = 0; i < 20; ++i) {
                char address[48];
                EXPECT_EQ(shared.GetAddressFromPort("p1", address), 2);
                EXPECT_EQ(own.GetIPAddressFromPort("p0", address), 1);
            }
        });
    // The workers use shared by reference, so they must finish before it is destroyed.
    for (auto &worker : workers)
        worker.join();
}

}  // namespace

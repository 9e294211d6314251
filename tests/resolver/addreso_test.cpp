// The address-resolution fixture through its three exports, loaded by file
// name: port names, port tables with their own results, numeric texts, host
// names, and the one-per-call log.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <string>

#include "LurTestEnvironment.h"

namespace {

// The signature has no buffer length, so the caller has to know how much the resolver may write.
// The tests hand over at least 48 bytes.
typedef int32_t (*PFN_Resolve)(const char *text, char *address);
typedef int32_t (*PFN_Wait)(void);

// Loads the module afresh for each test, with a port table and a log of its own. The process id in
// the file names keeps test processes running at the same time apart.
class AddressResolverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *tmp = getenv("TMPDIR");
#if defined(_WIN32)
        if (tmp == nullptr)
            tmp = getenv("TEMP");
#endif
        std::string folder = tmp != nullptr ? tmp : "/tmp";
        std::string stem = folder + "/addreso_test_" + std::to_string(GetCurrentProcessId());
        table_ = stem + ".ports";
        log_ = stem + ".log";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the module can read it. A row holds a name, an address and optionally
        // a result; without one, the expected result is 0 for IP addresses and host names and 1
        // for IPX.
        std::ofstream(table_) << "# port table of the test\n"
                                 "DRIVERPORT 192.0.2.11\n"
                                 "v6port 2001:db8::11   # IPv6, result 0\n"
                                 "ipxport 0000abcd:00000000c0de\n"
                                 "printer.example.com 192.0.2.12\n"
                                 "hostport printer.example.com\n"
                                 "kind3port 192.0.2.13 3\n"
                                 "kind7port 192.0.2.14 7\n"
                                 "longport 192.0.2.15 2\n";
        // A log left by an earlier process with the same id would break the comparison of the
        // whole log text.
        remove(log_.c_str());
        // Both variables are set before the library is loaded, so the module finds them whether it
        // reads them on loading or on a call.
        lur_test_set_environment("LUR_RESOLVER_PORTS", table_);
        lur_test_set_environment("LUR_RESOLVER_LOG", log_);
        module_ = LoadLibraryA("addreso.dll");
        ASSERT_NE(module_, nullptr);
        // GetProcAddress returns an untyped function pointer, and nothing checks the cast: the
        // typedefs must match the exports.
        by_text_ = reinterpret_cast<PFN_Resolve>(reinterpret_cast<void *>(GetProcAddress(module_, "GetAddressFromPort")));
        by_port_ =
            reinterpret_cast<PFN_Resolve>(reinterpret_cast<void *>(GetProcAddress(module_, "GetIPAddressFromPort")));
        wait_ = reinterpret_cast<PFN_Wait>(reinterpret_cast<void *>(GetProcAddress(module_, "WaitForRunningThreads")));
        ASSERT_NE(by_text_, nullptr);
        ASSERT_NE(by_port_, nullptr);
        ASSERT_NE(wait_, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when the module may not have been loaded.
        if (module_ != nullptr)
            FreeLibrary(module_);
        remove(table_.c_str());
        remove(log_.c_str());
    }

    HMODULE module_ = nullptr;
    PFN_Resolve by_text_ = nullptr;
    PFN_Resolve by_port_ = nullptr;
    PFN_Wait wait_ = nullptr;
    std::string table_;
    std::string log_;
};

struct Row {
    const char *text;
    int32_t result;
    const char *address;  // nullptr: the buffer is not written
};

// Prefix and port names match in any case, and a suffix such as "_2" after the address is dropped.
// The table is followed one step only: "hostport" answers the host name, while asking for that
// name gives 192.0.2.12. Results 3 and 7 come back as the table states them. Malformed numbers,
// such as an octet of 256, a second "::" or nine groups, give -1.
const Row kRows[] = {
    {"IP_192.0.2.11", 0, "192.0.2.11"},
    {"IP_192.0.2.11_2", 0, "192.0.2.11"},
    {"ip_2001:db8::5", 0, "2001:db8::5"},
    {"IP_192.0.2", -1, nullptr},
    {"IP_", -1, nullptr},
    {"driverport", 0, "192.0.2.11"},
    {"v6port", 0, "2001:db8::11"},
    {"IPXPORT", 1, "0000abcd:00000000c0de"},
    {"hostport", 0, "printer.example.com"},
    {"printer.example.com", 0, "192.0.2.12"},
    {"kind3port", 3, "192.0.2.13"},
    {"kind7port", 7, "192.0.2.14"},
    {"192.0.2.20", 0, "192.0.2.20"},
    {"fe80::1%2", 0, "fe80::1%2"},
    {"0000ABCD:0000000000FF", 1, "0000ABCD:0000000000FF"},
    {"256.0.2.1", -1, nullptr},
    {"2001:db8::1::2", -1, nullptr},
    {"1:2:3:4:5:6:7:8:9", -1, nullptr},
    {"localhost", 0, "127.0.0.1"},
    {"", -1, nullptr},
};

TEST_F(AddressResolverTest, AnswersEveryKindOfText)
{
    for (const Row &row : kRows) {
        // Both exports have to give the same answer for each text.
        for (PFN_Resolve call : {by_text_, by_port_}) {
            char address[48];
            // Refilled before each call, so an earlier answer cannot pass for a new one and an
            // untouched buffer can be recognised.
            memset(address, 'x', sizeof address);
            EXPECT_EQ(call(row.text, address), row.result) << row.text;
            if (row.address != nullptr)
                EXPECT_STREQ(address, row.address) << row.text;
            else
                EXPECT_EQ(address[0], 'x') << row.text << ": the buffer was written";
        }
    }
}

TEST_F(AddressResolverTest, NeverWritesPastTheSmallerBuffer)
{
    // The name has 47 + 12 = 59 characters, 60 bytes with its terminator. That fits the 64 bytes
    // here but not the 48 the other tests pass, so the call must fail and write nothing rather
    // than return a shortened name.
    std::ofstream(table_, std::ios::app) << "toolong " << std::string(47, 'a') << ".example.com\n";
    char address[64];
    memset(address, 'x', sizeof address);
    EXPECT_EQ(by_text_("toolong", address), -1);
    EXPECT_EQ(address[0], 'x');
    EXPECT_EQ(by_text_(nullptr, address), -1);
    EXPECT_EQ(by_text_("IP_192.0.2.11", nullptr), -1);
}

TEST_F(AddressResolverTest, LogsEveryCall)
{
    char address[48];
    by_port_("IP_192.0.2.11", address);
    by_text_("kind7port", address);
    // Called before the log is read, and logged itself, without a text or a result.
    EXPECT_EQ(wait_(), 0);
    // Comparing the whole file checks the order, the exact format and that no call adds a second
    // line. The module is still loaded, so its lines must already have reached the file.
    EXPECT_EQ(lur_test_file_text(log_),
              "GetIPAddressFromPort IP_192.0.2.11 -> 0 192.0.2.11\n"
              "GetAddressFromPort kind7port -> 7 192.0.2.14\n"
              "WaitForRunningThreads\n");
}

}  // namespace

// What a fresh process touches while the Net-SNMP library starts and serves
// an SNMPv3 request: with HOME, the library's configuration path and its
// persistent folder pointed at folders that hold a certificate and
// configuration files, and MIBS set by the host, nothing in those folders is
// read or written (their contents and access times stay as they were, and
// under strace, where present, no system call names them, the library's own
// system folders or OpenSSL's configuration), and the environment and the
// locale stay the host's.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "V3NetAgents.h"

namespace {

namespace fs = std::filesystem;

const int kClient = 0;
const int kAgent = 1;

// Every entry below a folder (folders included), relative to it.  Listing
// reads the folders, so access times are taken apart (atimes_of).
std::vector<std::string> entries_below(const std::string &folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(fs::relative(it->path(), folder, ec).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

// The access time of every entry, without reading any folder.
std::map<std::string, long long> atimes_of(const std::string &folder, const std::vector<std::string> &entries)
{
    std::map<std::string, long long> out;
    for (const std::string &entry : entries) {
        struct stat st;
        if (lstat((folder + "/" + entry).c_str(), &st) == 0)
            out[entry] = static_cast<long long>(st.st_atime);
    }
    return out;
}

void write_file(const std::string &path, const std::string &text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

// Access and modification times far in the past, so that any read since
// shows (even under relatime).
void age(const std::string &folder, const std::vector<std::string> &entries)
{
    struct utimbuf old = {978307200, 978307200};  // 2001-01-01
    for (const std::string &entry : entries)
        utime((folder + "/" + entry).c_str(), &old);
}

bool have_strace()
{
    return CLurNetHarness::command({"sh", "-c", "command -v strace"}, 5000, nullptr) == 0;
}

TEST(V3FilesAndEnvironment, RequestTouchesNoLibraryFileAndLeavesTheEnvironment)
{
    LUR_REQUIRE_NET_HARNESS();
    CV3Network network(2);
    std::string error;
    ASSERT_TRUE(network.start(&error)) << error;
    ASSERT_TRUE(network.start_agent(kAgent, {}, &error)) << error;

    const std::string root = "/tmp/lus_v3files_" + std::to_string(getpid());
    const std::string home = root + "/home", persist = root + "/persist";
    const std::string certificate = "-----BEGIN CERTIFICATE-----\nMIIBszCCAVmgAwIBAgIU\n-----END CERTIFICATE-----\n";
    write_file(home + "/.snmp/snmp.conf", "defVersion 1\ndefSecurityName somebody\n");
    write_file(home + "/.snmp/snmpapp.conf", "defCommunity other\n");
    write_file(home + "/.snmp/tls/certs/client.crt", certificate);
    write_file(home + "/.snmp/tls/ca-certs/ca.pem", certificate);
    write_file(home + "/.snmp/tls/private/client.key", "-----BEGIN PRIVATE KEY-----\n-----END PRIVATE KEY-----\n");
    write_file(persist + "/snmpapp.conf", "oldEngineID 0x80001f8804\n");
    write_file(persist + "/snmp.conf", "defVersion 1\n");
    const std::vector<std::string> home_entries = entries_below(home), persist_entries = entries_below(persist);
    age(home, home_entries);
    age(persist, persist_entries);
    const std::map<std::string, long long> home_atimes = atimes_of(home, home_entries),
                                           persist_atimes = atimes_of(persist, persist_entries);

    const CV3User &user = lus_v3_user("PrivShaAes");
    const std::string program = CLurNetHarness::program_folder() + "/lus_v3_one_request";
    std::vector<std::string> argv = {"env",           "HOME=" + home,  "SNMP_PERSISTENT_DIR=" + persist,
                                     "SNMPCONFPATH=" + home + "/.snmp", "MIBS=+ALL", "MIBDIRS=" + home + "/.snmp"};
    const bool traced = have_strace();
    const std::string trace = root + "/trace";
    if (traced) {
        // LeakSanitizer cannot run under ptrace; the soak test covers leaks.
        const char *asan = getenv("ASAN_OPTIONS");
        argv.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                       "detect_leaks=0");
        for (const char *a : {"strace", "-f", "-qq", "-e", "trace=%file,%desc"})
            argv.push_back(a);
        argv.push_back("-o");
        argv.push_back(trace);
    }
    for (const std::string &a : {program, network.net().ipv4(kAgent), user.user, std::to_string(user.level),
                                 std::to_string(user.auth), std::to_string(user.priv), user.auth_pass,
                                 user.priv_pass})
        argv.push_back(a);
    std::string output;
    ASSERT_EQ(0, network.net().run(kClient, argv, 30000, &output)) << output;
    EXPECT_NE(std::string::npos, output.find("status 0\n")) << output;
    EXPECT_NE(std::string::npos, output.find("value " + lus_v3_sys_name(kAgent) + "\n")) << output;
    EXPECT_NE(std::string::npos, output.find("MIBS +ALL\n")) << output;
    EXPECT_NE(std::string::npos, output.find("LC_CTYPE C\n")) << output;

    EXPECT_EQ(home_atimes, atimes_of(home, home_entries)) << "something in the home folder was read";
    EXPECT_EQ(persist_atimes, atimes_of(persist, persist_entries)) << "something in the persistent folder was read";
    EXPECT_EQ(home_entries, entries_below(home)) << "the home folder changed";
    EXPECT_EQ(persist_entries, entries_below(persist)) << "the persistent folder changed";

    if (traced) {
        std::ifstream in(trace);
        ASSERT_TRUE(in.good()) << "no trace at " << trace;
        std::string line, hits;
        const std::vector<std::string> watched = {home, persist, "/etc/snmp", "/usr/share/snmp", "/var/lib/snmp",
                                                  "/var/net-snmp", "/usr/lib/x86_64-linux-gnu/snmp",
                                                  "/usr/lib/ssl"};
        while (std::getline(in, line))
            for (const std::string &w : watched)
                if (line.find("\"" + w) != std::string::npos)
                    hits += line + "\n";
        EXPECT_EQ("", hits) << "system calls that name the library's folders";
    } else {
        std::cout << "[ NOTE     ] strace is not installed: folders checked by contents and access times only\n";
    }
    std::error_code ec;
    if (getenv("LUS_V3FILES_KEEP") == nullptr)
        fs::remove_all(root, ec);
}

}  // namespace

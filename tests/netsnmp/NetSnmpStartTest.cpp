// Starting and stopping the Net-SNMP library the build links (init_snmp with
// an empty application name, snmp_shutdown) with the library's options for
// "no configuration files, no persistent files" set first: the start reads no
// configuration file, the stop writes no persistent file, and nothing is
// logged as a warning or an error.  A control row without the options shows
// that the fixture's configuration file and persistent folder are the ones
// the library would use.
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder of its own under the system's temporary folder, removed at the end.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device rd;
        for (int attempt = 0; attempt < 16 && path_.empty(); ++attempt) {
            fs::path p = fs::temp_directory_path() / ("lur-netsnmp-" + std::to_string(rd()));
            std::error_code ec;
            if (fs::create_directory(p, ec))
                path_ = p;
        }
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
    const fs::path &path() const { return path_; }

private:
    fs::path path_;
};

// The regular files below a folder, relative to it.  Folders are not
// counted: the distribution's libsnmp (built with TLS support) makes an empty
// "cert_indexes" folder in the persistent folder at every start, whatever the
// options.
std::vector<std::string> files_below(const fs::path &dir) {
    std::vector<std::string> out;
    for (const auto &entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            out.push_back(fs::relative(entry.path(), dir).generic_string());
    return out;
}

struct LogLine {
    int priority;
    std::string text;
};

// The library frees a callback's client argument at shutdown, so the
// capture's destination is not passed as one.
std::vector<LogLine> *g_log = nullptr;

int capture_log(int, int, void *server_arg, void *) {
    auto *message = static_cast<snmp_log_message *>(server_arg);
    if (g_log)
        g_log->push_back({message->priority, message->msg});
    return SNMP_ERR_NOERROR;
}

struct StartCase {
    const char *name;
    bool no_file_options;
    const char *expected_security_name;  // null: the configuration file was not read
    bool expect_persistent_file;
};

// gtest names the row in failure messages instead of dumping its bytes.
void PrintTo(const StartCase &row, std::ostream *os) { *os << row.name; }

class NetSnmpStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(NetSnmpStart, ReadsAndWritesOnlyWhatTheOptionsAllow) {
    const StartCase &c = GetParam();
    ScratchDir config, persistent;
    ASSERT_FALSE(config.path().empty());
    ASSERT_FALSE(persistent.path().empty());
    {
        std::ofstream conf(config.path() / "snmp.conf");
        conf << "defSecurityName configured-user\n";
    }

    // snmp_shutdown drops the log handlers and the text settings but keeps
    // the boolean ones, so every start sets all of them.
    std::vector<LogLine> log;
    g_log = &log;
    snmp_enable_calllog();
    snmp_register_callback(SNMP_CALLBACK_LIBRARY, SNMP_CALLBACK_LOGGING, capture_log, nullptr);
    const int options = c.no_file_options ? 1 : 0;
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, options);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_CONFIG_LOAD, options);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, options);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, options);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, options);
    netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_CONFIGURATION_DIR,
                          config.path().string().c_str());
    netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_PERSISTENT_DIR,
                          persistent.path().string().c_str());
#ifndef NETSNMP_DISABLE_MIB_LOADING
    // The distribution's library loads MIB files at start (the Windows build
    // has no MIB loading); with no MIB folder and no module list it loads
    // none and logs nothing about missing modules.
    netsnmp_set_mib_directory("");
    netsnmp_setenv("MIBS", "", 1);
#endif

    SOCK_STARTUP;
    init_snmp("");
    const char *name = netsnmp_ds_get_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_SECNAME);
    std::string security_name = name ? name : "";
    bool read_config = name != nullptr;
    snmp_shutdown("");
    SOCK_CLEANUP;
    g_log = nullptr;

    if (c.expected_security_name) {
        EXPECT_TRUE(read_config);
        EXPECT_EQ(c.expected_security_name, security_name);
    } else {
        EXPECT_FALSE(read_config) << "read " << security_name;
    }
    EXPECT_EQ(std::vector<std::string>{"snmp.conf"}, files_below(config.path()));
    std::vector<std::string> written = files_below(persistent.path());
    EXPECT_EQ(c.expect_persistent_file, !written.empty())
        << (written.empty() ? std::string("nothing written") : written.front());
    if (c.no_file_options) {
        for (const LogLine &line : log)
            EXPECT_GT(line.priority, LOG_WARNING) << line.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, NetSnmpStart,
    ::testing::Values(StartCase{"NoFileOptions", true, nullptr, false},
                      StartCase{"ControlWithoutOptions", false, "configured-user", true}),
    [](const ::testing::TestParamInfo<StartCase> &row) { return std::string(row.param.name); });

}  // namespace

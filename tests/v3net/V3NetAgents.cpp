#include "V3NetAgents.h"

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "CLurByteString.h"
#include "ILurNetworkAddress.h"
#include "ILusOid.h"
#include "ILusSnmpSession.h"
#include "ILusSnmpValue.h"
#include "ILusUsmTarget.h"
#include "TIQUsmDefaults.h"

const char kV3SysName[] = "1.3.6.1.2.1.1.5.0";
const char kV3Column[] = "1.3.6.1.4.1.99999.2.1.1";
const char kV3Writable[] = "1.3.6.1.4.1.99999.3.0";
const char kV3UnknownEngineIds[] = "1.3.6.1.6.3.15.1.1.4.0";

namespace {

const char *const kModulesOff =
    "-hr_system,hrh_storage,hrh_filesys,hr_device,hr_other,hr_proc,hr_network,hr_print,hr_disk,"
    "hr_partition,hrSWInstalledTable,hrSWRunPerfTable,hrSWRunTable";

const char *const kAuthNames[] = {"", "MD5", "SHA"};
const char *const kPrivNames[] = {"", "DES", "AES"};
const char *const kLevelNames[] = {"noauth", "auth", "priv"};

// A pass phrase as one word of snmpd's configuration.
std::string quoted(const std::string &text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

const std::vector<CV3User> &lus_v3_users()
{
    static const std::vector<CV3User> users = {
        {"NoAuthNoPriv", "lusnoauth", 0, 0, "", 0, "", false},
        {"AuthMd5", "lusmd5", 1, 1, "lus-md5-auth", 0, "", false},
        {"AuthSha", "lussha", 1, 2, "lus-sha-auth", 0, "", false},
        {"PrivMd5Des", "lusmd5des", 2, 1, "lus-md5-auth-2", 1, "lus-des-priv", false},
        {"PrivShaAes", "lusshaaes", 2, 2, "lus-sha-auth-2", 2, "lus-aes-priv", false},
        {"Defaults", kTIQDefaultUserName, kTIQDefaultSecurityLevel, kTIQDefaultAuthProtocol,
         kTIQDefaultAuthPassPhrase, kTIQDefaultPrivProtocol, kTIQDefaultPrivPassPhrase, false},
        {"ReadWrite", "lusrw", 2, 2, "lus-rw-auth", 2, "lus-rw-priv", true},
    };
    return users;
}

const CV3User &lus_v3_user(const std::string &name)
{
    for (const CV3User &u : lus_v3_users())
        if (u.name == name)
            return u;
    throw std::out_of_range("no test user " + name);
}

const std::vector<CV3Scalar> &lus_v3_scalars()
{
    static const std::vector<CV3Scalar> scalars = {
        {"1.3.6.1.4.1.99999.5.1.0", "integer", "-7", kSmiInteger, "-7"},
        {"1.3.6.1.4.1.99999.5.2.0", "counter", "4000000000", kSmiCounter32, "4000000000"},
        {"1.3.6.1.4.1.99999.5.3.0", "unsigned", "3000000000", kSmiGauge32, "3000000000"},
        {"1.3.6.1.4.1.99999.5.4.0", "timeticks", "123456", kSmiTimeTicks, "123456"},
        {"1.3.6.1.4.1.99999.5.5.0", "object_id", "1.3.6.1.4.1.99999.42.4294967295", kSmiObjectId,
         "1.3.6.1.4.1.99999.42.4294967295"},
        {"1.3.6.1.4.1.99999.5.6.0", "octet_str", "0x00ff10", kSmiOctetString, "00ff10"},
    };
    return scalars;
}

std::string lus_v3_render(const ILusSnmpValue *value)
{
    if (value == nullptr)
        return "(none)";
    switch (value->get_type()) {
    case kSmiInteger:
        return std::to_string(value->get_int());
    case kSmiCounter32:
    case kSmiGauge32:
    case kSmiTimeTicks:
        return std::to_string(value->get_uint());
    case kSmiObjectId: {
        size_t n = 0;
        const ILusOid *oid = value->as_oid();
        const unsigned char *text = oid != nullptr ? oid->get_bytes(&n) : nullptr;
        return text != nullptr ? std::string(reinterpret_cast<const char *>(text), n) : std::string();
    }
    case kSmiOctetString: {
        size_t n = 0;
        const unsigned char *bytes = value->get_bytes(&n);
        return bytes != nullptr ? lus_v3_hex(std::string(reinterpret_cast<const char *>(bytes), n)) : "";
    }
    default:
        return "";
    }
}

std::string lus_v3_sys_name(int host) { return "lus-v3-agent-" + std::to_string(host); }

std::string lus_v3_engine_id(int host)
{
    // Enterprise 8072 (format 4, text): "LUSV3-" and the host number.
    return std::string("\x80\x00\x1f\x88\x04", 5) + "LUSV3-" + std::to_string(host);
}

std::string lus_v3_hex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

uint64_t lus_v3_now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec) / 1000000;
}

CV3Network::CV3Network(int hosts) : m_net(hosts), m_agents(hosts)
{
    static int instance = 0;
    m_folder = "/tmp/lus_v3net_" + std::to_string(getpid()) + "_" + std::to_string(instance++);
}

CV3Network::~CV3Network()
{
    for (auto &agent : m_agents)
        if (agent != nullptr)
            agent->stop(3000);
    m_agents.clear();
    CLurNetHarness::command({"rm", "-rf", m_folder}, 10000, nullptr);
}

bool CV3Network::start(std::string *error) { return m_net.start(error); }

bool CV3Network::spawn_agent(int host, const std::vector<std::string> &users, std::string *error,
                             const std::vector<CV3User> &extra)
{
    std::string dir = m_folder + "/" + std::to_string(host);
    if (CLurNetHarness::command({"mkdir", "-p", dir + "/persist", dir + "/home"}, 5000, nullptr) != 0) {
        *error = "cannot make " + dir;
        return false;
    }
    std::string conf = dir + "/snmpd.conf";
    {
        std::ofstream out(conf);
        out << "exactEngineID 0x" << lus_v3_hex(lus_v3_engine_id(host)) << "\n"
            << "sysObjectID 1.3.6.1.4.1.99999.1." << host << "\n"
            << "sysName " << lus_v3_sys_name(host) << "\n"
            // No log line per message: long runs would fill the output.
            << "dontLogTCPWrappersConnects yes\n"
            << "override 1.3.6.1.4.1.99999.2.1.1.1 integer 11\n"
               "override 1.3.6.1.4.1.99999.2.1.1.2 integer 12\n"
               "override 1.3.6.1.4.1.99999.2.1.1.3 integer 13\n"
               "override 1.3.6.1.4.1.99999.2.1.2.1 octet_str row1\n"
               "override -rw 1.3.6.1.4.1.99999.3.0 integer 5\n";
        for (const CV3Scalar &scalar : lus_v3_scalars())
            out << "override " << scalar.oid << " " << scalar.config_type << " " << scalar.config_value << "\n";
        std::vector<CV3User> configured;
        for (const CV3User &u : lus_v3_users()) {
            bool wanted = users.empty();
            for (const std::string &name : users)
                wanted = wanted || name == u.name;
            if (wanted)
                configured.push_back(u);
        }
        configured.insert(configured.end(), extra.begin(), extra.end());
        for (const CV3User &u : configured) {
            out << "createUser " << u.user;
            if (u.level >= 1)
                out << " " << kAuthNames[u.auth] << " " << quoted(u.auth_pass);
            if (u.level >= 2)
                out << " " << kPrivNames[u.priv] << " " << quoted(u.priv_pass);
            out << "\n" << (u.read_write ? "rwuser " : "rouser ") << u.user << " " << kLevelNames[u.level] << "\n";
        }
        if (!out) {
            *error = "cannot write " + conf;
            return false;
        }
    }
    // HOME of its own: nothing of the agent lands in the test program's.
    std::vector<std::string> argv = {"env", "MIBS=", "HOME=" + dir + "/home", "snmpd", "-f", "-C", "-c", conf,
                                     "--persistentDir=" + dir + "/persist", "-Lo", "-p", dir + "/snmpd.pid",
                                     "-I", kModulesOff};
    // LUS_V3NET_SNMPD_DEBUG=usm,snmp adds the agent's debug output for
    // these tokens to what a failing test prints.
    const char *debug = getenv("LUS_V3NET_SNMPD_DEBUG");
    if (debug != nullptr && *debug != '\0')
        argv.push_back(std::string("-D") + debug);
    argv.push_back("udp:161,udp6:161");
    m_agents[host] = m_net.spawn(host, argv, error);
    return m_agents[host] != nullptr;
}

bool CV3Network::start_agent(int host, const std::vector<std::string> &users, std::string *error,
                             const std::vector<CV3User> &extra)
{
    return spawn_agent(host, users, error, extra) && await_agent(host, error);
}

bool CV3Network::start_agents(const std::vector<int> &hosts, const std::vector<std::string> &users,
                              std::string *error, const std::vector<CV3User> &extra)
{
    for (int host : hosts)
        if (!spawn_agent(host, users, error, extra))
            return false;
    for (int host : hosts)
        if (!await_agent(host, error))
            return false;
    return true;
}

bool CV3Network::await_agent(int host, std::string *error)
{
    std::string line;
    if (!m_agents[host]->wait_line("NET-SNMP version", 10000, &line)) {
        *error = "snmpd did not start: " + m_agents[host]->output();
        return false;
    }
    return true;
}

std::string CV3Network::agent_output(int host)
{
    return m_agents[host] != nullptr ? m_agents[host]->output() : std::string();
}

CTargetPtr lus_v3_target(const CV3User &user, const std::string &address, uint16_t port, int32_t timeout_ms,
                         int32_t retries)
{
    return lus_test_v3_target({user.user.c_str(), user.level, user.auth, user.priv, user.auth_pass.c_str(),
                               user.priv_pass.c_str()},
                              address.c_str(), port, timeout_ms, retries);
}

ELurStatus lus_v3_send(ILusPdu *pdu, ILusSnmpTarget *target)
{
    ELurStatus status = kLurFailed;
    ILusSnmpSession *session = lus_create_session_dispatcher(&status);
    if (session == nullptr)
        return status;
    status = session->send_sync(pdu, target);
    session->destroy();
    return status;
}

CPduPtr lus_v3_set_request(const std::string &name, int32_t value)
{
    ILusPdu *pdu = lus_create_pdu();
    pdu->set_type(kPduSet);
    pdu->add_varbind_back(lus_create_oid_from_text(name.c_str()), lus_create_int_value(value, kSmiInteger));
    return CPduPtr(pdu);
}

namespace {
const ILusUsmTarget *usm_of(const ILusSnmpTarget *target)
{
    void *view = nullptr;
    if (target != nullptr)
        target->query(kTargetViewUsm, &view);
    return static_cast<const ILusUsmTarget *>(view);
}
}  // namespace

std::string lus_v3_target_user(const ILusSnmpTarget *target)
{
    const ILusUsmTarget *usm = usm_of(target);
    return usm != nullptr ? usm->get_security_name() : "";
}

int32_t lus_v3_target_level(const ILusSnmpTarget *target)
{
    const ILusUsmTarget *usm = usm_of(target);
    return usm != nullptr ? usm->get_security_level() : -1;
}

uint16_t lus_v3_target_port(const ILusSnmpTarget *target)
{
    const ILurNetworkAddress *address = target != nullptr ? target->get_address() : nullptr;
    return address != nullptr ? address->get_port() : 0xFFFF;
}

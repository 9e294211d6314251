/*
 * Runs an snmpd of its own on loopback for the benchmark, and short programs with a time limit.
 * start writes the users into a configuration in a fresh folder, then start_on launches the agent
 * on a probed port and watches its log until it is up. Every child comes from spawn and must be
 * reaped, by wait_child or by the start loop. m_pid is positive only while such an agent is still
 * to be reaped, and the destructor stops it before removing the folder.
 */
#include "LusV3BenchAgent.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <fstream>
#include <sstream>

extern char **environ;

namespace {

const int kAgentStartMs = 10000;
const int kAgentStopMs = 5000;
const int kPortAttempts = 5;

int64_t now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void sleep_ms(int ms)
{
    // tv_nsec must stay below one second: 1500 ms becomes 1 s and 500000000 ns.
    timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

// A UDP port on 127.0.0.1 that nothing used a moment ago.
uint16_t free_udp_port()
{
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof(a);
    uint16_t port = 0;
    // The address holds port 0, so bind lets the kernel choose a port and getsockname tells which.
    // A failure leaves 0, and the socket is closed so that the agent can bind the port itself.
    if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

std::string read_file(const std::string &path)
{
    // A file that cannot be opened reads as empty, so the start loop can look at the log before
    // snmpd has made it.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string find_snmpd()
{
    for (const char *p : {"/usr/sbin/snmpd", "/usr/local/sbin/snmpd", "/usr/bin/snmpd"}) {
        if (access(p, X_OK) == 0)
            return p;
    }
    return "";
}

// Waits up to timeout_ms for the child to end; its exit code, or -1 (and
// the child killed and reaped) when it did not end in time.
int wait_child(pid_t pid, int timeout_ms)
{
    int status = 0;
    // A pidfd becomes readable the moment the child ends. That matters because the timed snmpget
    // runs wait here, and the fallback's 1 ms polling can add to their time.
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd p = {fd, POLLIN, 0};
        int ready = poll(&p, 1, timeout_ms);
        close(fd);
        if (ready == 1 && waitpid(pid, &status, 0) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
        // Without pidfd: poll the child every millisecond.
        for (int64_t deadline = now_ms() + timeout_ms; now_ms() < deadline; sleep_ms(1)) {
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            if (done < 0)
                return -1;
        }
    }
    // SIGKILL cannot be caught, so the blocking waitpid that follows ends and leaves no zombie.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env)
{
    std::vector<std::string> environment;
    for (char **e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        bool replaced = false;
        // Names are compared up to and including the '=': "MIBS=" replaces an inherited "MIBS=ALL"
        // but leaves "MIBSX=1" alone. Each entry of env must therefore hold an '='.
        for (const std::string &extra : env)
            replaced = replaced || entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
        if (!replaced)
            environment.push_back(entry);
    }
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char *> args, envp;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string &e : environment)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawnp returns an error number and leaves pid unspecified on failure, so pid is set
    // back to -1.
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

CLusBenchAgent::~CLusBenchAgent()
{
    stop();
    if (!m_dir.empty()) {
        lus_bench_run({"rm", "-rf", m_dir}, {}, 10000);
        m_dir.clear();
    }
}

bool CLusBenchAgent::start(const std::vector<CLusBenchUser> &users, std::string *error)
{
    char folder[] = "/tmp/lus-v3bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        *error = "cannot make a scratch folder";
        return false;
    }
    m_dir = folder;
    m_config = m_dir + "/snmpd.conf";
    std::ofstream conf(m_config);
    conf << "sysName lus-v3-bench\n";
    for (const CLusBenchUser &u : users) {
        conf << "createUser " << u.name << " " << u.auth << " \"" << u.auth_pass << "\" " << u.priv << " \""
             << u.priv_pass << "\"\n"
             << "rouser " << u.name << " priv\n";
    }
    // Closing first flushes the buffer, so the check below also sees a failed write.
    conf.close();
    if (!conf) {
        *error = "cannot write " + m_config;
        return false;
    }
    // Another process may take the port between the probe and the agent's
    // bind: then the agent exits, and another port is tried.
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        uint16_t port = free_udp_port();
        if (port != 0 && start_on(port, error))
            return true;
    }
    return false;
}

bool CLusBenchAgent::start_on(uint16_t port, std::string *error)
{
    std::string snmpd = find_snmpd();
    if (snmpd.empty()) {
        *error = "snmpd is not installed";
        return false;
    }
    std::string log = m_dir + "/snmpd.log";
    // A log left by an earlier attempt could already hold the version line and make this agent
    // look ready too soon.
    unlink(log.c_str());
    lus_bench_run({"rm", "-rf", m_dir + "/persist"}, {}, 10000);
    lus_bench_run({"mkdir", "-p", m_dir + "/persist"}, {}, 10000);
    char listen[64];
    snprintf(listen, sizeof(listen), "udp:127.0.0.1:%u", static_cast<unsigned>(port));
    // With -f snmpd stays in the foreground, so m_pid is the agent itself and not a parent that
    // exits after forking. With -C and -c it reads only the configuration written by start.
    m_pid = spawn({snmpd, "-f", "-C", "-c", m_config, "--persistentDir=" + m_dir + "/persist", "-Lf", log,
                   "-I", "-hr_system,hrh_storage,hrh_filesys,hr_device,hr_other,hr_proc,hr_network,hr_print,"
                         "hr_disk,hr_partition,hrSWInstalledTable,hrSWRunPerfTable,hrSWRunTable",
                   listen},
                  {"MIBS="});
    if (m_pid < 0) {
        *error = "cannot run " + snmpd;
        return false;
    }
    for (int64_t deadline = now_ms() + kAgentStartMs; now_ms() < deadline; sleep_ms(20)) {
        int status = 0;
        // This both notices an early exit, as when the port was taken, and reaps the child. m_pid
        // is cleared so that stop cannot signal a process that has since been given the same id.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            *error = "snmpd ended at start: " + read_file(log);
            return false;
        }
        if (read_file(log).find("NET-SNMP version") != std::string::npos) {
            m_port = port;
            return true;
        }
    }
    stop();
    *error = "snmpd did not start within 10 s: " + read_file(log);
    return false;
}

void CLusBenchAgent::stop()
{
    // A second call does nothing, as when the destructor follows an explicit stop.
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    if (wait_child(m_pid, kAgentStopMs) == -1) {
        // wait_child killed and reaped it.
    }
    m_pid = -1;
}

// The program's output is thrown away, so the exit code is all a caller learns. -1 covers a failed
// launch, a timeout and death by a signal.
int lus_bench_run(const std::vector<std::string> &argv, const std::vector<std::string> &env, int timeout_ms)
{
    pid_t pid = spawn(argv, env);
    if (pid < 0)
        return -1;
    return wait_child(pid, timeout_ms);
}

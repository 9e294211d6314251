// The test network: namespaces, a bridge, veth pairs and addresses made with
// iproute2, and processes started in a host's namespace.  Every wait here has
// a deadline.
#include "NetHarness.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// Builds a throwaway network by running ip commands as child processes, and runs test programs
// inside it. Each child comes from start_child and is wrapped in a CProcess, which drains the
// output pipe while it waits for a line or for the exit. start() removes leftovers, creates the
// bridge namespace and then the hosts, and polls until every eth0 is ready; the destructor deletes
// the namespaces again. Their names carry the process id, by which remove_stale tells leftovers
// from the networks of running tests.
const char kPrefix[] = "lurnet";
const int kCommandTimeoutMs = 10000;

// The monotonic clock keeps deadlines right when the system time is set while a test waits.
int64_t now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

std::string join(const std::vector<std::string> &argv)
{
    std::string s;
    for (const std::string &a : argv)
        s += (s.empty() ? "" : " ") + a;
    return s;
}

// Starts argv with stdout and stderr on a pipe; the child's pid and the read
// end, or -1.
pid_t start_child(const std::vector<std::string> &argv, int *read_fd)
{
    int fds[2];
    // Close-on-exec keeps these descriptors out of other programs started later. A stray copy of
    // the write end would hold back the end-of-file that readers wait for. The copies dup2 makes
    // on 1 and 2 do not inherit the flag.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    // Points into argv's own strings and is filled before the fork, so the child need not
    // allocate. execvp requires the closing null.
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        // A program that reads its input gets end-of-file at once and does not wait on the
        // terminal.
        int null_fd = open("/dev/null", O_RDONLY);
        if (null_fd >= 0)
            dup2(null_fd, 0);
        execvp(args[0], args.data());
        // Reached only when execvp fails, so a missing program shows up as exit status 127 and not
        // as a failed start. _exit skips the exit handlers and stdio buffers copied from the test
        // process.
        _exit(127);
    }
    // While the parent kept its own write end open, read would never report end-of-file.
    close(fds[1]);
    *read_fd = fds[0];
    return pid;
}

bool process_exists(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof(path), "/proc/%d", static_cast<int>(pid));
    struct stat st;
    return stat(path, &st) == 0;
}

}  // namespace

// ---- processes -------------------------------------------------------------

CLurNetHarness::CProcess::~CProcess()
{
    // Returns at once for a process already reaped. Otherwise this can take two seconds after
    // SIGTERM and two more after SIGKILL.
    stop(2000);
    if (m_fd >= 0)
        close(m_fd);
}

// Does at most one poll and one read of up to 4096 bytes. End-of-file closes the pipe and sets
// m_fd to -1, which the other methods take as "no more output". With m_fd at -1 it returns without
// waiting, so a loop around it needs a pause of its own.
void CLurNetHarness::CProcess::read_available(int wait_ms)
{
    if (m_fd < 0)
        return;
    pollfd p = {m_fd, POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0)
        return;
    char buf[4096];
    ssize_t n = read(m_fd, buf, sizeof(buf));
    if (n > 0) {
        m_output.append(buf, static_cast<size_t>(n));
    } else if (n == 0) {
        close(m_fd);
        m_fd = -1;
    }
}

// Polls for the exit and empties the pipe in between, since a child blocked on a full pipe would
// never end. On a timeout m_done stays false, so the caller can send a signal and call again.
bool CLurNetHarness::CProcess::reap(int timeout_ms)
{
    int64_t deadline = now_ms() + timeout_ms;
    while (!m_done) {
        int status = 0;
        pid_t r = waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) {
            m_done = true;
            // Exit code 3 gives 3; death by a signal gives -1, the same value wait() returns after
            // a timeout.
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (r < 0) {
            m_done = true;
            break;
        }
        if (now_ms() >= deadline)
            return false;
        read_available(20);
        // With the pipe closed nothing above waits any more, and the loop would spin until the
        // deadline.
        if (m_fd < 0)
            usleep(10000);
    }
    // Whatever is left in the pipe.
    for (int i = 0; i < 100 && m_fd >= 0; ++i)
        read_available(0);
    return true;
}

// Consumes lines: m_scanned moves past each complete line examined, matching or not, and the next
// call goes on from there. With "a\nREADY\nb" and prefix "READY" it goes from 0 to 2 to 8; "b"
// waits for its newline, and a later search for "a" finds nothing.
bool CLurNetHarness::CProcess::wait_line(const std::string &prefix, int timeout_ms, std::string *line)
{
    int64_t deadline = now_ms() + timeout_ms;
    for (;;) {
        size_t pos = m_scanned;
        for (;;) {
            size_t end = m_output.find('\n', pos);
            if (end == std::string::npos)
                break;
            std::string candidate = m_output.substr(pos, end - pos);
            pos = end + 1;
            m_scanned = pos;
            if (candidate.compare(0, prefix.size(), prefix) == 0) {
                if (line != nullptr)
                    *line = candidate;
                return true;
            }
        }
        int64_t left = deadline - now_ms();
        // Tested after the scan, so buffered lines are still examined with a timeout of 0 or after
        // the pipe has closed.
        if (left <= 0 || m_fd < 0)
            return false;
        read_available(static_cast<int>(left < 100 ? left : 100));
    }
}

int CLurNetHarness::CProcess::wait(int timeout_ms)
{
    if (!reap(timeout_ms)) {
        kill(m_pid, SIGKILL);
        // The second reap collects the killed child, which would otherwise stay behind as a
        // zombie.
        reap(2000);
        return -1;
    }
    return m_status;
}

int CLurNetHarness::CProcess::stop(int timeout_ms)
{
    // Once reaped, the pid may belong to another process, so it must not be signalled again.
    if (m_done)
        return m_status;
    kill(m_pid, SIGTERM);
    if (!reap(timeout_ms)) {
        kill(m_pid, SIGKILL);
        reap(2000);
        return -1;
    }
    return m_status;
}

const std::string &CLurNetHarness::CProcess::output()
{
    // Stops at the first read that adds nothing. The limit of 100 reads, at most 409,600 bytes,
    // keeps a process that writes without pause from holding the caller here.
    for (int i = 0; i < 100 && m_fd >= 0; ++i) {
        size_t before = m_output.size();
        read_available(0);
        if (m_output.size() == before)
            break;
    }
    return m_output;
}

// ---- commands --------------------------------------------------------------

int CLurNetHarness::command(const std::vector<std::string> &argv, int timeout_ms, std::string *output)
{
    int fd = -1;
    pid_t pid = start_child(argv, &fd);
    if (pid < 0)
        return -1;
    CProcess p(pid, fd);
    // Waiting comes first, so the output is collected up to the exit; after a timeout it holds
    // what was written before the kill.
    int status = p.wait(timeout_ms);
    if (output != nullptr)
        *output = p.output();
    return status;
}

std::string CLurNetHarness::program_folder()
{
    char path[PATH_MAX];
    // readlink adds no terminator; the byte held back leaves room for the one written below.
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return ".";
    path[n] = '\0';
    char *slash = strrchr(path, '/');
    if (slash != nullptr)
        *slash = '\0';
    return path;
}

bool CLurNetHarness::available(std::string *why)
{
    if (geteuid() != 0) {
        if (why != nullptr)
            *why = "building network namespaces needs root (this process runs as uid " +
                   std::to_string(static_cast<int>(geteuid())) + ")";
        return false;
    }
    std::string out;
    if (command({"ip", "-V"}, kCommandTimeoutMs, &out) != 0) {
        if (why != nullptr)
            *why = "the ip command (iproute2) is not installed";
        return false;
    }
    // Namespaces may be forbidden even to root (some containers): try one.
    std::string probe = std::string(kPrefix) + std::to_string(static_cast<int>(getpid())) + "probe";
    // The name starts with the common prefix and the pid, as in "lurnet4321probe", so remove_stale
    // can clear it if the process dies before the delete.
    if (command({"ip", "netns", "add", probe}, kCommandTimeoutMs, &out) != 0) {
        if (why != nullptr)
            *why = "ip netns add failed: " + out;
        return false;
    }
    command({"ip", "netns", "del", probe}, kCommandTimeoutMs, nullptr);
    return true;
}

// Namespaces of processes that no longer exist.
void CLurNetHarness::remove_stale()
{
    DIR *dir = opendir("/run/netns");
    if (dir == nullptr)
        return;
    // Names are collected first and deleted after closedir, because each delete changes the
    // directory being read.
    std::vector<std::string> stale;
    for (dirent *e = readdir(dir); e != nullptr; e = readdir(dir)) {
        if (strncmp(e->d_name, kPrefix, strlen(kPrefix)) != 0)
            continue;
        // atoi stops at the first non-digit: "lurnet4321n0h1" gives 4321. A name without digits
        // there gives 0 and is left alone.
        int pid = atoi(e->d_name + strlen(kPrefix));
        if (pid > 0 && !process_exists(pid))
            stale.push_back(e->d_name);
    }
    closedir(dir);
    for (const std::string &name : stale)
        command({"ip", "netns", "del", name}, kCommandTimeoutMs, nullptr);
}

// ---- the network -----------------------------------------------------------

CLurNetHarness::CLurNetHarness(int hosts)
    : m_hosts(hosts), m_prefix(std::string(kPrefix) + std::to_string(static_cast<int>(getpid()))),
      m_started(false), m_link_local(hosts), m_eth0_index(hosts, 0)
{
    // Separates harnesses within one process: the first is "lurnet4321n0", the next
    // "lurnet4321n1".
    static int instance = 0;
    m_prefix += "n" + std::to_string(instance++);
}

CLurNetHarness::~CLurNetHarness() { tear_down(); }

std::string CLurNetHarness::host_namespace(int host) const { return m_prefix + "h" + std::to_string(host); }
std::string CLurNetHarness::bridge_namespace() const { return m_prefix + "br"; }
std::string CLurNetHarness::ipv4(int host) const { return "192.0.2." + std::to_string(10 + host); }

std::string CLurNetHarness::ipv6(int host) const
{
    char text[32];
    snprintf(text, sizeof(text), "2001:db8::%x", 10 + host);
    return text;
}

// Empty until start() has found the host ready; host must be within 0 to m_hosts - 1, as the index
// is unchecked.
std::string CLurNetHarness::link_local(int host) const { return m_link_local[host]; }
int CLurNetHarness::eth0_index(int host) const { return m_eth0_index[host]; }

bool CLurNetHarness::ip(const std::vector<std::string> &args, std::string *error)
{
    std::vector<std::string> argv = {"ip"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string out;
    if (command(argv, kCommandTimeoutMs, &out) != 0) {
        if (error != nullptr)
            *error = join(argv) + ": " + out;
        return false;
    }
    return true;
}

bool CLurNetHarness::in_host(int host, const std::vector<std::string> &argv, std::string *error)
{
    std::vector<std::string> args = {"netns", "exec", host_namespace(host)};
    args.insert(args.end(), argv.begin(), argv.end());
    return ip(args, error);
}

bool CLurNetHarness::start(std::string *error)
{
    remove_stale();
    const std::string br = bridge_namespace();
    // Set before the first step, so a build that fails halfway is still torn down; deleting a
    // namespace that was not reached merely fails, and that result is ignored.
    m_started = true;
    // The bridge's namespace forwards frames only: no addresses of its own.
    if (!ip({"netns", "add", br}, error) ||
        !ip({"netns", "exec", br, "sysctl", "-qw", "net.ipv6.conf.all.disable_ipv6=1",
             "net.ipv6.conf.default.disable_ipv6=1"},
            error) ||
        !ip({"-n", br, "link", "set", "lo", "up"}, error) ||
        !ip({"-n", br, "link", "add", "br0", "type", "bridge", "mcast_snooping", "0"}, error) ||
        !ip({"-n", br, "link", "set", "br0", "up"}, error))
        return false;
    // The order matters. The accept_dad default is set before eth0 exists, because a new interface
    // takes its settings from it, and the routes come last because they need the link up.
    for (int i = 0; i < m_hosts; ++i) {
        const std::string ns = host_namespace(i);
        const std::string port = "p" + std::to_string(i);
        if (!ip({"netns", "add", ns}, error) ||
            !in_host(i, {"sysctl", "-qw", "net.ipv6.conf.all.accept_dad=0", "net.ipv6.conf.default.accept_dad=0"},
                     error) ||
            !ip({"-n", ns, "link", "set", "lo", "up"}, error) ||
            !ip({"-n", br, "link", "add", port, "type", "veth", "peer", "name", "eth0", "netns", ns}, error) ||
            !ip({"-n", br, "link", "set", port, "master", "br0", "up"}, error) ||
            !ip({"-n", ns, "addr", "add", ipv4(i) + "/24", "broadcast", "+", "dev", "eth0"}, error) ||
            !ip({"-n", ns, "addr", "add", ipv6(i) + "/64", "dev", "eth0", "nodad"}, error) ||
            !ip({"-n", ns, "link", "set", "eth0", "up"}, error) ||
            !ip({"-n", ns, "route", "add", "default", "dev", "eth0"}, error) ||
            !ip({"-n", ns, "-6", "route", "add", "default", "dev", "eth0"}, error))
            return false;
    }
    // The link-local addresses appear once the links are up; wait for them,
    // and for the links, for at most five seconds.
    int64_t deadline = now_ms() + 5000;
    for (int i = 0; i < m_hosts; ++i) {
        const std::string ns = host_namespace(i);
        for (;;) {
            std::string addr, link;
            command({"ip", "-n", ns, "-6", "-o", "addr", "show", "dev", "eth0", "scope", "link"}, kCommandTimeoutMs,
                    &addr);
            command({"ip", "-n", ns, "-o", "link", "show", "dev", "eth0"}, kCommandTimeoutMs, &link);
            size_t at = addr.find("inet6 fe80");
            // "N: eth0@...": the interface index leads the line; anything
            // else (a warning, an empty answer) means "ask again".
            int index = atoi(link.c_str());
            bool ready = at != std::string::npos && addr.find("tentative") == std::string::npos &&
                         link.find("LOWER_UP") != std::string::npos && index > 0;
            if (ready) {
                // Skips the six characters of "inet6 ", so "inet6 fe80::1/64" yields "fe80::1".
                size_t begin = at + 6;
                size_t slash = addr.find('/', begin);
                m_link_local[i] = addr.substr(begin, slash - begin);
                m_eth0_index[i] = index;
                break;
            }
            // Checked after the query, so each host is asked at least once even when earlier hosts
            // used up the shared deadline.
            if (now_ms() >= deadline) {
                if (error != nullptr)
                    *error = "eth0 of " + ns + " not ready: " + addr + link;
                return false;
            }
            usleep(50000);
        }
    }
    return true;
}

void CLurNetHarness::tear_down()
{
    if (!m_started)
        return;
    // Cleared first, so a repeated call does nothing. A process still running keeps its namespace
    // alive after the name is gone, so stop spawned processes before this.
    m_started = false;
    for (int i = 0; i < m_hosts; ++i)
        command({"ip", "netns", "del", host_namespace(i)}, kCommandTimeoutMs, nullptr);
    command({"ip", "netns", "del", bridge_namespace()}, kCommandTimeoutMs, nullptr);
}

int CLurNetHarness::run(int host, const std::vector<std::string> &argv, int timeout_ms, std::string *output)
{
    std::vector<std::string> full = {"ip", "netns", "exec", host_namespace(host)};
    full.insert(full.end(), argv.begin(), argv.end());
    return command(full, timeout_ms, output);
}

std::unique_ptr<CLurNetHarness::CProcess> CLurNetHarness::spawn(int host, const std::vector<std::string> &argv,
                                                                 std::string *error)
{
    std::vector<std::string> full = {"ip", "netns", "exec", host_namespace(host)};
    full.insert(full.end(), argv.begin(), argv.end());
    int fd = -1;
    // Success means only that the fork worked. A program that cannot be run shows up later, in the
    // output and exit status, so callers wait for a line that proves it is ready.
    pid_t pid = start_child(full, &fd);
    if (pid < 0) {
        if (error != nullptr)
            *error = "cannot start " + join(full) + ": " + strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<CProcess>(new CProcess(pid, fd));
}

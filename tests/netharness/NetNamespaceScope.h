// A scope that runs the calling thread in a harness host's network namespace
// (CLurNetHarness::host_namespace) while it lives, so that everything the
// thread sends stays inside the harness's network.  Linux only.
#pragma once
#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <unistd.h>
#include <string>

// Runs the calling thread in a host's network namespace while it lives.
class CNamespaceScope {
public:
    explicit CNamespaceScope(const std::string &name)
        : m_own(open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC)), m_entered(false)
    {
        int fd = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 && m_own >= 0)
            m_entered = setns(fd, CLONE_NEWNET) == 0;
        if (fd >= 0)
            close(fd);
    }
    ~CNamespaceScope()
    {
        if (m_entered && setns(m_own, CLONE_NEWNET) != 0)
            abort();  // never go on sending from the wrong namespace
        if (m_own >= 0)
            close(m_own);
    }
    bool entered() const { return m_entered; }

private:
    CNamespaceScope(const CNamespaceScope &) = delete;
    CNamespaceScope &operator=(const CNamespaceScope &) = delete;
    int m_own;
    bool m_entered;
};

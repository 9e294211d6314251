// The network of the wizard tests: simulated printers (tests/printer) on
// hosts of a private network of network namespaces, and the client host the
// wizard searches from.
//
//   printer 1  the supported model, SNMPv1 and SNMPv3 with the default user
//   printer 2  the supported model answering only SNMPv3 (the default user)
//   printer 3  a printer of another model
//
// Two client hosts: one with IPv4 and IPv6, and one without IPv4 (an
// IPv6-only computer).  Each printer is named "lur-wiz-N" (sysName).
//
// On Linux the program builds the network itself (tests/netharness) once per
// process and runs its test thread on a client host.  The Windows program
// cannot: wizard_wine_test.sh builds the same network, runs the program
// under Wine on a client host and describes the network in
//   LUR_WIZ_PRINTERS  "IPV4 IPV6 LINK-LOCAL" of printers 1 to 3, ';' apart
//   LUR_WIZ_CLIENT    "dual" or "ipv6-only": the host the program runs on
#pragma once

#include <stdlib.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include "TIQSimPrinterNet.h"
#include "TIQSnmpModes.h"
#endif

class CWizardNet {
public:
    enum EClient { kDualStack, kIpv6Only };
    struct CPrinter {
        std::string ipv4;
        std::string ipv6;
        std::string linkLocal;  // without scope
    };

    static std::string SysName(int printer) { return "lur-wiz-" + std::to_string(printer); }

    // Starts (Linux) or reads (Windows) the network; `skip` says why a
    // machine cannot run the tests, `error` what failed.
    bool Start()
    {
#ifndef _WIN32
        std::string why;
        if (!CLurNetHarness::available(&why)) {
            skip = "test network not available: " + why;
            return false;
        }
        m_net.reset(new CLurNetHarness(kHosts));
        if (!m_net->start(&error))
            return false;
        // The IPv6-only computer keeps its IPv6 addresses only.
        std::string output;
        if (CLurNetHarness::command({"ip", "-n", m_net->host_namespace(kIpv6OnlyHost), "-4", "addr", "flush", "dev",
                                     "eth0"},
                                    10000, &output) != 0) {
            error = "removing IPv4 from the IPv6-only host: " + output;
            return false;
        }
        const std::vector<std::string> users = tiq_printer_v3_users();
        const char *const profiles[] = {"varnel2600", "varnel2600", "varnel3000"};
        for (int printer = 1; printer <= 3; ++printer) {
            std::vector<std::string> options = users;
            options.insert(options.end(), {"--sys-name", SysName(printer)});
            if (printer == 2)
                options.push_back("--v3-only");
            m_printers.emplace_back(new CSimPrinter(printer, profiles[printer - 1], options));
            if (!m_printers.back()->start(*m_net, &error))
                return false;
            printers.push_back({m_net->ipv4(printer), m_net->ipv6(printer), m_net->link_local(printer)});
        }
#else
        const char *list = getenv("LUR_WIZ_PRINTERS");
        if (list == nullptr || *list == '\0') {
            error = "LUR_WIZ_PRINTERS is not set (run through tests/vek_wizard/wizard_wine_test.sh)";
            return false;
        }
        std::stringstream all(list);
        std::string entry;
        while (std::getline(all, entry, ';')) {
            std::stringstream fields(entry);
            CPrinter printer;
            fields >> printer.ipv4 >> printer.ipv6 >> printer.linkLocal;
            printers.push_back(printer);
        }
        if (printers.size() != 3) {
            error = "LUR_WIZ_PRINTERS does not describe three printers";
            return false;
        }
#endif
        ready = true;
        return true;
    }

    // The calling thread on the client host while the scope lives: every
    // thread it starts sends from there too.
    class CClientScope {
    public:
        CClientScope(CWizardNet &net, EClient client)
        {
#ifndef _WIN32
            m_scope.reset(new CNamespaceScope(
                net.m_net->host_namespace(client == kIpv6Only ? kIpv6OnlyHost : kDualStackHost)));
            m_entered = m_scope->entered();
#else
            (void)net;
            const char *host = getenv("LUR_WIZ_CLIENT");
            m_entered = host != nullptr && std::string(host) == (client == kIpv6Only ? "ipv6-only" : "dual");
#endif
        }
        bool entered() const { return m_entered; }

    private:
#ifndef _WIN32
        std::unique_ptr<CNamespaceScope> m_scope;
#endif
        bool m_entered = false;
    };

    std::vector<CPrinter> printers;  // printers[0] is printer 1
    bool ready = false;
    std::string skip;
    std::string error;

private:
#ifndef _WIN32
    static const int kDualStackHost = 0;
    static const int kIpv6OnlyHost = 4;
    static const int kHosts = 5;
    std::unique_ptr<CLurNetHarness> m_net;
    std::vector<std::unique_ptr<CSimPrinter>> m_printers;
#endif
};

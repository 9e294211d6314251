// Pieces of the tests that run the TIQ interface against simulated printers
// (tests/printer/simprinter.py) on hosts of the test network harness: one
// agent started on a host with the values file it leaves behind (and, from
// the harness, the scope that moves the calling thread into a host's network
// namespace).
#pragma once
#include <stdlib.h>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>
#include "LurPrinterValues.h"
#include "NetHarness.h"
#include "NetNamespaceScope.h"

// One simulated printer started by simprinter.py on a host; stopped and its
// folder removed when destroyed.
class CSimPrinter {
public:
    CSimPrinter(int host, const std::string &profile, std::vector<std::string> options)
        : m_host(host), m_profile(profile), m_options(std::move(options)),
          m_dir("/tmp/tiq_api_" + std::to_string(getpid()) + "_" + std::to_string(next_number()) + "_" +
                std::to_string(host))
    {
    }
    ~CSimPrinter()
    {
        if (m_started)
            CLurNetHarness::command({"python3", LUR_SIMPRINTER, "stop", "--dir", m_dir}, 15000, nullptr);
        CLurNetHarness::command({"rm", "-rf", m_dir}, 10000, nullptr);
    }

    bool start(CLurNetHarness &net, std::string *error)
    {
        std::vector<std::string> argv = {"python3", LUR_SIMPRINTER, "start",
                                         std::string(LUR_PRINTER_PROFILES) + "/" + m_profile + ".profile",
                                         "--dir", m_dir};
        argv.insert(argv.end(), m_options.begin(), m_options.end());
        std::string output;
        m_started = true;  // stop also after a half-done start
        if (net.run(m_host, argv, 30000, &output) != 0) {
            *error = "simprinter.py start on host " + std::to_string(m_host) + ": " + output;
            return false;
        }
        return m_values.load(m_dir + "/printer.values", error);
    }

    // The values of the printer as started (its variant included).
    const lur_test::PrinterValues &values() const { return m_values; }
    int host() const { return m_host; }

private:
    // Folders of the agents of one process never meet, whichever suite made them.
    static int next_number()
    {
        static int number = 0;
        return ++number;
    }
    CSimPrinter(const CSimPrinter &) = delete;
    CSimPrinter &operator=(const CSimPrinter &) = delete;
    int m_host;
    std::string m_profile;
    std::vector<std::string> m_options;
    std::string m_dir;
    bool m_started = false;
    lur_test::PrinterValues m_values;
};

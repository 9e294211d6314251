// The simulated printers of the zelvek3 network tests, one set per test
// suite, on hosts of the test network harness:
//
//   host 1  the supported model, SNMPv1 and SNMPv3 with the default user
//   host 2  the supported model answering only SNMPv3 (the default user)
//   host 3  a printer of another model
//
// zeltrak5 (and libsnmp with it) stays mapped to the end of the program, so
// that the leak checker still recognises libsnmp's known leak.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "TIQSimPrinterNet.h"
#include "TIQSnmpModes.h"

class CVekPrinterNet {
public:
    static constexpr const char *kSysName = "1.3.6.1.2.1.1.5.0";
    static constexpr const char *kSupportedPrefix = "1.3.6.1.4.1.119.1.40.297.93.1.38.19.3";

    // Starts the network and the printers; `skip` gets why a machine without
    // the harness cannot run the suite, `error` a failure to start.
    bool Start()
    {
        std::string why;
        if (!CLurNetHarness::available(&why)) {
            skip = "test network not available: " + why;
            return false;
        }
        LoadLibraryA("zeltrak5.dll");
        net.reset(new CLurNetHarness(4));
        if (!net->start(&error))
            return false;
        const std::vector<std::string> users = tiq_printer_v3_users();
        std::vector<std::string> v3only = users;
        v3only.push_back("--v3-only");
        printers.emplace_back(new CSimPrinter(1, "varnel2600", users));
        printers.emplace_back(new CSimPrinter(2, "varnel2600", v3only));
        printers.emplace_back(new CSimPrinter(3, "varnel3000", users));
        for (auto &printer : printers) {
            if (!printer->start(*net, &error))
                return false;
        }
        ready = true;
        return true;
    }
    void Stop()
    {
        printers.clear();
        net.reset();
        ready = false;
    }
    std::string SysName(int host) const { return printers[static_cast<size_t>(host - 1)]->values().text(kSysName); }

    std::unique_ptr<CLurNetHarness> net;
    std::vector<std::unique_ptr<CSimPrinter>> printers;
    bool ready = false;
    std::string skip;
    std::string error;
};

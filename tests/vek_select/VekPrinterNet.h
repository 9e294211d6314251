// The simulated printers of the zelvek3 network tests, one set per test
// suite, on hosts of the test network harness:
//
//   host 1  the supported model, SNMPv1 and SNMPv3 with the default user
//   host 2  the supported model answering only SNMPv3 (the default user)
//   host 3  a printer of another model
//   host 4  (only when asked for) the supported model whose first input
//           tray holds media of another colour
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
    // prtInputMediaColor of the first input tray.
    static constexpr const char *kFirstTrayColour = "1.3.6.1.2.1.43.8.2.1.22.1.1";

    // Starts the network and the printers of hosts 1 to `printerCount` (3
    // or 4); `skip` gets why a machine without the harness cannot run the
    // suite, `error` a failure to start.
    bool Start(int printerCount = 3)
    {
        std::string why;
        if (!CLurNetHarness::available(&why)) {
            skip = "test network not available: " + why;
            return false;
        }
        LoadLibraryA("zeltrak5.dll");
        net.reset(new CLurNetHarness(printerCount + 1));
        if (!net->start(&error))
            return false;
        const std::vector<std::string> users = tiq_printer_v3_users();
        std::vector<std::string> v3only = users;
        v3only.push_back("--v3-only");
        printers.emplace_back(new CSimPrinter(1, "varnel2600", users));
        printers.emplace_back(new CSimPrinter(2, "varnel2600", v3only));
        printers.emplace_back(new CSimPrinter(3, "varnel3000", users));
        if (printerCount > 3) {
            std::vector<std::string> blue = users;
            blue.insert(blue.end(), {"--set", kFirstTrayColour, "blue"});
            printers.emplace_back(new CSimPrinter(4, "varnel2600", blue));
        }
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
    std::string SysName(int host) const { return Value(host, kSysName); }
    std::string Value(int host, const char *oid) const
    {
        return printers[static_cast<size_t>(host - 1)]->values().text(oid);
    }

    std::unique_ptr<CLurNetHarness> net;
    std::vector<std::unique_ptr<CSimPrinter>> printers;
    bool ready = false;
    std::string skip;
    std::string error;
};

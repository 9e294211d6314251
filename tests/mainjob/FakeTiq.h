// A TIQ function table of fakes for the tests of the tool's report: one
// simulated printer held in memory, every call recorded, and any step made
// to fail with a chosen status.
#pragma once
#include <stdint.h>
#include <map>
#include <string>
#include <vector>
#include "TiqToolApi.h"

namespace tiqtool_test {

struct FakeFind {
    int32_t transport;
    std::string address;                 // as the tool passed it
};

struct FakeTiq {
    // What the printer answers.
    bool ipv6Available = true;
    std::vector<std::string> ipv4Devices = {"192.0.2.11"};
    std::vector<std::string> ipv6Devices = {"fe80::b%2"};
    bool endlessDevices = false;         // TIQGetDeviceNext never answers 0
    std::string sysName = "PRINTER-ONE";
    int32_t inputTrays = 2;
    int32_t outputTrays = 1;
    std::vector<TIQInputTrayInfoEx> inputRecords;
    std::vector<TIQTonerInfo> tonerRecords;
    // Failures: step name ("find IPv4", "init device", "refresh",
    // "option NAME", "input count", "input record", "output count",
    // "toner count", "alert count", "job count", "charset") -> status.
    std::map<std::string, int32_t> failures;

    // What the tool did.
    std::vector<FakeFind> finds;
    std::vector<FakeFind> setUps;
    std::vector<std::string> filters;
    std::vector<std::string> commands;   // "COMMAND=VALUE"
    int handlesMade = 0;
    int handlesFreed = 0;

    int32_t failure(const std::string &step) const
    {
        auto it = failures.find(step);
        return it == failures.end() ? 0 : it->second;
    }
};

// Resets the fake to a printer with two input trays and one toner, and
// answers the table bound to it.
TiqToolApi fake_tiq_api();
FakeTiq &fake_tiq();

}  // namespace tiqtool_test

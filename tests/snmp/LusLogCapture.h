// A log output that keeps the lines written on the logger "snmp", for tests
// that check what the SNMP engine logs.
#pragma once
#include <string>
#include <vector>

class CLusLogCapture {
public:
    // Attaches the capture to "snmp" with every level enabled and starts
    // with no lines.
    CLusLogCapture();
    ~CLusLogCapture();
    // True when some line captured since construction contains text.
    bool contains(const std::string &text) const;
    std::vector<std::string> lines() const;
};

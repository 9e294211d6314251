// FakeSnmpAgent: request objects without a network, for unit tests of the
// printer management API.
//
// A test program links FakeSnmpAgent.cpp instead of the session area
// (lus_session): its lur_create_get_data and lur_create_find_device_snmp make
// fake request objects that answer from simulated agents held in memory and
// record every request.  An agent's objects come from a simulated printer's
// values file (tests/printer/LurPrinterValues.h), so the profile stays the one
// source of the expected values; a test may remove or change objects, or add
// faults, to reach error branches.  The test target needs
//   target_compile_definitions(T PRIVATE LUR_PRINTER_VALUES_DIR="${CMAKE_BINARY_DIR}/printer")
//   target_include_directories(T PRIVATE ${PROJECT_SOURCE_DIR}/tests/printer)
//   add_dependencies(T lur_printer_values)
//
// Interface (namespace lur_test):
//
//   FakeSnmpNetwork &net = fake_snmp_network();
//   net.reset();                                    // no agents, faults or records
//   FakeAgent &printer = net.add_printer("varnel2600", "192.0.2.10");
//   printer.remove("1.3.6.1.2.1.1.5.0");            // one object
//   printer.remove_subtree("1.3.6.1.2.1.43.8.2.1.13");   // a column (or any subtree)
//   printer.set_integer(oid, 5); printer.set_text(oid, "x"); printer.set_oid(oid, "1.3.6");
//   printer.silent = true;                          // every request to it times out
//   net.add_fault({FakeStep::kInit, kLurTimeout, 3});   // request number 3 fails in init
//   ... run the code under test ...
//   net.requests()                                  // what was asked, in order
//   net.live_objects()                              // request objects not yet destroyed
//
// How the fake agents answer (the way Debian's snmpd answers SNMPv1):
// - A unicast request goes to the agent with that address text and protocol;
//   without one, or when the agent is silent or does not know the community,
//   the request answers kLurTimeout.  Agents know "public" and "private" for
//   reading and "private" for writing (FakeAgent's communities).  An SNMPv3
//   request (version 2) is answered whatever its community.
// - GET: when every object exists, their values; otherwise the agent answers
//   noSuchName and the request reads back its own NULL values (texts stay
//   unchanged, integers read -1), as the real request objects do.
// - Walk: GET-NEXT in lockstep over all columns, one row PDU per step while
//   the first name lies under the root; a column that ends early moves into
//   whatever object follows it.  The walk ends with 0 at the end of the
//   objects or when the first name leaves the root.
// - SET: kLurNotFound unless every object exists, is writable (rw in the
//   values file, or made so) and the community is the write community; an
//   accepted SET changes the objects.
// - Broadcast (find device): every agent of the request's protocol that
//   answers at all gives one packet: the GET reply and a target holding the
//   agent's address.
// - With reply_without_bindings an agent answers with an empty PDU (GET
//   forms then answer kLurNotFound, a walk kLurNotFound).
// - classify_address is the socket utility's lur_classify_address.
#pragma once
#include <stdint.h>
#include <deque>
#include <map>
#include <string>
#include <vector>
#include "ELurStatus.h"
#include "ILurNetworkAddress.h"
#include "LurPrinterValues.h"

namespace lur_test {

// The values file of a printer profile of tests/printer/profiles.
std::string printer_values_path(const std::string &profile);

struct FakeAgent {
    std::string address;
    ILurNetworkAddress::EProtocol protocol = ILurNetworkAddress::kIPv4;
    std::map<std::string, PrinterValue, LurOidLess> objects;
    std::vector<std::string> readCommunities{"public", "private"};
    std::string writeCommunity = "private";
    bool silent = false;
    bool reply_without_bindings = false;
    // Not empty: a GET is answered with the asked values under this name.
    std::string reply_name;

    const PrinterValue *find(const std::string &oid) const;
    void remove(const std::string &oid);
    // The object named prefix and every object below it.
    void remove_subtree(const std::string &prefix);
    void set_integer(const std::string &oid, int32_t value, bool writable = false);
    void set_text(const std::string &oid, const std::string &text);
    void set_oid(const std::string &oid, const std::string &value);
};

// The steps of a request object at which a fault can be placed.
enum class FakeStep { kCreate, kInit, kAddOid, kSend };

// The step fails with status.  request: the number of the request object
// (0 for the first made since reset), or -1 for every request.
struct FakeFault {
    FakeStep step;
    ELurStatus status;
    int request = -1;
};

// One request object as it was used.
struct FakeRequest {
    enum Kind { kNotSent, kGet, kWalk, kSet, kBroadcast };

    int number = 0;
    bool findDevice = false;        // made by lur_create_find_device_snmp
    bool created = false;           // false: the factory failed
    bool destroyed = false;
    Kind kind = kNotSent;
    std::string address;
    ILurNetworkAddress::EProtocol protocol = ILurNetworkAddress::kNoProtocol;
    uint16_t port = 0;
    int32_t version = -1;
    int32_t timeout = 0;
    int32_t retries = 0;
    uint32_t maxMessageSize = 0;
    std::string community = "public";
    bool communitySet = false;
    bool usmGiven = false;
    std::string userName, authPassPhrase, privPassPhrase, contextName;
    int32_t securityLevel = 0, authProtocol = 0, privProtocol = 0;
    std::vector<std::string> oids;  // as sent, instance included
    std::vector<int32_t> setValues; // the INTEGER of each SET binding
    std::string root;               // of a walk
    int rows = 0;                   // rows a walk handed out
    ELurStatus result = kLurOk;     // of the sending operation
};

class FakeSnmpNetwork {
public:
    void reset();

    FakeAgent &add_agent(const std::string &address,
                         ILurNetworkAddress::EProtocol protocol = ILurNetworkAddress::kIPv4);
    // An agent with the objects of a printer profile's values file (a gtest
    // failure when the file cannot be read).
    FakeAgent &add_printer(const std::string &profile, const std::string &address,
                           ILurNetworkAddress::EProtocol protocol = ILurNetworkAddress::kIPv4);
    FakeAgent *agent(const std::string &address);

    void add_fault(const FakeFault &fault);

    const std::vector<FakeRequest> &requests() const { return m_requests; }
    // The first request whose first OID begins with oid, or null.
    const FakeRequest *find_request(const std::string &oid) const;
    int live_objects() const { return m_live; }

    // Used by the fake request objects.
    FakeRequest &record(int number) { return m_requests[static_cast<size_t>(number)]; }
    int new_request(bool findDevice);
    void object_created() { ++m_live; }
    void object_destroyed() { --m_live; }
    // The fault placed at this step of this request, or kLurOk.
    ELurStatus fault(FakeStep step, int request) const;
    std::deque<FakeAgent> &agents() { return m_agents; }

private:
    // A deque: agents handed out by reference stay where they are.
    std::deque<FakeAgent> m_agents;
    std::vector<FakeFault> m_faults;
    std::vector<FakeRequest> m_requests;
    int m_live = 0;
};

// The process-wide fake network that the factories answer from.
FakeSnmpNetwork &fake_snmp_network();

}  // namespace lur_test

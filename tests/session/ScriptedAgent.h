// A scripted SNMP test agent: a thread that receives on a loopback datagram
// socket of the product (so the same test runs on Linux and under Wine),
// records every request and lets the test's handler decide what to answer,
// from which of its sockets, and how often.  Every wait is bounded.
#pragma once
#include <stdint.h>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "ILurDataGramSocket.h"
#include "ILusPdu.h"

typedef std::vector<unsigned char> CAgentBytes;

// One request as the agent saw it.
struct CAgentRequest {
    CAgentBytes bytes;
    bool decoded = false;
    int32_t request_id = 0;
    ELusPduType type = kPduNone;
    std::vector<std::string> names;     // the bindings' names, in order
    std::vector<std::string> values;    // their values as text ("" for NULL)
    std::string community;
    int32_t version = -1;
    uint16_t source_port = 0;
    uint64_t at_ms = 0;                 // since the agent started
};

class CScriptedAgent {
public:
    // Called on the agent's thread for every datagram, with its number
    // (0-based) among those received.
    typedef std::function<void(CScriptedAgent &agent, const CAgentRequest &request, size_t n)> Handler;

    // sockets: how many reply sockets besides the receiving one (index 0),
    // each on a port of its own.
    explicit CScriptedAgent(Handler handler, int extra_sockets = 0);
    ~CScriptedAgent();

    bool start();
    void stop();
    uint16_t port() const { return m_port; }
    uint16_t port_of(int socket_index) const;

    // Sends bytes from one of the agent's sockets to the request's sender.
    void send(int socket_index, const CAgentBytes &bytes, const CAgentRequest &to);
    std::vector<CAgentRequest> requests();

    // A response to the request: its request id unless another is given,
    // its names with the values given (by text, INTEGER when the text is a
    // number, OCTET STRING otherwise; missing values are NULL).
    static CAgentBytes response(const CAgentRequest &request, int32_t error_status = 0,
                                int32_t error_index = 0, const std::vector<std::string> &values = {},
                                const std::vector<std::string> *names = nullptr);
    static CAgentBytes response_with_id(int32_t request_id, const std::vector<std::string> &names,
                                        const std::vector<std::string> &values, int32_t error_status = 0,
                                        int32_t error_index = 0, ELusPduType type = kPduResponse,
                                        const char *community = "public");

private:
    void run();

    Handler m_handler;
    std::vector<ILurDataGramSocket *> m_sockets;
    uint16_t m_port;
    std::atomic<bool> m_stop;
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<CAgentRequest> m_requests;
    uint64_t m_start_ms;
};

// Milliseconds of a steady clock.
uint64_t lus_test_now_ms();

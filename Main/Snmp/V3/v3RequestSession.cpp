#include "v3RequestSession.h"

#include <new>
#include <stdlib.h>
#include <string.h>

#include "CLurByteString.h"
#include "ILurNetworkAddress.h"
#include "ILusPdu.h"
#include "ILusSnmpPacket.h"
#include "ILusUsmTarget.h"
#include "LurRequestId.h"
#include "LusNetSnmp.h"
#include "LusV3ErrorMaps.h"
#include "LusV3Platform.h"
#include "v3RequestBuilder.h"
#include "v3ResponseReader.h"

namespace {

const char kTraceSendSync[] = "v3RequestSession::send_sync(ILusSnmpPacket*)";
const char kTraceSendSyncInternal[] = "v3RequestSession::send_sync_internal(ILusPdu*, ILusSnmpTarget*)";
const char kTraceBroadcastPacket[] = "v3RequestSession::send_broad_cast_sync(ILusSnmpPacket*, ILusSnmpPacketList**)";
const char kTraceBroadcast[] =
    "v3RequestSession::send_broad_cast_sync(ILusPdu*, ILusSnmpTarget*, ILusSnmpPacketList**)";
const char kTraceDiscovery[] = "v3RequestSession::get_engine_id_broad_cast";
const char kTraceCallback[] = "broadcast_callback";

ILusUsmTarget *usm_view(const ILusSnmpTarget *target)
{
    void *view = nullptr;
    if (target != nullptr)
        target->query(kTargetViewUsm, &view);
    return static_cast<ILusUsmTarget *>(view);
}

// Whether the list already holds a target for the sender; *broken when an
// element lacks its target, address or text.
bool known_sender(LusDiscoveryList *list, const char *sender, size_t length, bool *broken)
{
    *broken = false;
    for (uint32_t i = 0; i < list->size(); ++i) {
        ILusSnmpTarget *known = list->at(i);
        ILurNetworkAddress *address = known != nullptr ? known->get_address() : nullptr;
        const char *text = address != nullptr ? address->get_address() : nullptr;
        if (text == nullptr) {
            *broken = true;
            return false;
        }
        if (strlen(text) == length && memcmp(text, sender, length) == 0)
            return true;
    }
    return false;
}

// Appends a target for an agent heard for the first time: its source address
// (port 0) and the engine ID of its answer.
void remember_agent(LusDiscoveryList *list, const netsnmp_pdu *pdu)
{
    size_t length = 0;
    const char *sender = lus_pdu_sender(pdu, &length);
    if (sender == nullptr || length == 0)
        return;
    bool broken = false;
    if (known_sender(list, sender, length, &broken) || broken)
        return;
    char text[256];
    size_t n = length < sizeof(text) - 1 ? length : sizeof(text) - 1;
    memcpy(text, sender, n);
    text[n] = '\0';
    ELurStatus status = kLurOk;
    ILurNetworkAddress *address = lur_create_network_address_from_string(text, 0, &status);
    if (address == nullptr)
        return;
    if (status != kLurOk) {
        address->destroy();
        return;
    }
    ILusUsmTarget *agent = lus_create_usm_target(&status);
    if (agent == nullptr) {
        address->destroy();
        return;
    }
    if (status != kLurOk || agent->set_address(address) != kLurOk ||
        agent->set_engine_id(pdu->securityEngineID, pdu->securityEngineIDLen) != kLurOk ||
        !list->push_back(agent)) {
        agent->release_usm_target();
    } else if (CLusNetSnmpBracket *inside = CLusNetSnmpBracket::current()) {
        // The agent's time window, learned from its report, serves the
        // request that follows.
        inside->keep_engine(pdu->securityEngineID, pdu->securityEngineIDLen);
    }
    address->destroy();
}

// While it handles an agent's report, the library may take that agent's
// engine ID for the discovery session; a resent probe would then carry it and
// no longer be the probe to every agent.  The session forgets it again.
void forget_engine_id(netsnmp_session *session)
{
    if (session->securityEngineIDLen != 0 || session->securityEngineID != nullptr) {
        free(session->securityEngineID);
        session->securityEngineID = nullptr;
        session->securityEngineIDLen = 0;
    }
    if (session->contextEngineIDLen != 0 || session->contextEngineID != nullptr) {
        free(session->contextEngineID);
        session->contextEngineID = nullptr;
        session->contextEngineIDLen = 0;
    }
}

// The discovery's per-message callback.  It always answers 2: the library
// then keeps the probe outstanding after each report, so that every agent's
// answer arrives here until the probe's time-out ends the wait.
int broadcast_callback(int operation, netsnmp_session *session, int reqid, netsnmp_pdu *pdu, void *magic)
{
    CLusV3Trace trace(kTraceCallback);
    struct synch_state *state = static_cast<struct synch_state *>(magic);
    if (state == nullptr || session == nullptr)
        return 2;
    if (reqid != state->reqid && pdu != nullptr && pdu->command != SNMP_MSG_REPORT)
        return 2;
    LusDiscoveryList *list = static_cast<LusDiscoveryList *>(session->myvoid);
    switch (operation) {
    case NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE:
        if (pdu != nullptr && list != nullptr)
            remember_agent(list, pdu);
        forget_engine_id(session);
        break;
    case NETSNMP_CALLBACK_OP_TIMED_OUT:
        state->waiting = 0;
        if (list == nullptr || list->empty()) {
            state->status = STAT_TIMEOUT;
            session->s_snmp_errno = SNMPERR_TIMEOUT;
        }
        break;
    case NETSNMP_CALLBACK_OP_DISCONNECT:
        state->waiting = 0;
        state->pdu = nullptr;
        state->status = STAT_ERROR;
        session->s_snmp_errno = SNMPERR_ABORT;
        break;
    default:
        break;
    }
    return 2;
}

// A library status after a synchronous request as ours, the failure logged.
ELurStatus synch_failure(int synch_status, netsnmp_session *session, const char *call)
{
    if (synch_status == STAT_SUCCESS)
        return kLurOk;
    lus_log_session_error(session, call);
    int mapped = lus_map_synch_status(synch_status);
    if (mapped == -1)
        mapped = lus_map_snmp_error(session != nullptr ? session->s_snmp_errno : SNMPERR_GENERR);
    return static_cast<ELurStatus>(mapped);
}

bool skips_agent(ELurStatus status)
{
    return status == kLurTimeout || status == kLurReceiveFailed || status == kLurSecurityFailure ||
           status == kLurDecodeError;
}

// The builder and the reader of one exchange, freed together.
struct Exchange {
    v3RequestBuilder *builder;
    v3ResponseReader *reader;
    explicit Exchange(bool probe)
        : builder(new (std::nothrow) v3RequestBuilder(probe)), reader(new (std::nothrow) v3ResponseReader())
    {
    }
    ~Exchange()
    {
        delete builder;
        delete reader;
    }
    Exchange(const Exchange &) = delete;
    Exchange &operator=(const Exchange &) = delete;
    bool made() const { return builder != nullptr && reader != nullptr; }
};

// Puts back what send_sync and send_broad_cast_sync took out of a packet.
struct PacketParts {
    ILusSnmpPacket *packet;
    ILusPdu *pdu;
    ILusSnmpTarget *target;
    explicit PacketParts(ILusSnmpPacket *p) : packet(p), pdu(p->detach_pdu()), target(p->detach_target()) {}
    ~PacketParts()
    {
        packet->set_pdu(pdu);
        packet->set_target(target);
    }
    PacketParts(const PacketParts &) = delete;
    PacketParts &operator=(const PacketParts &) = delete;
};

// At most this many agents of one discovery are asked, all at once.
const uint32_t kMaxAgentsAsked = 128;
const uint32_t kLusLogWarn = 2;

// The per-agent requests of a broadcast: a copy of the request PDU and of
// the target, aimed at the agent with its engine ID, and the request's
// status.
class AgentRequests {
public:
    AgentRequests(v3RequestSession *session, const CLusNetSnmpBracket *discovery, uint32_t count)
        : m_session(session), m_discovery(discovery), m_count(count),
          m_items(new (std::nothrow) Item[count > 0 ? count : 1])
    {
    }
    ~AgentRequests()
    {
        for (uint32_t i = 0; m_items != nullptr && i < m_count; ++i) {
            if (m_items[i].request != nullptr)
                m_items[i].request->release();
            if (m_items[i].target != nullptr)
                m_items[i].target->release();
        }
        delete[] m_items;
    }
    AgentRequests(const AgentRequests &) = delete;
    AgentRequests &operator=(const AgentRequests &) = delete;
    bool made() const { return m_items != nullptr; }
    bool prepared(uint32_t i) const { return m_items[i].request != nullptr; }
    ELurStatus status(uint32_t i) const { return m_items[i].status; }

    // The copies for agent i; kLurBadArgument when a target has no
    // user-based view, another failure when a copy cannot be made.
    ELurStatus prepare(uint32_t i, ILusPdu *pdu, ILusSnmpTarget *target, ILusSnmpTarget *agent)
    {
        Item &item = m_items[i];
        ELurStatus made = kLurOk;
        ILusSnmpTarget *clone = target->clone(&made);
        if (clone == nullptr || made != kLurOk) {
            if (clone != nullptr)
                clone->release();
            return made != kLurOk ? made : kLurNoMemory;
        }
        ILusUsmTarget *clone_usm = usm_view(clone);
        ILusUsmTarget *agent_usm = usm_view(agent);
        if (clone_usm == nullptr || agent_usm == nullptr) {
            clone->release();
            return kLurBadArgument;
        }
        clone->set_address(agent->get_address());
        const CLurByteString *engine = agent_usm->get_engine_id();
        if (engine != nullptr)
            clone_usm->set_engine_id(reinterpret_cast<const unsigned char *>(engine->data()), engine->length());
        else
            clone_usm->set_engine_id(nullptr, 0);
        ILusPdu *request = pdu->clone(&made);
        if (request == nullptr || made != kLurOk) {
            if (request != nullptr)
                request->release();
            clone->release();
            return made != kLurOk ? made : kLurNoMemory;
        }
        item.request = request;
        item.target = clone;
        item.engine = engine;
        return kLurOk;
    }

    // Thread work: request i in a bracket of its own, which starts with the
    // agent's time window from the discovery.
    static void run(void *context, uint32_t i)
    {
        AgentRequests *self = static_cast<AgentRequests *>(context);
        Item &item = self->m_items[i];
        if (item.request == nullptr)
            return;
        CLusNetSnmpBracket bracket;
        if (item.engine != nullptr)
            bracket.adopt_time(*self->m_discovery, reinterpret_cast<const u_char *>(item.engine->data()),
                               item.engine->length());
        item.status = self->m_session->send_sync_internal(item.request, item.target);
    }

    // Moves request i and its target into the packet.
    void hand_over(uint32_t i, ILusSnmpPacket *packet)
    {
        packet->set_pdu(m_items[i].request);
        packet->set_target(m_items[i].target);
        m_items[i].request = nullptr;
        m_items[i].target = nullptr;
    }

private:
    struct Item {
        ILusPdu *request = nullptr;
        ILusSnmpTarget *target = nullptr;
        const CLurByteString *engine = nullptr;   // the discovered agent's, lent
        ELurStatus status = kLurOk;
    };
    v3RequestSession *m_session;
    const CLusNetSnmpBracket *m_discovery;
    uint32_t m_count;
    Item *m_items;
};

}  // namespace

void v3RequestSession::destroy()
{
    delete this;
}

ELurStatus v3RequestSession::send_sync(ILusPdu *pdu, ILusSnmpTarget *target)
{
    CLusV3Trace trace(kTraceSendSync);
    CLusNetSnmpBracket bracket;
    return send_sync_internal(pdu, target);
}

ELurStatus v3RequestSession::send_sync(ILusSnmpPacket *packet)
{
    CLusV3Trace trace(kTraceSendSync);
    if (packet == nullptr)
        return kLurBadArgument;
    PacketParts parts(packet);
    return send_sync(parts.pdu, parts.target);
}

ELurStatus v3RequestSession::send_broad_cast_sync(ILusSnmpPacket *packet, ILusSnmpPacketList **out)
{
    CLusV3Trace trace(kTraceBroadcastPacket);
    if (packet == nullptr)
        return kLurBadArgument;
    PacketParts parts(packet);
    return send_broad_cast_sync(parts.pdu, parts.target, out);
}

ELurStatus v3RequestSession::send_sync_internal(ILusPdu *pdu, ILusSnmpTarget *target)
{
    CLusV3Trace trace(kTraceSendSyncInternal);
    if (pdu == nullptr || target == nullptr)
        return kLurBadArgument;
    Exchange exchange(false);
    if (!exchange.made())
        return kLurNoMemory;
    v3RequestBuilder *builder = exchange.builder;
    pdu->set_request_id(lur_next_request_id());
    ELurStatus status = builder->build(pdu, target);
    if (status == kLurOk) {
        netsnmp_pdu *response = nullptr;
        int synch = lus_sess_synch_response(builder->session_handle(), builder->take_request_pdu(), &response);
        status = synch_failure(synch, builder->session(), "snmp_synch_response");
        if (response != nullptr) {
            ELurStatus read = exchange.reader->read_response(response, pdu, target);
            if (status == kLurOk)
                status = read;
        } else if (status == kLurOk) {
            status = kLurReceiveFailed;
        }
    }
    return status;
}

ELurStatus v3RequestSession::get_engine_id_broad_cast(ILusSnmpTarget *target, LusDiscoveryList *list)
{
    CLusV3Trace trace(kTraceDiscovery);
    if (target == nullptr || list == nullptr)
        return kLurBadArgument;
    Exchange exchange(true);
    if (!exchange.made())
        return kLurNoMemory;
    v3RequestBuilder *builder = exchange.builder;
    ELurStatus status = kLurOk;
    ILusPdu *probe = lus_create_pdu(&status);
    if (probe != nullptr && status == kLurOk) {
        probe->set_request_id(lur_next_request_id());
        status = builder->build(probe, target);
        if (status == kLurOk) {
            netsnmp_session *session = builder->session();
            session->flags |= SNMP_FLAGS_DONT_PROBE;
            session->myvoid = list;
            lus_sess_set_broadcast(builder->session_handle());
            netsnmp_pdu *response = nullptr;
            // The library owns the probe from here on; the builder forgets it.
            int synch = lus_sess_synch_response_cb(builder->session_handle(), builder->take_request_pdu(),
                                                   &response, broadcast_callback);
            status = synch_failure(synch, session, "snmp_sess_synch_response_cb");
            session->myvoid = nullptr;
            if (response != nullptr)
                snmp_free_pdu(response);
            // The wait always ends by the probe's time-out: with or without
            // agents, that is how a discovery ends.
            if (status == kLurTimeout)
                status = kLurOk;
        }
    }
    if (probe != nullptr)
        probe->release();
    return status;
}

ELurStatus v3RequestSession::send_broad_cast_sync(ILusPdu *pdu, ILusSnmpTarget *target, ILusSnmpPacketList **out)
{
    CLusNetSnmpBracket bracket;
    CLusV3Trace trace(kTraceBroadcast);
    if (pdu == nullptr || target == nullptr || out == nullptr)
        return kLurBadArgument;
    LusDiscoveryList agents;
    ELurStatus status = get_engine_id_broad_cast(target, &agents);
    if (status != kLurOk)
        return status;
    ILusSnmpPacketList *results = lus_create_packet_list(&status);
    if (results == nullptr)
        return status != kLurOk ? status : kLurNoMemory;
    if (status != kLurOk) {
        results->destroy();
        return status;
    }
    uint32_t count = agents.size();
    if (count > kMaxAgentsAsked) {
        lus_v3_log(kLusLogWarn, "%s: %u agents answered the probe; the first %u are asked", kTraceBroadcast,
                   static_cast<unsigned>(count), static_cast<unsigned>(kMaxAgentsAsked));
        count = kMaxAgentsAsked;
    }
    AgentRequests requests(this, &bracket, count);
    if (!requests.made()) {
        results->destroy();
        return kLurNoMemory;
    }

    // Every agent's request and target first, then all requests at once, each
    // in a bracket of its own on a thread of its own: the answers are
    // collected in one window of the target's time-out and retries, however
    // many agents there are.
    ELurStatus running = kLurOk;
    for (uint32_t i = 0; i < count; ++i) {
        ELurStatus made = requests.prepare(i, pdu, target, agents.at(i));
        if (made == kLurBadArgument) {
            results->destroy();
            return made;
        }
        if (made != kLurOk)
            running = made;
    }
    bracket.pause();
    lus_v3_run_on_threads(count, AgentRequests::run, &requests);
    bracket.resume();

    for (uint32_t i = 0; i < count; ++i) {
        if (!requests.prepared(i))
            continue;
        running = requests.status(i);
        if (running == kLurOk) {
            ELurStatus made = kLurOk;
            ILusSnmpPacket *packet = lus_create_packet(&made);
            if (packet == nullptr || made != kLurOk) {
                if (packet != nullptr)
                    packet->release();
                running = made != kLurOk ? made : kLurNoMemory;
                break;
            }
            requests.hand_over(i, packet);
            made = results->add_back(packet);
            if (made != kLurOk) {
                packet->release();
                running = made;
                break;
            }
            continue;
        }
        if (!skips_agent(running))
            break;
    }
    if (running == kLurOk || skips_agent(running)) {
        *out = results;
        return kLurOk;
    }
    results->destroy();
    return running;
}

ILusSnmpSession *lus_create_v3_session(ELurStatus *err)
{
    v3RequestSession *session = new (std::nothrow) v3RequestSession();
    if (err != nullptr)
        *err = session != nullptr ? kLurOk : kLurNoMemory;
    return session;
}

namespace {
// Makes the SNMPv3 session available to the dispatcher as soon as the
// library is loaded.
struct RegisterV3Session {
    RegisterV3Session() { lus_register_v3_session_factory(lus_create_v3_session); }
} s_register_v3_session;
}  // namespace

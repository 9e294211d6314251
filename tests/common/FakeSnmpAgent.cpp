/*
 * Replaces the SNMP session layer in tests: the factories at the end hand out request objects that
 * open no socket and answer from agents held in memory. One shared network object holds the
 * agents, the planned faults and a record per request. A request finds its record by number and
 * writes its parameters, OIDs and result there, so a test can still read them after the object is
 * destroyed. init() has to succeed before OIDs are added or anything is sent, and each sending
 * call first passes the fault check and then looks for agents that answer.
 */
#include "FakeSnmpAgent.h"

#include <string.h>
#include <gtest/gtest.h>
#include "ILurByteString.h"
#include "ILurFindDeviceSnmp.h"
#include "ILurGetData.h"
#include "ILusOid.h"
#include "ILusPdu.h"
#include "ILusSnmpPacket.h"
#include "ILusSnmpTarget.h"
#include "ILusSnmpValue.h"
#include "LurSocketUtility.h"

#ifndef LUR_PRINTER_VALUES_DIR
#error "the test target defines LUR_PRINTER_VALUES_DIR (see FakeSnmpAgent.h)"
#endif

namespace lur_test {

namespace {

// A walk of the shipped profiles takes a few dozen steps; this only stops a
// faulty walk.
constexpr int kMaxWalkSteps = 100000;

// Accepts strict descendants only. The dot check keeps "1.3.60" from counting as below "1.3.6",
// and the size check comes first so that the index is valid; the prefix itself does not match.
bool has_prefix(const std::string &oid, const std::string &prefix)
{
    return oid.size() > prefix.size() && oid.compare(0, prefix.size(), prefix) == 0 && oid[prefix.size()] == '.';
}

// Turns a stored value into a new SNMP value, or null when it cannot be created.
ILusSnmpValue *make_value(const PrinterValue &v)
{
    if (v.type == "integer")
        return lus_create_int_value(static_cast<int32_t>(v.number), kSmiInteger);
    if (v.type == "counter")
        return lus_create_uint_value(static_cast<uint32_t>(v.number), kSmiCounter32);
    if (v.type == "gauge")
        return lus_create_uint_value(static_cast<uint32_t>(v.number), kSmiGauge32);
    if (v.type == "timeticks")
        return lus_create_uint_value(static_cast<uint32_t>(v.number), kSmiTimeTicks);
    if (v.type == "object_id") {
        ILusOid *oid = lus_create_oid_from_text(v.oidValue.c_str());
        return oid;
    }
    // Any other type name, "octet_str" from set_text() included, becomes an octet string; an empty
    // one is left without bytes.
    ILusSnmpValue *value = lus_create_value(kSmiOctetString);
    if (value != nullptr && !v.octets.empty())
        value->set_bytes(v.octets.data(), v.octets.size());
    return value;
}

// The reply of an agent to a GET of names: the values, or (noSuchName) the
// request's NULL values when any object is missing.
ILusPdu *get_reply(const FakeAgent &agent, const std::vector<std::string> &names)
{
    ILusPdu *pdu = lus_create_pdu();
    if (pdu == nullptr)
        return nullptr;
    pdu->set_type(kPduResponse);
    // Leaves before the error status and the bindings are set, so the caller gets a response with
    // nothing in it.
    if (agent.reply_without_bindings)
        return pdu;
    // One missing object spoils the whole reply: of three names with one unknown, all three come
    // back without a value and the status is 2.
    bool all = true;
    for (const std::string &name : names)
        all = all && agent.find(name) != nullptr;
    pdu->set_error_status(all ? 0 : 2);
    for (const std::string &name : names) {
        // A reply_name replaces the name in each binding, while the value still comes from the
        // object asked for. A test can so produce an answer to a different question.
        ILusOid *oid = lus_create_oid_from_text(agent.reply_name.empty() ? name.c_str() : agent.reply_name.c_str());
        ILusSnmpValue *value = all ? make_value(*agent.find(name)) : nullptr;
        pdu->add_varbind_back(oid, value);
    }
    return pdu;
}

// Version 2 requests carry USM parameters instead of a community, so they are accepted without a
// comparison. User name and pass phrases are only recorded for the test to check.
bool knows_community(const FakeAgent &agent, const FakeRequest &r)
{
    if (r.version == 2)
        return true;
    for (const std::string &c : agent.readCommunities) {
        if (c == r.community)
            return true;
    }
    return false;
}

// The request's common state: its number and whether init succeeded.
class CFakeRequestBase {
protected:
    explicit CFakeRequestBase(int number) : m_number(number) { fake_snmp_network().object_created(); }
    // Not virtual and therefore protected: the derived classes delete themselves in destroy(). The
    // record stays in the network, which is why it can carry the destroyed flag.
    ~CFakeRequestBase()
    {
        fake_snmp_network().record(m_number).destroyed = true;
        fake_snmp_network().object_destroyed();
    }

    FakeRequest &rec() { return fake_snmp_network().record(m_number); }

    // Null counts as an empty community, and longer names are cut to 255 characters. The value
    // reaches the record, and with it the agents' check, only at the next init(), so it has to be
    // set before that call.
    void do_set_community(const char *community)
    {
        std::string text = community != nullptr ? community : "";
        m_community = text.substr(0, 255);
        m_communitySet = true;
    }

    ELurStatus do_init(const char *address, ILurNetworkAddress::EProtocol protocol, uint16_t port, int32_t version,
                       const LurUsmParams *usm, int32_t timeout_ms, int32_t retries, uint32_t max_message_size)
    {
        // Cleared first, so that a failed second init() leaves the request unusable instead of
        // running on the old settings.
        m_ready = false;
        // The record is filled before any check, so a test can inspect the arguments of an init()
        // that fails.
        FakeRequest &r = rec();
        r.address = address != nullptr ? address : "";
        r.protocol = protocol;
        r.port = port;
        r.version = version;
        r.timeout = timeout_ms;
        r.retries = retries;
        r.maxMessageSize = max_message_size;
        r.community = m_community;
        r.communitySet = m_communitySet;
        // Each init() starts with an empty list, so OIDs have to be added after it.
        r.oids.clear();
        r.setValues.clear();
        r.usmGiven = usm != nullptr;
        if (usm != nullptr) {
            r.userName = usm->user_name != nullptr ? usm->user_name : "";
            r.securityLevel = usm->security_level;
            r.authProtocol = usm->auth_protocol;
            r.privProtocol = usm->priv_protocol;
            r.authPassPhrase = usm->auth_pass_phrase != nullptr ? usm->auth_pass_phrase : "";
            r.privPassPhrase = usm->priv_pass_phrase != nullptr ? usm->priv_pass_phrase : "";
            r.contextName = usm->context_name != nullptr ? usm->context_name : "";
        }
        if (version == 2 && usm == nullptr)
            return kLurBadArgument;
        // A planned fault comes before the address check and so hides a bad address.
        ELurStatus status = fake_snmp_network().fault(FakeStep::kInit, m_number);
        if (status != kLurOk)
            return status;
        ILurNetworkAddress::EProtocol classified = ILurNetworkAddress::kNoProtocol;
        // The address must be of the protocol the caller names; a valid address of another
        // protocol is refused as well.
        if (lur_classify_address(address, &classified) != kLurOk || classified != protocol)
            return kLurBadArgument;
        m_ready = true;
        return kLurOk;
    }

    ELurStatus do_add(const char *oid, const char *instance, bool hasValue, int32_t value)
    {
        if (!m_ready)
            return kLurNotInitialized;
        ELurStatus status = fake_snmp_network().fault(FakeStep::kAddOid, m_number);
        if (status != kLurOk)
            return status;
        ILusOid *checked = lus_create_oid_from_text(oid, &status);
        if (checked == nullptr)
            return status != kLurOk ? status : kLurNoMemory;
        checked->release();
        std::string name = oid;
        if (instance != nullptr && instance[0] != '\0')
            name += std::string(".") + instance;
        rec().oids.push_back(name);
        // set_data() pairs setValues[i] with oids[i], so a request meant for it must add each OID
        // together with a value.
        if (hasValue)
            rec().setValues.push_back(value);
        return kLurOk;
    }

    // The agent a unicast request reaches, or null (the request times out).
    FakeAgent *reach()
    {
        FakeRequest &r = rec();
        for (FakeAgent &agent : fake_snmp_network().agents()) {
            // The first agent with this address and protocol decides. If it is silent or does not
            // know the community, no other is tried and the caller sees a timeout, since an SNMP
            // agent does not answer an unknown community.
            if (agent.address == r.address && agent.protocol == r.protocol)
                return !agent.silent && knows_community(agent, r) ? &agent : nullptr;
        }
        return nullptr;
    }

    // Starts a sending operation: the kind, then a fault or a missing init.
    ELurStatus begin_send(FakeRequest::Kind kind)
    {
        // Recorded before the checks, so a refused send still shows what was tried. A missing
        // init() is reported ahead of any planned fault. finish() has already stored the status,
        // so callers just return a failure; on success a later finish() replaces the stored
        // kLurOk.
        rec().kind = kind;
        if (!m_ready)
            return finish(kLurNotInitialized);
        return finish(fake_snmp_network().fault(FakeStep::kSend, m_number));
    }

    ELurStatus finish(ELurStatus status)
    {
        rec().result = status;
        return status;
    }

    int m_number;
    bool m_ready = false;
    // Used when set_community() is never called; m_communitySet tells that case from an explicit
    // "public".
    std::string m_community = "public";
    bool m_communitySet = false;
};

class CFakeGetData final : public ILurGetData, private CFakeRequestBase {
public:
    explicit CFakeGetData(int number) : CFakeRequestBase(number) {}

    // The destructor is private, so destroy() is the way to end the object, which must not be used
    // afterwards.
    void destroy() override { delete this; }
    void set_community(const char *community) override { do_set_community(community); }
    ELurStatus init(const char *address, ILurNetworkAddress::EProtocol protocol, uint16_t port, int32_t version,
                    const LurUsmParams *usm, int32_t timeout_ms, int32_t retries,
                    uint32_t max_message_size) override
    {
        return do_init(address, protocol, port, version, usm, timeout_ms, retries, max_message_size);
    }
    ELurStatus add_oid_string(const char *oid, bool scalar) override
    {
        return do_add(oid, scalar ? "0" : nullptr, false, 0);
    }
    ELurStatus add_oid_string(const char *oid, const char *instance, int32_t value) override
    {
        return do_add(oid, instance, true, value);
    }

    ELurStatus set_data() override
    {
        ELurStatus status = begin_send(FakeRequest::kSet);
        if (status != kLurOk)
            return status;
        FakeAgent *agent = reach();
        if (agent == nullptr)
            return finish(kLurTimeout);
        const FakeRequest &r = rec();
        // reach() has already required the community to be among the read communities, so a
        // writing community must be listed there too or the request times out before this check.
        bool accepted = r.version == 2 || r.community == agent->writeCommunity;
        // All or nothing: each object must exist, be writable and be an integer before the first
        // one is changed.
        for (const std::string &name : r.oids) {
            const PrinterValue *v = agent->find(name);
            accepted = accepted && v != nullptr && v->writable && v->type == "integer";
        }
        if (!accepted)
            return finish(kLurNotFound);
        for (size_t i = 0; i < r.oids.size(); ++i)
            agent->set_integer(r.oids[i], r.setValues[i], true);
        return finish(kLurOk);
    }

    ELurStatus get_data(ILusPduList *rows, const char *root) override
    {
        // Bad arguments return before begin_send(), so neither kind nor result is recorded for
        // them.
        if (rows == nullptr || root == nullptr)
            return kLurBadArgument;
        ELurStatus status = begin_send(FakeRequest::kWalk);
        if (status != kLurOk)
            return status;
        rec().root = root;
        FakeAgent *agent = reach();
        if (agent == nullptr)
            return finish(kLurTimeout);
        // The walk starts from the added OIDs, one per column, and each step moves all columns on
        // together and yields one row.
        std::vector<std::string> names = rec().oids;
        for (int step = 0; step < kMaxWalkSteps; ++step) {
            if (agent->reply_without_bindings || names.empty())
                return finish(kLurNotFound);
            // GET-NEXT of every name; the end of the objects ends the walk.
            std::vector<std::string> next;
            for (const std::string &name : names) {
                // Gives the first object after the name in the map's order, as GET-NEXT does; the
                // name itself need not exist.
                auto it = agent->objects.upper_bound(name);
                if (it == agent->objects.end())
                    return finish(kLurOk);
                next.push_back(it->first);
            }
            if (!has_prefix(next[0], root))
                return finish(kLurOk);
            ILusPdu *row = get_reply(*agent, next);
            if (row == nullptr)
                return finish(kLurNoMemory);
            status = rows->add_back(row);
            if (status != kLurOk) {
                // The list did not take the row, so it is released here.
                row->release();
                return finish(status);
            }
            ++rec().rows;
            names = next;
        }
        // Reached only after kMaxWalkSteps rows; the test is marked as failed so that the cause
        // does not hide behind the status.
        ADD_FAILURE() << "walk of " << root << " does not end";
        return finish(kLurFailed);
    }

    ELurStatus get_data(char *text) override
    {
        ILusPdu *reply = nullptr;
        ELurStatus status = get(&reply);
        if (status != kLurOk)
            return status;
        ILusOid *name = nullptr;
        ILusSnmpValue *value = nullptr;
        // Only the first binding is used, and a reply without bindings counts as not found. Both
        // parts belong to this method afterwards and are released below.
        if (!reply->pop_front_parts(&name, &value)) {
            reply->release();
            return finish(kLurNotFound);
        }
        ILurByteString *form = value != nullptr ? value->to_text() : nullptr;
        if (form != nullptr && form->data() != nullptr && form->length() > 0) {
            // Stops at the first NUL and cuts at 255 characters, so text needs room for 256 bytes.
            // An empty or missing value leaves text untouched; the caller has to initialise it.
            size_t n = strnlen(form->data(), form->length());
            n = n > 255 ? 255 : n;
            if (n > 0) {
                memcpy(text, form->data(), n);
                text[n] = '\0';
            }
        }
        if (form != nullptr)
            form->destroy();
        if (name != nullptr)
            name->release();
        if (value != nullptr)
            value->release();
        reply->release();
        return kLurOk;
    }

    ELurStatus get_data(int32_t *values, int32_t count) override
    {
        ILusPdu *reply = nullptr;
        ELurStatus status = get(&reply);
        if (status != kLurOk)
            return status;
        for (int32_t i = 0; i < count; ++i) {
            ILusOid *name = nullptr;
            ILusSnmpValue *value = nullptr;
            // Fewer bindings than count is an error, but the values read so far are already
            // written: with 2 bindings and count 3, the first two entries are set.
            if (!reply->pop_front_parts(&name, &value)) {
                reply->release();
                return finish(kLurNotFound);
            }
            // A binding without a value is reported as -1, the same as a real -1.
            values[i] = value != nullptr ? value->get_int() : -1;
            if (name != nullptr)
                name->release();
            if (value != nullptr)
                value->release();
        }
        reply->release();
        return kLurOk;
    }

    ELurStatus get_data(int32_t *value) override { return get_data(value, 1); }

    ELurStatus classify_address(const char *address, ILurNetworkAddress::EProtocol *protocol) override
    {
        return lur_classify_address(address, protocol);
    }

private:
    ~CFakeGetData() = default;

    // Sends the recorded OIDs as one GET. On success *reply belongs to the caller, which must
    // release it; on an early failure it is not touched.
    ELurStatus get(ILusPdu **reply)
    {
        ELurStatus status = begin_send(FakeRequest::kGet);
        if (status != kLurOk)
            return status;
        FakeAgent *agent = reach();
        if (agent == nullptr)
            return finish(kLurTimeout);
        *reply = get_reply(*agent, rec().oids);
        return finish(*reply != nullptr ? kLurOk : kLurNoMemory);
    }
};

class CFakeFindDevice final : public ILurFindDeviceSnmp, private CFakeRequestBase {
public:
    explicit CFakeFindDevice(int number) : CFakeRequestBase(number) {}

    void destroy() override { delete this; }
    void set_community(const char *community) override { do_set_community(community); }
    ELurStatus init(const char *address, ILurNetworkAddress::EProtocol protocol, uint16_t port, int32_t version,
                    const LurUsmParams *usm, int32_t timeout_ms, int32_t retries,
                    uint32_t max_message_size) override
    {
        return do_init(address, protocol, port, version, usm, timeout_ms, retries, max_message_size);
    }
    // Always asks for instance 0, so callers pass the OID without it.
    ELurStatus add_oid_string(const char *oid) override { return do_add(oid, "0", false, 0); }

    ELurStatus send_broad_cast(ILusSnmpPacketList **out) override
    {
        if (out == nullptr)
            return kLurBadArgument;
        ELurStatus status = begin_send(FakeRequest::kBroadcast);
        if (status != kLurOk)
            return status;
        ILusSnmpPacketList *list = lus_create_packet_list(&status);
        if (list == nullptr)
            return finish(status);
        const FakeRequest &r = rec();
        // The recorded address is not compared: each agent of the protocol that is not silent and
        // knows the community adds a packet. When none answers, the result is kLurOk with an empty
        // list, not a timeout.
        for (FakeAgent &agent : fake_snmp_network().agents()) {
            if (agent.protocol != r.protocol || agent.silent || !knows_community(agent, r))
                continue;
            ILusSnmpPacket *packet = lus_create_packet();
            ILusPdu *pdu = get_reply(agent, r.oids);
            ILusSnmpTarget *target = lus_create_target(kCommunityTarget);
            // The sender of the answer, made of the agent's address and the port the request was
            // sent to.
            ILurNetworkAddress *peer =
                lur_create_network_address_endpoint(agent.address.c_str(), agent.protocol, r.port);
            // If one part cannot be built, those that were are released and the remaining agents
            // still get their turn.
            if (packet == nullptr || pdu == nullptr || target == nullptr || peer == nullptr) {
                ADD_FAILURE() << "cannot build the answer of " << agent.address;
                if (packet != nullptr)
                    packet->release();
                if (pdu != nullptr)
                    pdu->release();
                if (target != nullptr)
                    target->release();
                if (peer != nullptr)
                    peer->destroy();
                continue;
            }
            // peer stays with this method and is destroyed right after, while pdu, target and
            // packet are handed on without a release.
            target->set_address(peer);
            peer->destroy();
            packet->set_pdu(pdu);
            packet->set_target(target);
            list->add_back(packet);
        }
        *out = list;
        return finish(kLurOk);
    }

    ELurStatus classify_address(const char *address, ILurNetworkAddress::EProtocol *protocol) override
    {
        return lur_classify_address(address, protocol);
    }

private:
    ~CFakeFindDevice() = default;
};

}  // namespace

std::string printer_values_path(const std::string &profile)
{
    return std::string(LUR_PRINTER_VALUES_DIR) + "/" + profile + ".values";
}

const PrinterValue *FakeAgent::find(const std::string &oid) const
{
    auto it = objects.find(oid);
    return it == objects.end() ? nullptr : &it->second;
}

void FakeAgent::remove(const std::string &oid)
{
    objects.erase(oid);
}

void FakeAgent::remove_subtree(const std::string &prefix)
{
    for (auto it = objects.begin(); it != objects.end();) {
        // The prefix itself is tested separately because has_prefix() matches only what lies below
        // it. erase() returns the next entry, so the iterator advances just in the other branch.
        if (it->first == prefix || has_prefix(it->first, prefix))
            it = objects.erase(it);
        else
            ++it;
    }
}

// Creates the object if it is missing. The writable mark can be added but not taken away: passing
// false keeps an earlier true.
void FakeAgent::set_integer(const std::string &oid, int32_t value, bool writable)
{
    PrinterValue &v = objects[oid];
    v.oid = oid;
    v.type = "integer";
    v.number = value;
    v.writable = v.writable || writable;
}

// Changes type and content but keeps the writable mark. A SET on the object is refused from then
// on, because set_data() accepts integers only.
void FakeAgent::set_text(const std::string &oid, const std::string &text)
{
    PrinterValue &v = objects[oid];
    v.oid = oid;
    v.type = "octet_str";
    v.octets = text;
}

void FakeAgent::set_oid(const std::string &oid, const std::string &value)
{
    PrinterValue &v = objects[oid];
    v.oid = oid;
    v.type = "object_id";
    v.oidValue = value;
}

// Request numbers start again at 0, so an object created earlier would no longer refer to its own
// record; destroy all requests first.
void FakeSnmpNetwork::reset()
{
    m_agents.clear();
    m_faults.clear();
    m_requests.clear();
}

// Duplicates are not checked. Of two agents with the same address and protocol, a unicast request
// reaches the first, while a broadcast is answered by both.
FakeAgent &FakeSnmpNetwork::add_agent(const std::string &address, ILurNetworkAddress::EProtocol protocol)
{
    m_agents.emplace_back();
    m_agents.back().address = address;
    m_agents.back().protocol = protocol;
    return m_agents.back();
}

FakeAgent &FakeSnmpNetwork::add_printer(const std::string &profile, const std::string &address,
                                        ILurNetworkAddress::EProtocol protocol)
{
    FakeAgent &agent = add_agent(address, protocol);
    PrinterValues values;
    std::string error;
    // A load error fails the test but still returns an agent, so callers need no null check.
    if (!values.load(printer_values_path(profile), &error))
        ADD_FAILURE() << "printer values of " << profile << ": " << error;
    agent.objects = values.all();
    return agent;
}

FakeAgent *FakeSnmpNetwork::agent(const std::string &address)
{
    for (FakeAgent &a : m_agents) {
        if (a.address == address)
            return &a;
    }
    return nullptr;
}

void FakeSnmpNetwork::add_fault(const FakeFault &fault)
{
    m_faults.push_back(fault);
}

const FakeRequest *FakeSnmpNetwork::find_request(const std::string &oid) const
{
    for (const FakeRequest &r : m_requests) {
        if (!r.oids.empty() && r.oids[0].compare(0, oid.size(), oid) == 0)
            return &r;
    }
    return nullptr;
}

int FakeSnmpNetwork::new_request(bool findDevice)
{
    FakeRequest r;
    // The number is the index of the record about to be added, so it counts requests in order of
    // creation.
    r.number = static_cast<int>(m_requests.size());
    r.findDevice = findDevice;
    m_requests.push_back(r);
    return r.number;
}

// The first matching fault in the order of adding wins, and -1 matches any request. A fault is not
// used up, so it strikes again at each later call of that step.
ELurStatus FakeSnmpNetwork::fault(FakeStep step, int request) const
{
    for (const FakeFault &f : m_faults) {
        if (f.step == step && (f.request == -1 || f.request == request))
            return f.status;
    }
    return kLurOk;
}

FakeSnmpNetwork &fake_snmp_network()
{
    // Built on first use and shared by all tests in the process, so agents, faults and records
    // last until reset().
    static FakeSnmpNetwork network;
    return network;
}

}  // namespace lur_test

// The factories of the request objects, in place of the session area's.
ILurGetData *lur_create_get_data(ELurStatus *err)
{
    lur_test::FakeSnmpNetwork &net = lur_test::fake_snmp_network();
    // The record exists before the fault check, so a refused creation uses up a number too and
    // stays visible with its created flag not set here.
    int number = net.new_request(false);
    ELurStatus status = net.fault(lur_test::FakeStep::kCreate, number);
    if (status != kLurOk) {
        lur_set_status(err, status);
        return nullptr;
    }
    net.record(number).created = true;
    lur_set_status(err, kLurOk);
    return new lur_test::CFakeGetData(number);
}

ILurFindDeviceSnmp *lur_create_find_device_snmp(ELurStatus *err)
{
    lur_test::FakeSnmpNetwork &net = lur_test::fake_snmp_network();
    // Numbers come from the same sequence as those of the get-data requests, so a fault aimed at
    // one request has to count both kinds.
    int number = net.new_request(true);
    ELurStatus status = net.fault(lur_test::FakeStep::kCreate, number);
    if (status != kLurOk) {
        lur_set_status(err, status);
        return nullptr;
    }
    net.record(number).created = true;
    lur_set_status(err, kLurOk);
    return new lur_test::CFakeFindDevice(number);
}

/*
 * Turns the stored connection settings of a device into requests and the answers into plain
 * numbers and fixed text fields. tiq_set_connection fills a TIQConnection, tiq_open_request builds
 * a ready request from it, and tiq_walk_table runs such a request and hands out a list of rows.
 * CTIQRowValues then takes one row apart, checks that its columns belong together and keeps the
 * values until the next read, a clear or its destruction. Objects made along the way are destroyed
 * or released on each failing path, so a caller only frees what it was handed on success.
 */
#include "TIQRequest.h"

#include <string.h>
#include "ILurByteString.h"
#include "ILusOid.h"
#include "ILusPdu.h"
#include "ILusSnmpValue.h"
#include "ITIQPluginUSM.h"
#include "LurLog.h"
#include "TIQFixedText.h"

namespace {

constexpr char kModule[] = "TIQ";

void log_step(const char *line)
{
    // The line is passed as an argument to "%s", so a percent sign in it is not taken as a format.
    if (line != nullptr)
        lur_log_print(kModule, kError, "%s", line);
}

// Used where a create call gave null: should its status still be kLurOk, the fallback keeps the
// failure from being reported as success.
ELurStatus failure_or(ELurStatus status, ELurStatus fallback)
{
    return status != kLurOk ? status : fallback;
}

}  // namespace

const TIQRequestLog kTIQReaderLog = {
    "lur_create_get_data()",
    "pGetData->init() Fail",
    "pGetData->add_oid_string() Fail",
    "lus_create_pdu_list() Fail",
    "pGetData->get_data() Fail",
};

const TIQRequestLog kTIQModelTestLog = {
    "lur_create_get_data()",
    "pGetData->init()",
    "pGetData->add_oid_string()",
    nullptr,
    nullptr,
};

void tiq_clear_connection(TIQConnection &connection)
{
    memset(&connection, 0, sizeof connection);
    // Set by name after the memset, so the result does not depend on kNoProtocol being zero.
    connection.protocol = ILurNetworkAddress::kNoProtocol;
}

ELurStatus tiq_set_connection(TIQConnection &connection, ILurNetworkAddress::EProtocol protocol,
                              const char *address, const ITIQPluginUSM *settings, ULONG timeoutMs,
                              ULONG retries, ULONG maxMsgSize)
{
    uint16_t port = tiq_snmp_port(protocol);
    // All arguments are checked before the first write, so a refused call leaves the earlier
    // connection whole.
    if (port == 0 || address == nullptr || settings == nullptr)
        return kLurBadArgument;
    tiq_copy_fixed_text(connection.address, address);
    connection.protocol = protocol;
    connection.port = port;
    connection.timeoutMs = timeoutMs;
    connection.retries = retries;
    connection.maxMsgSize = maxMsgSize;
    connection.version = settings->get_version();
    // The texts are kept as pointers, so the settings object must outlive every request made from
    // this connection. The community and its flag are not touched here.
    connection.userName = settings->get_user_name();
    connection.securityLevel = settings->get_security_level();
    connection.authProtocol = settings->get_auth_protocol();
    connection.privProtocol = settings->get_priv_protocol();
    connection.authPassPhrase = settings->get_auth_pass_phrase();
    connection.privPassPhrase = settings->get_priv_pass_phrase();
    connection.contextName = settings->get_context_name();
    return kLurOk;
}

void tiq_set_connection_community(TIQConnection &connection, const char *community)
{
    tiq_copy_fixed_text(connection.community, community);
    // Set for a null community as well: later requests are then given an empty community instead
    // of keeping their own.
    connection.communitySet = true;
}

LurUsmParams tiq_usm_params(const TIQConnection &connection)
{
    LurUsmParams usm;
    usm.user_name = connection.userName;
    usm.security_level = connection.securityLevel;
    usm.auth_protocol = connection.authProtocol;
    usm.priv_protocol = connection.privProtocol;
    usm.auth_pass_phrase = connection.authPassPhrase;
    usm.priv_pass_phrase = connection.privPassPhrase;
    usm.context_name = connection.contextName;
    return usm;
}

ILurGetData *tiq_open_request(const TIQConnection &connection, const char *const *oids, size_t count,
                              bool scalar, bool classify, const TIQRequestLog &log, ELurStatus *status)
{
    // The order matters: the address is classified and the community set before init, and OIDs are
    // added only after init succeeded. Each failure after creation destroys the request before
    // returning null.
    ELurStatus err = kLurOk;
    ILurGetData *request = lur_create_get_data(&err);
    if (request == nullptr) {
        log_step(log.create);
        lur_set_status(status, failure_or(err, kLurNoMemory));
        return nullptr;
    }
    if (classify) {
        ILurNetworkAddress::EProtocol protocol = ILurNetworkAddress::kNoProtocol;
        err = request->classify_address(connection.address, &protocol);
        // An address that classifies well but as another kind would not match the stored port,
        // which was chosen from the protocol.
        if (err == kLurOk && protocol != connection.protocol)
            err = kLurBadArgument;
        if (err != kLurOk) {
            request->destroy();
            lur_set_status(status, err);
            return nullptr;
        }
    }
    if (connection.communitySet)
        request->set_community(connection.community);
    LurUsmParams usm = tiq_usm_params(connection);
    // The request object takes the unsigned settings as its signed counts;
    // an all-ones retry count stays "no try at all" there.
    err = request->init(connection.address, connection.protocol, connection.port, connection.version, &usm,
                        static_cast<int32_t>(connection.timeoutMs), static_cast<int32_t>(connection.retries),
                        connection.maxMsgSize);
    if (err != kLurOk) {
        log_step(log.init);
        request->destroy();
        lur_set_status(status, err);
        return nullptr;
    }
    // The first refused OID ends the set-up; a request with only part of its OIDs is not handed
    // out.
    for (size_t i = 0; i < count; ++i) {
        err = request->add_oid_string(oids[i], scalar);
        if (err != kLurOk) {
            log_step(log.addOid);
            request->destroy();
            lur_set_status(status, err);
            return nullptr;
        }
    }
    lur_set_status(status, kLurOk);
    return request;
}

ELurStatus tiq_get_result(ELurStatus status, const TIQRequestLog &log)
{
    // Passing the status through lets a caller wrap the GET call itself, as tiq_walk_table does.
    if (status != kLurOk)
        log_step(log.getData);
    return status;
}

ELurStatus tiq_walk_table(const TIQConnection &connection, const char *const *columns, size_t count,
                          ILusPduList **rows)
{
    *rows = nullptr;
    ELurStatus status = kLurOk;
    // The columns go in without an instance, since scalar is false. The first one is also read
    // below as the root, so count must be at least 1.
    ILurGetData *request = tiq_open_request(connection, columns, count, false, false, kTIQReaderLog, &status);
    if (request == nullptr)
        return status;
    ILusPduList *list = lus_create_pdu_list(&status);
    if (list == nullptr) {
        log_step(kTIQReaderLog.pduList);
        request->destroy();
        return failure_or(status, kLurNoMemory);
    }
    status = tiq_get_result(request->get_data(list, columns[0]), kTIQReaderLog);
    // The request is no longer needed once get_data has returned, so it is destroyed before the
    // status is judged and both outcomes share the call.
    request->destroy();
    if (status != kLurOk) {
        list->destroy();
        return status;
    }
    *rows = list;
    return kLurOk;
}

bool CTIQRowValues::read(ILusPdu *row, const char *const *columns, size_t count)
{
    // Dropping the earlier values first lets one object read row after row.
    clear();
    if (row == nullptr || count > kMaxColumns)
        return false;
    bool readable = true;
    // The instance of the first column; every other column must carry the
    // same one, or its value belongs to another row.
    const unsigned char *instance = nullptr;
    size_t instanceLength = 0;
    ILusOid *firstName = nullptr;
    for (size_t i = 0; i < count && readable; ++i) {
        ILusOid *name = nullptr;
        ILusSnmpValue *value = nullptr;
        // Bindings are taken from the front, so columns must be listed in the order in which they
        // were requested.
        if (!row->pop_front_parts(&name, &value) || name == nullptr || value == nullptr) {
            readable = false;
        } else {
            ELurStatus compared = kLurOk;
            size_t length = 0;
            const unsigned char *text = name->get_bytes(&length);
            size_t columnLength = strlen(columns[i]);
            // The name must be the column followed by a dot and an instance.
            readable = name->compare_text(columns[i], &compared) == kOidHasPrefix && compared == kLurOk &&
                       text != nullptr && length > columnLength + 1;
            if (readable) {
                // Skips the column and its dot. For column "1.3.6.1.2" and name "1.3.6.1.2.1.5"
                // the lengths are 9 and 13, so the instance is the 3 characters "1.5".
                const unsigned char *own = text + columnLength + 1;
                size_t ownLength = length - columnLength - 1;
                if (i == 0) {
                    instance = own;
                    instanceLength = ownLength;
                } else {
                    readable = ownLength == instanceLength && memcmp(own, instance, ownLength) == 0;
                }
            }
        }
        if (readable) {
            m_values[m_count++] = value;
            // The reference now belongs to m_values and is released by clear; the null keeps the
            // release below from giving it up a second time.
            value = nullptr;
        }
        if (value != nullptr)
            value->release();
        // The first name holds the instance text that the others are
        // compared with; it is released at the end.
        if (i == 0 && readable)
            firstName = name;
        else if (name != nullptr)
            name->release();
    }
    if (firstName != nullptr)
        firstName->release();
    // A mismatch in a later column also drops the values already stored, so a row is kept whole or
    // not at all.
    if (!readable)
        clear();
    return readable;
}

void CTIQRowValues::clear()
{
    for (size_t i = 0; i < m_count; ++i)
        m_values[i]->release();
    // With the count at 0, a second clear, such as the destructor's, releases nothing again.
    m_count = 0;
}

int32_t CTIQRowValues::get_int(size_t column) const
{
    // A stored value of -1 looks the same as a missing column.
    return column < m_count ? m_values[column]->get_int() : -1;
}

void CTIQRowValues::get_text(size_t column, char *field, size_t fieldSize) const
{
    tiq_value_text(column < m_count ? m_values[column] : nullptr, field, fieldSize);
}

void tiq_value_text(const ILusSnmpValue *value, char *field, size_t fieldSize)
{
    ILurByteString *text = value != nullptr ? value->to_text() : nullptr;
    if (text == nullptr) {
        tiq_copy_fixed_text(field, fieldSize, nullptr);
        return;
    }
    // The text form of an OCTET STRING holds its raw octets: only those up
    // to the first zero byte make the field's text.
    tiq_copy_fixed_text(field, fieldSize, text->data(), text->length());
    // The text object is owned here and may go now, because the field holds its own copy.
    text->destroy();
}

// The requests of the option readers: the connection settings of one device,
// the set-up of a get-data request object with its error lines, and the
// reading of one row of a table walk.
//
// Every failing step writes one line to the module "TIQ" at level kError
// naming the step; the status is not part of the line.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <windows.h>
#include "ELurStatus.h"
#include "ILurGetData.h"
#include "ILurList.h"
#include "ILurNetworkAddress.h"
#include "LurUsmParams.h"

class ILusPdu;
class ILusSnmpValue;
class ITIQPluginUSM;

// SNMP ports of the transports.
constexpr uint16_t kTIQSnmpPortIP = 161;
constexpr uint16_t kTIQSnmpPortIPX = 36879;

// The SNMP port of a protocol; 0 for a protocol without one.
inline uint16_t tiq_snmp_port(ILurNetworkAddress::EProtocol protocol)
{
    switch (protocol) {
    case ILurNetworkAddress::kIPv4:
    case ILurNetworkAddress::kIPv6:
        return kTIQSnmpPortIP;
    case ILurNetworkAddress::kIPX:
        return kTIQSnmpPortIPX;
    default:
        return 0;
    }
}

// Where and how the requests for one device travel.  The four texts are lent
// from the settings object, so a later change of its texts reaches every
// later request.
struct TIQConnection {
    ILurNetworkAddress::EProtocol protocol;
    char address[64];
    uint16_t port;
    ULONG timeoutMs;
    ULONG retries;
    ULONG maxMsgSize;
    int32_t version;
    const char *userName;
    int32_t securityLevel;
    int32_t authProtocol;
    int32_t privProtocol;
    const char *authPassPhrase;
    const char *privPassPhrase;
    const char *contextName;
    char community[256];
    bool communitySet;
};

// Empty address, no protocol, numbers 0, no texts, no community.
void tiq_clear_connection(TIQConnection &connection);

// Stores a device's connection: kLurBadArgument (nothing changed) for a
// protocol without an SNMP port, a null address or null settings.
ELurStatus tiq_set_connection(TIQConnection &connection, ILurNetworkAddress::EProtocol protocol,
                              const char *address, const ITIQPluginUSM *settings, ULONG timeoutMs,
                              ULONG retries, ULONG maxMsgSize);

// Copies the community (cut to 255 characters; null empties it) and marks it
// as given.
void tiq_set_connection_community(TIQConnection &connection, const char *community);

// The SNMPv3 settings of the connection, its texts lent.
LurUsmParams tiq_usm_params(const TIQConnection &connection);

// The lines a kind of request writes for its failing steps (null: none).
struct TIQRequestLog {
    const char *create;
    const char *init;
    const char *addOid;
    const char *pduList;
    const char *getData;
};

// The lines of the option readers' requests.
extern const TIQRequestLog kTIQReaderLog;
// The lines of the supported-model test.
extern const TIQRequestLog kTIQModelTestLog;

// Makes a get-data request object for the connection and adds the OIDs in
// order (each with the instance 0 when scalar is set).  With classify, the
// address must first classify as the connection's protocol (a failure of
// the classification is answered, a protocol of another kind is
// kLurBadArgument; neither is logged).  Null with *status on failure, the
// object already destroyed.
ILurGetData *tiq_open_request(const TIQConnection &connection, const char *const *oids, size_t count,
                              bool scalar, bool classify, const TIQRequestLog &log, ELurStatus *status);

// Logs the failure of a GET of the request (status non-zero) with the
// reader's line and answers the status.
ELurStatus tiq_get_result(ELurStatus status, const TIQRequestLog &log);

// Walks the table whose columns are given (the first is the walk's root)
// and hands out the rows, one PDU each, in *rows (owned by the caller, freed
// with destroy).  On failure *rows is null; the rows already read are
// dropped with the list.
ELurStatus tiq_walk_table(const TIQConnection &connection, const char *const *columns, size_t count,
                          ILusPduList **rows);

// The values of one walked row, column by column.  A row is readable only
// when it holds a binding for every column, each binding's name is its
// column followed by a dot and an instance, and all columns carry the same
// instance: a column that ended early, or lacks this row, moves on into
// another column or row, and its value belongs to no row of this walk.
class CTIQRowValues {
public:
    static constexpr size_t kMaxColumns = 10;

    CTIQRowValues() : m_count(0), m_values() {}
    ~CTIQRowValues() { clear(); }

    // Takes the row's bindings off the PDU; false when the row is not
    // readable (no values are then kept).
    bool read(ILusPdu *row, const char *const *columns, size_t count);
    void clear();

    // The column's value as a signed 32-bit number (-1 without one).
    int32_t get_int(size_t column) const;
    // Copies the column's text form into a fixed field (cut, NUL-terminated,
    // rest zero).
    void get_text(size_t column, char *field, size_t fieldSize) const;

private:
    CTIQRowValues(const CTIQRowValues &) = delete;
    CTIQRowValues &operator=(const CTIQRowValues &) = delete;

    size_t m_count;
    ILusSnmpValue *m_values[kMaxColumns];
};

// Copies a value's text form into a fixed field (an empty field when the
// value or its text is missing).
void tiq_value_text(const ILusSnmpValue *value, char *field, size_t fieldSize);

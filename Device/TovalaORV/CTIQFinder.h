// CTIQFinder: discovery of the supported printers of a network.
//
// A discovery sends one GET of sysObjectID.0 to a broadcast or multicast
// address through a find-device request object, and keeps every answering
// agent whose sysObjectID belongs to a model of the supported-model table
// and, when filters are set, begins with one of them.  The kept devices are
// then handed out with a cursor, the one kept last first:
//
//   finder.prepare(ILurNetworkAddress::kIPv4, "255.255.255.255", settings, 1000, 1, 0);
//   finder.search(kTIQSupportedModels, &found);
//   while (finder.get_next(address, model, reserved, oid)) ...
#pragma once
#include <stdint.h>
#include "ELurStatus.h"
#include "ILurFindDeviceSnmp.h"
#include "ILurNetworkAddress.h"
#include "TIQSupportedModel.h"

class ITIQPluginUSM;

// One kept device; each text holds at most 63 characters and its NUL.
struct TIQFoundDevice {
    char sysObjectID[64];   // the agent's answer
    char modelName[64];     // from the supported-model table
    char address[64];       // the agent's address, without port
    TIQFoundDevice *next;
};

// The devices of one discovery; new nodes go to the front.
struct TIQFoundDeviceList {
    int32_t count;
    int32_t cursor;         // 0-based position of the next device to hand out
    TIQFoundDevice *first;
};

class CTIQFinder {
public:
    static constexpr int kMaxFilters = 50;
    static constexpr int kFilterSize = 64;

    CTIQFinder();
    virtual ~CTIQFinder();

    // The community of the next prepare (cut to 255 characters); null is
    // ignored.
    void set_community(const char *community);
    // Stores a sysObjectID prefix (cut to 63 characters) in the first empty
    // slot; nothing happens when all 50 are in use.
    void add_filter(const char *oidPrefix);
    void clear_filters();
    // Starts the hand-out again with the device kept last.
    void reset_position();

    // Drops the previous discovery (request object and devices), then sets
    // up a new request object for the address, which must be of the given
    // protocol (kLurBadArgument otherwise).
    ELurStatus prepare(ILurNetworkAddress::EProtocol protocol, const char *address, ITIQPluginUSM *settings,
                       uint32_t timeoutMs, uint32_t retries, uint32_t maxMsgSize);
    // Runs the prepared discovery against table; *found is 0 from the start
    // and the number of kept devices at the end.
    ELurStatus search(const TIQSupportedModel *table, int32_t *found);
    // Copies the next device's texts (each buffer at least 64 bytes) and
    // empties reserved; false, writing nothing, after the last one.
    bool get_next(char *address, char *modelName, char *reserved, char *sysObjectID);

private:
    CTIQFinder(const CTIQFinder &) = delete;
    CTIQFinder &operator=(const CTIQFinder &) = delete;

    void release_results();
    // The model of the answer in the table, or null.
    const char *model_of(const char *answer) const;
    bool passes_filters(const char *answer) const;
    void keep(const char *answer, const char *modelName, const char *address);

    ILurFindDeviceSnmp *m_pFindDeviceSnmp;
    TIQFoundDeviceList *m_results;
    char m_filters[kMaxFilters][kFilterSize];
    const TIQSupportedModel *m_table;
    char m_community[256];
};

// ILusTranslatorRegistry: the process-wide registry of message codecs.  The
// "TransStream" codec registers itself while the library is loaded and stays
// current; afterwards the registry is only read, without a lock.  Every
// message operation answers kLurNotInitialized while no codec is current.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "ELurStatus.h"
#include "ILusSnmpTarget.h"

class ILurByteBuffer;
class ILusPdu;
class ILusSnmpPacket;

class ILusTranslatorRegistry {
public:
    // Makes the codec of that name current; null leaves none current;
    // kLurBadArgument for an unknown name (current unchanged).
    virtual ELurStatus select(const char *name) = 0;                                // 0
    virtual const char *get_name() const = 0;                                       // 1
    // Encodes PDU and target into buffer; count receives the number of
    // bindings written, also after a failure (kLurRequestTooBig).
    virtual ELurStatus encode(ILusPdu *pdu, ILusSnmpTarget *target, ILurByteBuffer *buffer,
                              size_t *count) = 0;                                   // 2
    virtual ELurStatus encode_packet(ILusSnmpPacket *packet, ILurByteBuffer *buffer,
                                     size_t *count) = 0;                            // 3
    virtual ELurStatus decode(ILurByteBuffer *buffer, ILusPdu *pdu, ILusSnmpTarget *target,
                              ELusTargetKind translate_type) = 0;                   // 4
    virtual ELurStatus decode_packet(ILurByteBuffer *buffer, ILusSnmpPacket *packet,
                                     ELusTargetKind translate_type) = 0;            // 5
    // Reads only the header of a message: its error status and request id.
    virtual ELurStatus peek(ILurByteBuffer *buffer, int32_t *error_status, int32_t *request_id,
                            ELusTargetKind translate_type) = 0;                     // 6

protected:
    ~ILusTranslatorRegistry() {}
};

// The registry, created on the first call with no codec.
ILusTranslatorRegistry *lus_get_translator_registry();
// The same object; the sessions use this one.
ILusTranslatorRegistry *lus_translator_registry_instance();
// Registers the "TransStream" codec and makes it current (run at load).
ELurStatus lus_register_trans_stream();

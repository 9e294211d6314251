// Building and running messages through the codec registry in tests.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string>
#include "ILurByteBuffer.h"
#include "ILusCommunityTarget.h"
#include "ILusPdu.h"
#include "ILusSnmpPacket.h"
#include "ILusTranslatorRegistry.h"
#include "LusTestUtil.h"

// One BER element: tag, definite length, content.
CBytes lus_tlv(uint8_t tag, const CBytes &content);
CBytes lus_cat(const CBytes &a, const CBytes &b);
// A whole message: version, community and a PDU of tag pdu_tag whose body is
// request id, error status, error index and the given bindings.
CBytes lus_message(int version, const char *community, uint8_t pdu_tag, int32_t request_id,
                   int32_t error_status, int32_t error_index, const CBytes &varbinds);
// A Response with one binding named 1.3 and the given value element.
CBytes lus_response_with_value(const CBytes &value_element);

// A community target of the version with a large maximum message size.
ILusCommunityTarget *lus_test_target(int version = 0, const char *community = "public",
                                     size_t max_size = 1 << 20);

struct CEncoded {
    ELurStatus status;
    size_t count;
    CBytes bytes;   // the message when status is 0
};
CEncoded lus_encode(ILusPdu *pdu, ILusSnmpTarget *target);

// Decodes bytes into pdu and target (both given).
ELurStatus lus_decode(const CBytes &bytes, ILusPdu *pdu, ILusSnmpTarget *target);

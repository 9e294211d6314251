// Writes the fuzzer's seed corpus: valid SNMPv1 and SNMPv2c messages of
// every PDU type and value syntax, one file per message, made by our encoder.
#include <stdio.h>
#include <string>
#include "ILurByteBuffer.h"
#include "ILusCommunityTarget.h"
#include "ILusOid.h"
#include "ILusPdu.h"
#include "ILusSnmpValue.h"
#include "ILusTranslatorRegistry.h"

namespace {

ILusOid *oid(const char *text)
{
    return lus_create_oid_from_text(text);
}

// The length is passed separately because the data may hold zero bytes, as the IpAddress 0a 00 00
// 01 does, where strlen would stop after the first byte.
ILusSnmpValue *bytes(ELusSmiType tag, const char *data, size_t n)
{
    ILusSnmpValue *value = lus_create_value(tag);
    value->set_bytes(data, n);
    return value;
}

// Appends 9 bindings for version 0 and 13 for version 1. Every name and value is created inline
// and no pointer to it is kept, so nothing is released here.
void add_every_syntax(ILusPdu *pdu, int version)
{
    pdu->add_varbind_back(oid("1.3.6.1.2.1.1.1.0"), bytes(kSmiOctetString, "printer", 7));
    pdu->add_varbind_back(oid("1.3.6.1.2.1.1.2.0"), oid("1.3.6.1.4.1.32473.1"));
    pdu->add_varbind_back(oid("1.3.6.1.2.1.1.3.0"), lus_create_uint_value(123456, kSmiTimeTicks));
    // -129 is the first negative number that no longer fits one content byte: it is encoded as ff
    // 7f, while -128 is just 80.
    pdu->add_varbind_back(oid("1.3.6.1.2.1.1.7.0"), lus_create_int_value(-129, kSmiInteger));
    // The top bit is set, so BER needs a leading zero byte to keep the number positive: 00 ff ff
    // ff ff, five content bytes.
    pdu->add_varbind_back(oid("1.3.6.1.2.1.2.2.1.10.1"), lus_create_uint_value(0xFFFFFFFFu, kSmiCounter32));
    pdu->add_varbind_back(oid("1.3.6.1.2.1.2.2.1.5.1"), lus_create_uint_value(100000000, kSmiGauge32));
    pdu->add_varbind_back(oid("1.3.6.1.2.1.4.20.1.1.10.0.0.1"), bytes(kSmiIpAddress, "\x0a\x00\x00\x01", 4));
    pdu->add_varbind_back(oid("1.3.6.1.4.1.32473.9.1"), bytes(kSmiOpaque, "\x9f\x78\x04\x00", 4));
    pdu->add_varbind_back(oid("1.3.6.1.2.1.25.3.2.1.5.1"), nullptr);
    // SNMPv1 has neither Counter64 nor the three exception values, so these go only into SNMPv2c
    // messages.
    if (version == 1) {
        pdu->add_varbind_back(oid("1.3.6.1.2.1.31.1.1.1.6.1"), lus_create_counter64(1, 2));
        pdu->add_varbind_back(oid("1.3.6.1.2.1.1.9.0"), lus_create_value(kSmiNoSuchObject));
        pdu->add_varbind_back(oid("1.3.6.1.2.1.1.9.1"), lus_create_value(kSmiNoSuchInstance));
        pdu->add_varbind_back(oid("1.3.6.1.2.1.1.9.2"), lus_create_value(kSmiEndOfMibView));
    }
}

// Returns true only when the message was encoded and all its bytes were accepted by fwrite. The
// PDU stays the caller's to release; target and buffer are released on every path.
bool write(const std::string &dir, const std::string &name, ILusPdu *pdu, int version)
{
    ILusCommunityTarget *target = lus_create_community_target();
    target->set_version(static_cast<ELusSnmpVersion>(version));
    target->set_community("public");
    target->set_max_message_size(65535);
    ILurByteBuffer *buffer = lur_create_byte_buffer();
    ELurStatus status = lus_translator_registry_instance()->encode(pdu, target, buffer, nullptr);
    bool ok = status == kLurOk;
    if (ok) {
        FILE *f = fopen((dir + "/" + name).c_str(), "wb");
        // The null check must come first, as fwrite needs an open stream. A short write makes the
        // result false.
        ok = f != nullptr && fwrite(buffer->start(), 1, buffer->remaining(), f) == buffer->remaining();
        if (f != nullptr)
            fclose(f);
    }
    buffer->release();
    target->release();
    return ok;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    int written = 0;
    const ELusPduType types[] = {kPduGet, kPduGetNext, kPduResponse, kPduSet, kPduGetBulk, kPduInform, kPduReport};
    for (int version : {0, 1}) {
        for (ELusPduType type : types) {
            ILusPdu *pdu = lus_create_pdu();
            pdu->set_type(type);
            pdu->set_request_id(1000 + type);
            if (type == kPduResponse) {
                // Nonzero values, so that the response seeds do not carry zero in both error
                // fields; index 3 lies within the 9 or 13 bindings.
                pdu->set_error_status(2);
                pdu->set_error_index(3);
            }
            add_every_syntax(pdu, version);
            // The bool adds 1 or 0, so a message that fails is left out of the count and the loop
            // goes on.
            written += write(dir, "v" + std::to_string(version) + "-type" + std::to_string(type), pdu, version);
            pdu->release();
        }
    }
    for (const char *trap_oid : {"1.3.6.1.6.3.1.1.5.0.3", "1.3.6.1.4.1.32473.0.7"}) {
        ILusPdu *pdu = lus_create_pdu();
        pdu->set_type(kPduTrap);
        pdu->set_trap_oid(oid(trap_oid));
        pdu->set_time_stamp(lus_create_uint_value(4711, kSmiTimeTicks));
        add_every_syntax(pdu, 0);
        // The running count makes the name unique: after 14 successful messages the traps become
        // trap-14 and trap-15.
        written += write(dir, std::string("trap-") + std::to_string(written), pdu, 0);
        pdu->release();
    }
    printf("%d seed messages in %s\n", written, dir.c_str());
    // Fails only if nothing was written, for example when the directory does not exist, since
    // fopen does not create it.
    return written > 0 ? 0 : 1;
}

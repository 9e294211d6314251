/*
 * Keeps a list of codec factories with one of them current, and runs each encode, decode or peek
 * through a translator that the current factory makes for that call. The forms taking a PDU and a
 * target lend both to a packet on the stack and continue in the packet forms, which create the
 * translator, give it the buffer, let it visit the packet and release it. While no factory is
 * current these calls answer kLurNotInitialized; that holds before the first registration and
 * after a select with a null name.
 */
#include "CLusTranslatorRegistry.h"

#include <string.h>
#include "CLusSnmpPacket.h"
#include "CLusTranslatorBase.h"
#include "ILurByteBuffer.h"
#include "ILusPdu.h"
#include "ILusSnmpPacket.h"
#include "ILusTranslatorFactory.h"

// Defined beside the TransStream factory, whose static initialiser registers
// it.  Referring to it here keeps that object in every link that uses the
// registry, also from a static library.
extern const int lus_trans_stream_link_anchor;

namespace {

// Lends a PDU and a target to a temporary packet for one call and takes them
// back in every outcome.  The packet lives on the stack: one call needs no
// heap object for it.
class CLentPacket {
public:
    // Both pointers are kept beside the packet, so that the destructor can tell the lent objects
    // from others put into the packet during the call.
    CLentPacket(ILusPdu *pdu, ILusSnmpTarget *target) : m_pdu(pdu), m_target(target)
    {
        m_packet.set_pdu(pdu);
        m_packet.set_target(target);
    }
    ~CLentPacket()
    {
        // Only what was lent goes back; anything else goes with the packet.
        if (m_packet.get_pdu() == m_pdu)
            m_packet.detach_pdu();
        if (m_packet.get_target() == m_target)
            m_packet.detach_target();
    }
    ILusSnmpPacket *get() { return &m_packet; }

private:
    // A copy would take back the same PDU and target a second time.
    CLentPacket(const CLentPacket &) = delete;
    CLentPacket &operator=(const CLentPacket &) = delete;
    // Members are destroyed after the destructor's body, so the lent objects are already detached
    // when the packet goes.
    CLusSnmpPacket m_packet;
    ILusPdu *m_pdu;
    ILusSnmpTarget *m_target;
};

}  // namespace

ILusTranslatorRegistry *lus_get_translator_registry()
{
    // Made on the first call, during library load, and torn down at unload
    // after the factory descriptors registered before it completed.
    static CLusTranslatorRegistry registry;
    (void)lus_trans_stream_link_anchor;
    return &registry;
}

ILusTranslatorRegistry *lus_translator_registry_instance()
{
    return lus_get_translator_registry();
}

CLusTranslatorRegistry::CLusTranslatorRegistry() : m_current(nullptr) {}

// The factory registered last becomes current, even over one chosen by select; when add_front
// fails, the current one stays.
ELurStatus CLusTranslatorRegistry::register_factory(ILusTranslatorFactory *factory)
{
    ELurStatus status = m_factories.add_front(factory);
    if (status == kLurOk)
        m_current = factory;
    return status;
}

ILusTranslatorFactory *CLusTranslatorRegistry::find_factory(const char *name, ELurStatus *err)
{
    // A null name is a success with a null result, so a caller has to look at the status and not
    // at the pointer alone.
    if (name == nullptr) {
        lur_set_status(err, kLurOk);
        return nullptr;
    }
    ELurStatus status = kLurOk;
    ILurListIterator *it = m_factories.create_iterator(&status);
    if (it == nullptr) {
        lur_set_status(err, status);
        return nullptr;
    }
    ILusTranslatorFactory *found = nullptr;
    for (ILusTranslatorFactory *f; (f = m_factories.get_at(it)) != nullptr; m_factories.advance(it)) {
        if (strcmp(f->get_name(), name) == 0) {
            found = f;
            break;
        }
    }
    // The loop leaves by break and not by return, so the iterator is released after a hit as well
    // as after a miss.
    m_factories.release_iterator(it);
    lur_set_status(err, found != nullptr ? kLurOk : kLurBadArgument);
    return found;
}

// An unknown name leaves the current factory as it was. A null name passes the status check with a
// null factory and so clears the choice; get_name then answers null.
ELurStatus CLusTranslatorRegistry::select(const char *name)
{
    ELurStatus status = kLurOk;
    ILusTranslatorFactory *factory = find_factory(name, &status);
    if (status != kLurOk)
        return status;
    m_current = factory;
    return kLurOk;
}

const char *CLusTranslatorRegistry::get_name() const
{
    return m_current != nullptr ? m_current->get_name() : nullptr;
}

ELurStatus CLusTranslatorRegistry::encode(ILusPdu *pdu, ILusSnmpTarget *target,
                                          ILurByteBuffer *buffer, size_t *count)
{
    if (m_current == nullptr)
        return kLurNotInitialized;
    // The packet lives until encode_packet has returned and its encoder is released; only then are
    // the PDU and the target taken back.
    CLentPacket packet(pdu, target);
    return encode_packet(packet.get(), buffer, count);
}

ELurStatus CLusTranslatorRegistry::encode_packet(ILusSnmpPacket *packet, ILurByteBuffer *buffer,
                                                 size_t *count)
{
    if (m_current == nullptr)
        return kLurNotInitialized;
    if (packet == nullptr || buffer == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    CLusEncoderBase *encoder = m_current->create_encoder(&status);
    // A factory may answer null without setting an error; that must not pass for success, so it
    // becomes kLurNoMemory.
    if (encoder == nullptr)
        return status != kLurOk ? status : kLurNoMemory;
    encoder->set_buffer(buffer);
    status = encoder->visit_packet(packet);
    // Read before the release, because the count lives in the encoder, and whatever the status,
    // because it also tells how far a failed encoding came. The earlier returns leave *count
    // untouched.
    if (count != nullptr)
        *count = encoder->get_count();
    encoder->release();
    return status;
}

ELurStatus CLusTranslatorRegistry::decode(ILurByteBuffer *buffer, ILusPdu *pdu,
                                          ILusSnmpTarget *target, ELusTargetKind translate_type)
{
    if (m_current == nullptr)
        return kLurNotInitialized;
    // Both objects must come from the caller: the results are written into them, and any the
    // decoder made itself would vanish with the temporary packet.
    if (buffer == nullptr || pdu == nullptr || target == nullptr)
        return kLurBadArgument;
    CLentPacket packet(pdu, target);
    return decode_packet(buffer, packet.get(), translate_type);
}

ELurStatus CLusTranslatorRegistry::decode_packet(ILurByteBuffer *buffer, ILusSnmpPacket *packet,
                                                 ELusTargetKind translate_type)
{
    if (m_current == nullptr)
        return kLurNotInitialized;
    if (buffer == nullptr || packet == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    CLusDecoderBase *decoder = m_current->create_decoder(&status);
    if (decoder == nullptr)
        return status != kLurOk ? status : kLurNoMemory;
    decoder->set_buffer(buffer);
    // Set before the visit, since a decoder that finds no target in the packet needs the kind to
    // create one.
    decoder->set_translate_type(translate_type);
    status = decoder->visit_packet(packet);
    decoder->release();
    return status;
}

ELurStatus CLusTranslatorRegistry::peek(ILurByteBuffer *buffer, int32_t *error_status,
                                        int32_t *request_id, ELusTargetKind translate_type)
{
    if (m_current == nullptr)
        return kLurNotInitialized;
    if (buffer == nullptr || error_status == nullptr || request_id == nullptr)
        return kLurBadArgument;
    ELurStatus status = kLurOk;
    // Decoding goes into a packet of its own, so nothing of the caller's is touched but the two
    // output numbers.
    ILusSnmpPacket *packet = lus_create_packet(&status);
    if (packet == nullptr)
        return status != kLurOk ? status : kLurNoMemory;
    CLusDecoderBase *decoder = m_current->create_decoder(&status);
    if (decoder == nullptr) {
        packet->release();
        return status != kLurOk ? status : kLurNoMemory;
    }
    decoder->set_buffer(buffer);
    decoder->set_translate_type(translate_type);
    decoder->set_header_only(true);
    status = decoder->visit_packet(packet);
    // The outputs change only on success, and they are copied before the packet that holds the PDU
    // is released.
    if (status == kLurOk && packet->get_pdu() != nullptr) {
        *error_status = packet->get_pdu()->get_error_status();
        *request_id = packet->get_pdu()->get_request_id();
    }
    decoder->release();
    packet->release();
    return status;
}

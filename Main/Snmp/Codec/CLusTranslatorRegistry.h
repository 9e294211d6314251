// CLusTranslatorRegistry: the implementation of ILusTranslatorRegistry.  It
// refers to the codec factories (static objects of their codecs) without
// owning them.
#pragma once
#include "ILurList.h"
#include "ILusTranslatorRegistry.h"

class ILusTranslatorFactory;

class CLusTranslatorRegistry final : public ILusTranslatorRegistry {
public:
    CLusTranslatorRegistry();

    ELurStatus select(const char *name) override;
    const char *get_name() const override;
    ELurStatus encode(ILusPdu *pdu, ILusSnmpTarget *target, ILurByteBuffer *buffer,
                      size_t *count) override;
    ELurStatus encode_packet(ILusSnmpPacket *packet, ILurByteBuffer *buffer,
                             size_t *count) override;
    ELurStatus decode(ILurByteBuffer *buffer, ILusPdu *pdu, ILusSnmpTarget *target,
                      ELusTargetKind translate_type) override;
    ELurStatus decode_packet(ILurByteBuffer *buffer, ILusSnmpPacket *packet,
                             ELusTargetKind translate_type) override;
    ELurStatus peek(ILurByteBuffer *buffer, int32_t *error_status, int32_t *request_id,
                    ELusTargetKind translate_type) override;

    // Adds the factory at the front and makes it current.
    ELurStatus register_factory(ILusTranslatorFactory *factory);
    // The first factory of that name; null name: null and status 0; none:
    // null and kLurBadArgument.
    ILusTranslatorFactory *find_factory(const char *name, ELurStatus *err);

private:
    CLusTranslatorRegistry(const CLusTranslatorRegistry &) = delete;
    CLusTranslatorRegistry &operator=(const CLusTranslatorRegistry &) = delete;

    CLurNonOwningList<ILusTranslatorFactory> m_factories;
    ILusTranslatorFactory *m_current;
};

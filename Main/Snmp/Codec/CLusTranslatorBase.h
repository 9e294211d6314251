// The base classes of every codec's translators: what the registry gives an
// encoder (the output buffer) and a decoder (the input buffer, the kind of
// target to create for an answer and the header-only flag of a peek).
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "ILusSnmpTarget.h"
#include "ILusTranslator.h"
#include "ILusValueVisitor.h"

class ILurByteBuffer;

class CLusTranslatorBase : public ILusTranslator, public ILusValueVisitor {
public:
    ~CLusTranslatorBase() override {}
    void release() override;
    // The SNMP message parts a codec does not have.
    ELurStatus visit_pdu_header(ILusPdu *pdu) override;
    ELurStatus visit_trap_v1_header(ILusPdu *pdu) override;
    ELurStatus visit_trap_v2_header(ILusPdu *pdu) override;

    void set_buffer(ILurByteBuffer *buffer) { m_buffer = buffer; }
    ILurByteBuffer *get_buffer() const { return m_buffer; }
    int32_t get_version() const { return m_version; }

protected:
    CLusTranslatorBase() : m_buffer(nullptr), m_version(-1) {}

    ILurByteBuffer *m_buffer;   // lent by the registry's caller
    int32_t m_version;          // from the target or the message
};

class CLusEncoderBase : public CLusTranslatorBase {
public:
    // The number of bindings, counted from the end of the list, written
    // completely; also after a failure.
    size_t get_count() const { return m_count; }

protected:
    CLusEncoderBase() : m_count(0) {}

    size_t m_count;
};

class CLusDecoderBase : public CLusTranslatorBase {
public:
    void set_translate_type(ELusTargetKind kind) { m_translate_type = kind; }
    ELusTargetKind get_translate_type() const { return m_translate_type; }
    void set_header_only(bool header_only) { m_header_only = header_only; }
    bool get_header_only() const { return m_header_only; }

protected:
    CLusDecoderBase() : m_translate_type(kTargetKindNone), m_header_only(false) {}

    ELusTargetKind m_translate_type;
    bool m_header_only;
};

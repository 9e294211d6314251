// CLusUsmTarget: a user-based target (SNMPv3 with the User-based Security
// Model).
#pragma once
#include "CLurText.h"
#include "CLusSnmpTarget.h"
#include "ILusUsmTarget.h"

// Keeps the user name, security level, protocol codes, pass phrases, context name and engine ID of
// one target and lends them through inline getters. Objects come from create, because the
// constructor is private. The text getters point into the target's own storage, so a caller that
// needs a text after a later setter call or after the target is destroyed must copy it.
class CLusUsmTarget final : public ILusUsmTarget, public CLusSnmpTarget {
public:
    // Null when the engine-ID string cannot be made.
    static CLusUsmTarget *create();

    ELurStatus accept(ILusTargetVisitor *visitor) override;
    // Does nothing, so a clear made through ILusSnmpTarget leaves every setting, pass phrases
    // included, as it was.
    void clear() override {}
    ILusSnmpTarget *clone(ELurStatus *err) const override;
    ELurStatus copy_from(const ILusSnmpTarget *other) override;
    bool equals(const ILusSnmpTarget *other) const override;
    ELusTargetKind get_kind() const override { return kUsmTarget; }
    void query(int32_t view, void **out) const override;

    const char *get_security_name() const override { return m_security_name.c_str(); }
    int32_t get_security_level() const override { return m_security_level; }
    int32_t get_auth_protocol() const override { return m_auth_protocol; }
    int32_t get_priv_protocol() const override { return m_priv_protocol; }
    const char *get_auth_pass_phrase() const override { return m_auth_pass_phrase.c_str(); }
    const char *get_priv_pass_phrase() const override { return m_priv_pass_phrase.c_str(); }
    const char *get_context_name() const override { return m_context_name.c_str(); }
    // Lends the target's own byte string, not a copy; the caller must not free it.
    const CLurByteString *get_engine_id() const override { return m_engine_id; }
    ELurStatus set_security_name(const char *name) override;
    ELurStatus set_security_level(int32_t level) override;
    ELurStatus set_auth_protocol(int32_t protocol) override;
    ELurStatus set_priv_protocol(int32_t protocol) override;
    ELurStatus set_auth_pass_phrase(const char *text) override;
    ELurStatus set_priv_pass_phrase(const char *text) override;
    ELurStatus set_context_name(const char *text) override;
    ELurStatus set_engine_id(const unsigned char *bytes, size_t n) override;
    void release_usm_target() override;

    ~CLusUsmTarget() override;

private:
    CLusUsmTarget();

    CLurText m_security_name;
    int32_t m_security_level;
    int32_t m_auth_protocol;
    int32_t m_priv_protocol;
    CLurText m_auth_pass_phrase;
    CLurText m_priv_pass_phrase;
    CLurText m_context_name;
    // Held by pointer, where the texts are members by value: a memberwise copy would leave two
    // targets with one byte string.
    CLurByteString *m_engine_id;
};

// CLusSnmpTarget: the fields every target has.  The kinds (CLusCommunityTarget,
// CLusUsmTarget) add their own fields and answer accept, clone, get_kind,
// query, clear, copy_from and equals.
#pragma once
#include "ILusSnmpTarget.h"

class CLusSnmpTarget : public virtual ILusSnmpTarget {
public:
    void release() override;
    void set_version(ELusSnmpVersion version) override { m_version = version; }
    void set_timeout(int32_t milliseconds) override { m_timeout = milliseconds; }
    void set_retries(int32_t retries) override { m_retries = retries; }
    void set_max_message_size(size_t bytes) override { m_max_message_size = bytes; }
    void set_local_port(uint16_t port) override { m_local_port = port; }
    ELusSnmpVersion get_version() const override { return m_version; }
    int32_t get_timeout() const override { return m_timeout; }
    int32_t get_retries() const override { return m_retries; }
    size_t get_max_message_size() const override { return m_max_message_size; }
    uint16_t get_local_port() const override { return m_local_port; }
    ELurStatus set_address(const ILurNetworkAddress *address) override;
    ILurNetworkAddress *get_address() const override { return m_address; }

    virtual ~CLusSnmpTarget();

protected:
    CLusSnmpTarget();
    // The views every kind answers (0 and 1); false for any other view.
    bool query_common(int32_t view, void **out) const;
    // Step one of copy_from: address, then version, time-out, retries,
    // maximum message size and local port.
    ELurStatus copy_common_from(const ILusSnmpTarget *other);
    // Step one of copy_from and other's view of the kind (lent), which
    // kLurBadArgument reports missing.
    ELurStatus copy_common_from(const ILusSnmpTarget *other, int32_t kind_view, void **theirs);
    // The kind's view of other (lent) for equals; null when other is null, of
    // another kind or without the view.
    static void *view_of_kind(const ILusSnmpTarget *other, ELusTargetKind kind, int32_t kind_view);
    // query for a kind answering its interface at two views.
    void query_kind(int32_t view, void **out, int32_t kind_view, int32_t kind_alt_view, const void *kind) const;
    // The end of clone: copy, made by the kind (null when it could not be),
    // takes this target's fields; null and the status on failure.
    ILusSnmpTarget *finish_clone(CLusSnmpTarget *copy, ELurStatus *err) const;

private:
    CLusSnmpTarget(const CLusSnmpTarget &) = delete;
    CLusSnmpTarget &operator=(const CLusSnmpTarget &) = delete;

    ELusSnmpVersion m_version;
    int32_t m_timeout;
    int32_t m_retries;
    size_t m_max_message_size;
    ILurNetworkAddress *m_address;
    uint16_t m_local_port;
};

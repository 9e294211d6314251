// CTIQTovalaORVOption: the option reader of the one supported printer model.
// Its Init also checks that the device is that model, and keeps the
// device's sysObjectID for is_supported_OID.  Exported from zeltrak5.
#pragma once
#include <windows.h>
#include "CTIQDevCommOption.h"
#include "TIQClassApi.h"

class TIQ_CLASS_API CTIQTovalaORVOption : public CTIQDevCommOption {
public:
    CTIQTovalaORVOption();
    CTIQTovalaORVOption(const CTIQTovalaORVOption &other);
    CTIQTovalaORVOption &operator=(const CTIQTovalaORVOption &other);
    ~CTIQTovalaORVOption() override;

    // The common Init, then the model test: 0 for the supported model,
    // kLurBadArgument for a device of another model (its sysObjectID is
    // still kept) or an address of another protocol, else the request's
    // status.
    LONG Init(ILurNetworkAddress::EProtocol protocol, const char *address, ITIQPluginUSM *settings,
              ULONG timeoutMs, ULONG retries, ULONG maxMsgSize) override;
    // True for a null prefix; otherwise whether the kept sysObjectID begins
    // with the prefix (an empty prefix always does).
    bool is_supported_OID(const char *oidPrefix) override;

    using CTIQDevCommOption::get_option;
    LONG get_option(const char *keyword, LONG *value, int index) const override;
    LONG get_option(const char *keyword, const char **value, int index) const override;
    LONG get_option(const char *keyword, bool *value, int index) const override;

private:
    // GETs sysObjectID.0 and keeps it.
    LONG is_supported_device() const;

    // The sysObjectID that the model test read (at most 255 characters).
    mutable char m_deviceOid[256];
};

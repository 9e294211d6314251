// ITIQDevOption: the option reader of one printer, as the management handle
// and callers of the exported classes see it.
//
//   Init        stores the device's connection (the model reader also checks
//               that the device is the supported model)
//   refresh_options  reads every option from the printer
//   get_option  answers one value by keyword (see TIQOptionKeywords.h), for
//               tray keywords of the row that index selects
//
// Objects end through destroy.
#pragma once
#include <windows.h>
#include "ILurNetworkAddress.h"

class ITIQPluginUSM;

class ITIQDevOption {
public:
    virtual void destroy() = 0;                                                       // 0
    // The read community of every later request (cut to 255 characters).
    virtual void SetCommunityStr(const char *community) = 0;                          // 1
    virtual LONG refresh_options() = 0;                                               // 2
    virtual LONG Init(ILurNetworkAddress::EProtocol protocol, const char *address, ITIQPluginUSM *settings,
                      ULONG timeoutMs, ULONG retries, ULONG maxMsgSize) = 0;          // 3
    // Whether the device's sysObjectID begins with oidPrefix.
    virtual bool is_supported_OID(const char *oidPrefix) = 0;                         // 4
    // A text of the reader, valid until the next refresh or the reader's end.
    virtual LONG get_option(const char *keyword, const char **value, int index) const = 0;   // 5
    virtual LONG get_option(const char *keyword, ULONG *value, int index) const = 0;         // 6
    virtual LONG get_option(const char *keyword, LONG *value, int index) const = 0;          // 7
    virtual LONG get_option(const char *keyword, bool *value, int index) const = 0;          // 8

protected:
    virtual ~ITIQDevOption() {}                                                       // 9
};

// Status code answered by every operation of zeltrak5.
#pragma once
#include <stdint.h>

// 0 is success and every failure is negative.  The one positive value,
// kLurHandleNoMemory, is answered only when a management handle itself cannot
// be allocated.
enum ELurStatus : int32_t {
    kLurOk = 0,
    kLurHandleNoMemory = 3,
    kLurFailed = -1,
    kLurBadArgument = -2,
    kLurNoMemory = -3,
    kLurNoInterface = -4,
    kLurNotSupported = -5,
    kLurNotAvailable = -6,
    kLurNotFound = -7,
    kLurNotInitialized = -8,
    kLurNoSystemLibrary = -10,
    kLurIndexOutOfRange = -11,
    kLurLibraryError = -200,
    kLurSocketFailed = -201,
    kLurAddressFailed = -202,
    kLurTimeout = -203,
    kLurReceiveFailed = -204,
    kLurSendFailed = -205,
    kLurReplyTooBig = -210,
    kLurRequestTooBig = -211,
    kLurCannotFragment = -212,
    kLurSecurityFailure = -214,
    kLurDecodeError = -250,
    kLurRequestIdMismatch = -251,
    kLurErrorStatusUnset = -299,
    kLurValueOutOfRange = -401,
};

// Stores a status in an optional error out-parameter.
inline void lur_set_status(ELurStatus *err, ELurStatus status)
{
    if (err != nullptr)
        *err = status;
}

// A stand-in printer management library for the binding tests: a few TIQ
// functions whose answers show that the call went through, and no
// TIQIsSupportedOID, so that a library lacking it can be bound.
#include <stdint.h>

#include "TIQ.h"

extern "C" {

TIQ_API int32_t TIQ_CALL TIQInit(TIQHandle *handle)
{
    static int token;
    *handle = reinterpret_cast<TIQHandle>(&token);
    return 0;
}

TIQ_API void TIQ_CALL TIQUnInit(TIQHandle) {}

TIQ_API int16_t TIQ_CALL TIQTransportAvailable(int32_t transport)
{
    return transport == 1 ? 1 : 0;
}

// Answers -(tray index): the index arrives widened without sign.
TIQ_API int32_t TIQ_CALL TIQGetInputTrayInfo(TIQHandle, int32_t index, TIQInputTrayInfo *)
{
    return -index;
}

// Answers the first byte of the SNMPv3 record it was given, then changes it:
// the caller's record must be a copy.
TIQ_API int32_t TIQ_CALL TIQInitDeviceEx(TIQHandle, const char *, int32_t, int32_t, const TIQUsmParam *usm,
                                         uint32_t, uint32_t)
{
    char *first = const_cast<char *>(reinterpret_cast<const char *>(usm));
    int32_t answer = first[0];
    first[0] = 'X';
    return answer;
}

}  // extern "C"

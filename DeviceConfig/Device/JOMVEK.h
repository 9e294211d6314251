/* JOMVEK: the interface of zelvek3, the device configuration module that a
 * printer driver loads.  The driver opens a device, sets its attributes, asks
 * the module to select a printer, reads the printer's option values and
 * input-tray records, and closes the device:
 *
 *     JOMVEK_DEVICE device = JOMVEK_OpenDevice("addreso.dll", "zeltrak5.dll");
 *     int32_t seconds = 10;
 *     JOMVEK_SetAttribute(device, JOMVEK_ATTR_RETR_TIMEOUT, &seconds);
 *     if (JOMVEK_SelectDevice(device, window, "IP_192.0.2.11", "My printer", "1.3.6.1.4.1.99999") == 0) {
 *         char name[256];
 *         JOMVEK_GetValueString(device, "SysName", 0, name);
 *     }
 *     JOMVEK_CloseDevice(device);
 *
 * Texts are NUL-terminated in the ANSI code page; every text answer needs a
 * 256-byte buffer.  The calls of one device come from one thread at a time,
 * and the device is not used after JOMVEK_CloseDevice. */
#ifndef JOMVEK_H
#define JOMVEK_H

#include <stdint.h>

#include "TIQ.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define JOMVEK_CALL __cdecl
#define JOMVEK_API
#elif defined(__GNUC__)
#define JOMVEK_CALL
#define JOMVEK_API __attribute__((visibility("default")))
#else
#define JOMVEK_CALL
#define JOMVEK_API
#endif

/* The device handle: what JOMVEK_OpenDevice gave. */
typedef void *JOMVEK_DEVICE;

/* Status of every export but JOMVEK_OpenDevice. */
typedef enum EVekStatus {
    kVekSuccess = 0,
    kVekInternalError = 1,
    kVekInvalidParameter = 2,
    kVekUnknownName = 3,
    kVekCancelled = 4,
    kVekNoNetwork = 5,
    kVekOutOfMemory = 6,
    kVekNoPrinter = 7,
    kVekAddressOnly = 8
} EVekStatus;

/* Selection modes ("_JOMVEK_Mode", 16-bit). */
typedef enum EVekSelectMode {
    kVekSelectByPort = 1,
    kVekSelectForBrowser = 2,
    kVekSelectByTryAddress = 3
} EVekSelectMode;

/* Attribute keys of JOMVEK_SetAttribute (compared case-sensitively) and the
 * type their value points to. */
#define JOMVEK_ATTR_LANG_ID "_JOMVEK_LangId"               /* 16-bit language identifier */
#define JOMVEK_ATTR_UI_TIMEOUT "_JOMVEK_UiTimeout"         /* int32, seconds; 0 = no limit */
#define JOMVEK_ATTR_FIND_TIMEOUT "_JOMVEK_FindTimeout"     /* int32, seconds */
#define JOMVEK_ATTR_FIND_RETRIES "_JOMVEK_FindRetries"     /* int32 */
#define JOMVEK_ATTR_RETR_TIMEOUT "_JOMVEK_RetrTimeout"     /* int32, seconds */
#define JOMVEK_ATTR_RETR_RETRIES "_JOMVEK_RetrRetries"     /* int32 */
#define JOMVEK_ATTR_MODE "_JOMVEK_Mode"                    /* 16-bit EVekSelectMode */
#define JOMVEK_ATTR_TRY_ADDRESS "_JOMVEK_EWSTryAddress"    /* text, first 41 characters kept */
#define JOMVEK_ATTR_COMMUNITY "_JOMVEK_CommunityName"      /* text, at most 32 characters */
#define JOMVEK_ATTR_SNMP_VERSION "_JOMVEK_SNMPVersion"     /* int32: 0 no effect, 2 SNMPv3, other SNMPv1 */
#define JOMVEK_ATTR_EXCLUDE_FILTER "_JOMVEK_ExcludeFilter" /* text, at most 255 characters */

/* Pseudo-options that the value calls answer themselves. */
#define JOMVEK_OPT_SNMP_VERSION "_JOMVEK_SNMPVersion"       /* JOMVEK_GetValueInteger: 1 or 2 */
#define JOMVEK_OPT_NETWORK_ADDRESS "_JOMVEK_NetworkAddress" /* JOMVEK_GetValueString */
#define JOMVEK_OPT_COMMUNITY "_JOMVEK_CommunityName"        /* JOMVEK_GetValueString */
#define JOMVEK_OPT_HOST_NAME "_JOMVEK_HostName"             /* JOMVEK_GetValueString */
#define JOMVEK_OPT_MEDIA_COLOR "_JOMVEK_MediaColor"         /* JOMVEK_GetValueString, index = tray */

/* The exports, by ordinal. */
JOMVEK_API JOMVEK_DEVICE JOMVEK_CALL JOMVEK_OpenDevice(const char *resolverLibrary, const char *managementLibrary);
JOMVEK_API int32_t JOMVEK_CALL JOMVEK_CloseDevice(JOMVEK_DEVICE device);
JOMVEK_API int32_t JOMVEK_CALL JOMVEK_SelectDevice(JOMVEK_DEVICE device, void *parent, const char *portName,
                                                   const char *displayName, const char *oidPrefix);
JOMVEK_API int32_t JOMVEK_CALL JOMVEK_SetAttribute(JOMVEK_DEVICE device, const char *key, const void *value);
JOMVEK_API int32_t JOMVEK_CALL JOMVEK_GetValueBoolean(JOMVEK_DEVICE device, const char *option, uint16_t index,
                                                      int16_t *value);
JOMVEK_API int32_t JOMVEK_CALL JOMVEK_GetValueInteger(JOMVEK_DEVICE device, const char *option, uint16_t index,
                                                      int32_t *value);
JOMVEK_API int32_t JOMVEK_CALL JOMVEK_GetValueUInteger(JOMVEK_DEVICE device, const char *option, uint16_t index,
                                                       uint32_t *value);
JOMVEK_API int32_t JOMVEK_CALL JOMVEK_GetValueString(JOMVEK_DEVICE device, const char *option, uint16_t index,
                                                     char *value);
JOMVEK_API int32_t JOMVEK_CALL JOMVEK_GetNumberOfInputTrayInfo(JOMVEK_DEVICE device, int32_t *count);
JOMVEK_API int32_t JOMVEK_CALL JOMVEK_GetInputTrayInfo(JOMVEK_DEVICE device, uint16_t index,
                                                       TIQInputTrayInfo *record);
JOMVEK_API int32_t JOMVEK_CALL JOMVEK_GetNumberOfInputTrayInfoEx(JOMVEK_DEVICE device, int32_t *count);
JOMVEK_API int32_t JOMVEK_CALL JOMVEK_GetInputTrayInfoEx(JOMVEK_DEVICE device, uint16_t index,
                                                         TIQInputTrayInfoEx *record);

/* Function types for a driver that looks the exports up by name. */
typedef JOMVEK_DEVICE(JOMVEK_CALL *PFN_JOMVEK_OpenDevice)(const char *resolverLibrary,
                                                         const char *managementLibrary);
typedef int32_t(JOMVEK_CALL *PFN_JOMVEK_CloseDevice)(JOMVEK_DEVICE device);
typedef int32_t(JOMVEK_CALL *PFN_JOMVEK_SelectDevice)(JOMVEK_DEVICE device, void *parent, const char *portName,
                                                      const char *displayName, const char *oidPrefix);
typedef int32_t(JOMVEK_CALL *PFN_JOMVEK_SetAttribute)(JOMVEK_DEVICE device, const char *key, const void *value);
typedef int32_t(JOMVEK_CALL *PFN_JOMVEK_GetValueBoolean)(JOMVEK_DEVICE device, const char *option,
                                                         uint16_t index, int16_t *value);
typedef int32_t(JOMVEK_CALL *PFN_JOMVEK_GetValueInteger)(JOMVEK_DEVICE device, const char *option,
                                                         uint16_t index, int32_t *value);
typedef int32_t(JOMVEK_CALL *PFN_JOMVEK_GetValueUInteger)(JOMVEK_DEVICE device, const char *option,
                                                          uint16_t index, uint32_t *value);
typedef int32_t(JOMVEK_CALL *PFN_JOMVEK_GetValueString)(JOMVEK_DEVICE device, const char *option,
                                                        uint16_t index, char *value);
typedef int32_t(JOMVEK_CALL *PFN_JOMVEK_GetNumberOfInputTrayInfo)(JOMVEK_DEVICE device, int32_t *count);
typedef int32_t(JOMVEK_CALL *PFN_JOMVEK_GetInputTrayInfo)(JOMVEK_DEVICE device, uint16_t index,
                                                          TIQInputTrayInfo *record);
typedef int32_t(JOMVEK_CALL *PFN_JOMVEK_GetNumberOfInputTrayInfoEx)(JOMVEK_DEVICE device, int32_t *count);
typedef int32_t(JOMVEK_CALL *PFN_JOMVEK_GetInputTrayInfoEx)(JOMVEK_DEVICE device, uint16_t index,
                                                            TIQInputTrayInfoEx *record);

#ifdef __cplusplus
}
#endif

#endif /* JOMVEK_H */

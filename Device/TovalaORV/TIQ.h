/* TIQ.h: the printer management interface of zeltrak5.
 *
 * A plain C interface for a printer driver's configuration module, which
 * loads zeltrak5 at run time and looks every function up by name (a PFN_
 * type per function is declared below for that):
 *
 *     void *h = NULL;
 *     TIQInit(&h);
 *     TIQCommandString(h, TIQ_CMD_SET_COMMUNITY_FIND, "public");
 *     TIQFindDeviceSNMP(h, NULL, kTIQTransportIPv4, 1000, 1, &found);
 *     while (TIQGetDeviceNext(h, address, model, reserved, oid)) ...
 *     TIQInitDevice(h, address, kTIQTransportIPv4, 1000, 1);
 *     TIQRefreshOptions(h);
 *     TIQGetOptionValueString(h, "SysName", 0, text);
 *     TIQUnInit(h);
 *
 * Every function returns a status of zeltrak5 (0 success, negative failure;
 * TIQInit alone answers 3 when the handle itself cannot be allocated) unless
 * its declaration says otherwise.  A handle is used by one thread at a time.
 *
 * Records are copied whole between the caller's storage and the library, so
 * their layout is fixed: little-endian integers of exactly 32 (or 16) bits on
 * every build, no padding; the sizes and offsets are checked at compile time
 * below, in C and in C++.  Texts are NUL-terminated in the process's ANSI
 * code page; the library cuts every text to its field's size less one byte
 * and zeroes the rest of the field.
 */
#ifndef TIQ_H
#define TIQ_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Calling convention and visibility.  On Windows the module-definition file
 * exports the functions; on Linux they are the shared object's only symbols
 * of default visibility. */
#if defined(_WIN32)
#define TIQ_CALL __cdecl
#define TIQ_API
#elif defined(__GNUC__)
#define TIQ_CALL
#define TIQ_API __attribute__((visibility("default")))
#else
#define TIQ_CALL
#define TIQ_API
#endif

#ifdef __cplusplus
#define TIQ_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define TIQ_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

/* ---- Handles, transports, commands ---------------------------------------- */

/* The opaque management handle made by TIQInit and freed by TIQUnInit. */
typedef void *TIQHandle;

/* Transport of a find or a device set-up.  3 is accepted as an argument but
 * has no transport: a find answers -5 and a set-up -2 for it. */
typedef enum ETIQTransport {
    kTIQTransportIPv4 = 1, /* UDP over IPv4, port 161; broadcast 255.255.255.255 */
    kTIQTransportIPX = 2,  /* IPX, socket 36879 */
    kTIQTransportIPv6 = 5  /* UDP over IPv6, port 161; discovery through ff02::1 */
} ETIQTransport;

/* SNMP versions of the Ex functions; any other value leaves the version
 * unset. */
#define TIQ_SNMP_V1 0
#define TIQ_SNMP_V2C 1
#define TIQ_SNMP_V3 2

/* Commands of TIQCommandString, compared as whole case-sensitive texts. Each
 * sets one 256-byte community of the handle (an empty value means "none
 * given"): the read community of the next set-up's readers, the community of
 * the next finds, and the write community of the next set-up's job cancel. */
#define TIQ_CMD_SET_COMMUNITY_GET_OPTION "CmdSetCommunityGetOption"
#define TIQ_CMD_SET_COMMUNITY_FIND "CmdSetCommunityFind"
#define TIQ_CMD_SET_COMMUNITY_WRITE "CmdSetCommunityWrite"

/* Buffer sizes the caller provides. */
#define TIQ_DEVICE_TEXT_SIZE 64  /* each text of TIQGetDeviceNext */
#define TIQ_OPTION_TEXT_SIZE 256 /* TIQGetOptionValueString */
#define TIQ_COMMUNITY_SIZE 256   /* a community: at most 255 characters are kept */

/* ---- SNMPv3 user settings -------------------------------------------------- */

/* Security levels and protocols of TIQUsmParam. */
#define TIQ_SECURITY_NO_AUTH_NO_PRIV 0
#define TIQ_SECURITY_AUTH_NO_PRIV 1
#define TIQ_SECURITY_AUTH_PRIV 2
#define TIQ_AUTH_HMAC_MD5 1
#define TIQ_AUTH_HMAC_SHA 2
#define TIQ_PRIV_DES 1
#define TIQ_PRIV_AES 2

/* SNMPv3 settings of a find or set-up.  An empty text, or an integer outside
 * 0 to 2, keeps the library's default; a record of zero bytes therefore keeps
 * the default texts and sets the three integers to 0.  Texts are read only up
 * to their field size. */
typedef struct TIQUsmParam {
    char userName[64];
    int32_t securityLevel; /* TIQ_SECURITY_... */
    int32_t authProtocol;  /* TIQ_AUTH_... */
    int32_t privProtocol;  /* TIQ_PRIV_... */
    char authPassPhrase[64];
    char privPassPhrase[64];
    char contextName[512];
} TIQUsmParam;

/* ---- Information records ------------------------------------------------- */

/* One row of the host's storage table. */
typedef struct TIQStorageInfo {
    int32_t storageType; /* N of hrStorageType 1.3.6.1.2.1.25.2.1.N; 0 for another type */
    int32_t allocationUnits;
    int32_t size;
    char description[256];
} TIQStorageInfo;

/* One row of the host's device table. */
typedef struct TIQDeviceInfo {
    int32_t deviceType; /* N of the device-type OID; 0 for a type not known */
    int32_t status;
    char description[256];
} TIQDeviceInfo;

/* The printer's status (of the last row of its printer table). */
typedef struct TIQPrinterInfo {
    int32_t printerStatus;
    uint8_t detectedErrorState[4]; /* first four octets, missing ones 0 */
} TIQPrinterInfo;

/* One input tray. */
typedef struct TIQInputTrayInfo {
    int32_t type;
    int32_t dimUnit;
    int32_t mediaDimFeedDirDeclared;
    int32_t mediaDimXFeedDirDeclared;
    int32_t mediaDimFeedDirChosen;
    int32_t mediaDimXFeedDirChosen;
    int32_t capacityUnit;
    int32_t maxCapacity;
    int32_t currentLevel;
    int32_t status;
    char mediaName[64];
    char name[64];
    char description[256];
    char mediaType[64];
    char mediaColor[64];
} TIQInputTrayInfo;

/* One input tray with the printer's private tray value. */
typedef struct TIQInputTrayInfoEx {
    TIQInputTrayInfo tray;
    int32_t privateTrayValue; /* -1 when the printer has none for this tray */
    uint8_t reserved[8];      /* zero */
} TIQInputTrayInfoEx;

/* One output tray. */
typedef struct TIQOutputTrayInfo {
    int32_t type;
    int32_t status;
    char name[64];
    char description[256];
} TIQOutputTrayInfo;

/* One toner supply. */
typedef struct TIQTonerInfo {
    int32_t supplyUnit;
    int32_t maxCapacity;
    int32_t level;
    char description[256];
} TIQTonerInfo;

/* One alert. */
typedef struct TIQAlertInfo {
    int32_t severityLevel;
    int32_t group;
    int32_t groupIndex;
    int32_t location;
    int32_t code;
    char description[256];
} TIQAlertInfo;

/* A date and time of a job, from an SNMP DateAndTime. */
typedef struct TIQDateTime {
    uint16_t year;
    int16_t month;
    int16_t day;
    int16_t hour;
    int16_t minute;
    int16_t second;
} TIQDateTime;

/* One job.  The display texts are the printer's own texts for the coded
 * values, in the language of its private character set. */
typedef struct TIQJobInfo {
    int32_t jobType; /* N of the job-type OID; 0 for a type not known */
    int32_t jobState;
    int32_t value6_10;
    uint32_t value16_5;
    uint32_t value16_6;
    char text6_5[256];
    char text6_6[256];
    char text10_7[256];
    char jobId[256]; /* what TIQCancelJob takes */
    char text6_3[256];
    TIQDateTime time10_10;
    TIQDateTime time16_4;
    TIQDateTime time16_7;
} TIQJobInfo;

/* Selections of TIQGetNumberOfJobInfo and TIQGetCharSet. */
#define TIQ_JOBS_ALL 0
#define TIQ_JOBS_NOT_STATE_17 1
#define TIQ_JOBS_STATE_17 2
#define TIQ_CHARSET_STANDARD 0
#define TIQ_CHARSET_PRIVATE 1

TIQ_STATIC_ASSERT(sizeof(TIQUsmParam) == 716, "TIQUsmParam is 716 bytes");
TIQ_STATIC_ASSERT(offsetof(TIQUsmParam, securityLevel) == 64, "TIQUsmParam.securityLevel");
TIQ_STATIC_ASSERT(offsetof(TIQUsmParam, authPassPhrase) == 76, "TIQUsmParam.authPassPhrase");
TIQ_STATIC_ASSERT(offsetof(TIQUsmParam, privPassPhrase) == 140, "TIQUsmParam.privPassPhrase");
TIQ_STATIC_ASSERT(offsetof(TIQUsmParam, contextName) == 204, "TIQUsmParam.contextName");

TIQ_STATIC_ASSERT(sizeof(TIQStorageInfo) == 268, "TIQStorageInfo is 268 bytes");
TIQ_STATIC_ASSERT(offsetof(TIQStorageInfo, description) == 12, "TIQStorageInfo.description");

TIQ_STATIC_ASSERT(sizeof(TIQDeviceInfo) == 264, "TIQDeviceInfo is 264 bytes");
TIQ_STATIC_ASSERT(offsetof(TIQDeviceInfo, description) == 8, "TIQDeviceInfo.description");

TIQ_STATIC_ASSERT(sizeof(TIQPrinterInfo) == 8, "TIQPrinterInfo is 8 bytes");
TIQ_STATIC_ASSERT(offsetof(TIQPrinterInfo, detectedErrorState) == 4, "TIQPrinterInfo.detectedErrorState");

TIQ_STATIC_ASSERT(sizeof(TIQInputTrayInfo) == 552, "TIQInputTrayInfo is 552 bytes");
TIQ_STATIC_ASSERT(offsetof(TIQInputTrayInfo, status) == 36, "TIQInputTrayInfo.status");
TIQ_STATIC_ASSERT(offsetof(TIQInputTrayInfo, mediaName) == 40, "TIQInputTrayInfo.mediaName");
TIQ_STATIC_ASSERT(offsetof(TIQInputTrayInfo, name) == 104, "TIQInputTrayInfo.name");
TIQ_STATIC_ASSERT(offsetof(TIQInputTrayInfo, description) == 168, "TIQInputTrayInfo.description");
TIQ_STATIC_ASSERT(offsetof(TIQInputTrayInfo, mediaType) == 424, "TIQInputTrayInfo.mediaType");
TIQ_STATIC_ASSERT(offsetof(TIQInputTrayInfo, mediaColor) == 488, "TIQInputTrayInfo.mediaColor");

TIQ_STATIC_ASSERT(sizeof(TIQInputTrayInfoEx) == 564, "TIQInputTrayInfoEx is 564 bytes");
TIQ_STATIC_ASSERT(offsetof(TIQInputTrayInfoEx, tray.mediaColor) == 488, "TIQInputTrayInfoEx.tray.mediaColor");
TIQ_STATIC_ASSERT(offsetof(TIQInputTrayInfoEx, privateTrayValue) == 552, "TIQInputTrayInfoEx.privateTrayValue");
TIQ_STATIC_ASSERT(offsetof(TIQInputTrayInfoEx, reserved) == 556, "TIQInputTrayInfoEx.reserved");

TIQ_STATIC_ASSERT(sizeof(TIQOutputTrayInfo) == 328, "TIQOutputTrayInfo is 328 bytes");
TIQ_STATIC_ASSERT(offsetof(TIQOutputTrayInfo, name) == 8, "TIQOutputTrayInfo.name");
TIQ_STATIC_ASSERT(offsetof(TIQOutputTrayInfo, description) == 72, "TIQOutputTrayInfo.description");

TIQ_STATIC_ASSERT(sizeof(TIQTonerInfo) == 268, "TIQTonerInfo is 268 bytes");
TIQ_STATIC_ASSERT(offsetof(TIQTonerInfo, description) == 12, "TIQTonerInfo.description");

TIQ_STATIC_ASSERT(sizeof(TIQAlertInfo) == 276, "TIQAlertInfo is 276 bytes");
TIQ_STATIC_ASSERT(offsetof(TIQAlertInfo, code) == 16, "TIQAlertInfo.code");
TIQ_STATIC_ASSERT(offsetof(TIQAlertInfo, description) == 20, "TIQAlertInfo.description");

TIQ_STATIC_ASSERT(sizeof(TIQDateTime) == 12, "TIQDateTime is 12 bytes");
TIQ_STATIC_ASSERT(offsetof(TIQDateTime, second) == 10, "TIQDateTime.second");

TIQ_STATIC_ASSERT(sizeof(TIQJobInfo) == 1336, "TIQJobInfo is 1336 bytes");
TIQ_STATIC_ASSERT(offsetof(TIQJobInfo, value16_6) == 16, "TIQJobInfo.value16_6");
TIQ_STATIC_ASSERT(offsetof(TIQJobInfo, text6_5) == 20, "TIQJobInfo.text6_5");
TIQ_STATIC_ASSERT(offsetof(TIQJobInfo, jobId) == 788, "TIQJobInfo.jobId");
TIQ_STATIC_ASSERT(offsetof(TIQJobInfo, text6_3) == 1044, "TIQJobInfo.text6_3");
TIQ_STATIC_ASSERT(offsetof(TIQJobInfo, time10_10) == 1300, "TIQJobInfo.time10_10");
TIQ_STATIC_ASSERT(offsetof(TIQJobInfo, time16_4) == 1312, "TIQJobInfo.time16_4");
TIQ_STATIC_ASSERT(offsetof(TIQJobInfo, time16_7) == 1324, "TIQJobInfo.time16_7");

/* ---- Functions ------------------------------------------------------------
 * Booleans, option indexes and the results of TIQGetDeviceNext,
 * TIQIsSupportedOID and TIQTransportAvailable are 16-bit; all other integers
 * are 32-bit.  The number after each function is its export ordinal. */

/* Handle (72, 78).  TIQInit writes *handle only on success. */
TIQ_API int32_t TIQ_CALL TIQInit(TIQHandle *handle);
TIQ_API void TIQ_CALL TIQUnInit(TIQHandle handle);

/* Commands (43, 42).  There is no integer command: TIQCommandInteger answers
 * -5 for any command and never touches value. */
TIQ_API int32_t TIQ_CALL TIQCommandString(TIQHandle handle, const char *command, const char *value);
TIQ_API int32_t TIQ_CALL TIQCommandInteger(TIQHandle handle, const char *command, void *value);

/* Discovery (44, 45, 48, 47, 46, 52).  address NULL broadcasts (IPv4, IPX)
 * or asks ff02::1 (IPv6).  TIQGetDeviceNext fills four buffers of
 * TIQ_DEVICE_TEXT_SIZE bytes and answers 1, or 0 after the last device. */
TIQ_API int32_t TIQ_CALL TIQFindAddFilter(TIQHandle handle, const char *oidPrefix);
TIQ_API void TIQ_CALL TIQFindClearFilter(TIQHandle handle);
TIQ_API void TIQ_CALL TIQFindResetPosition(TIQHandle handle);
TIQ_API int32_t TIQ_CALL TIQFindDeviceSNMPEx(TIQHandle handle, const char *address, int32_t transport,
                                             int32_t snmpVersion, const TIQUsmParam *usm,
                                             uint32_t timeoutMs, uint32_t retries, int32_t *found);
TIQ_API int32_t TIQ_CALL TIQFindDeviceSNMP(TIQHandle handle, const char *address, int32_t transport,
                                           uint32_t timeoutMs, uint32_t retries, int32_t *found);
TIQ_API int16_t TIQ_CALL TIQGetDeviceNext(TIQHandle handle, char *address, char *modelName, char *reserved,
                                          char *sysObjectID);

/* Device set-up and options (74, 73, 75, 76, 64, 65, 67, 66, 77).
 * TIQIsSupportedOID answers 1 or 0, and -2 for a null handle.
 * TIQGetOptionValueString copies into TIQ_OPTION_TEXT_SIZE bytes. */
TIQ_API int32_t TIQ_CALL TIQInitDeviceEx(TIQHandle handle, const char *address, int32_t transport,
                                         int32_t snmpVersion, const TIQUsmParam *usm, uint32_t timeoutMs,
                                         uint32_t retries);
TIQ_API int32_t TIQ_CALL TIQInitDevice(TIQHandle handle, const char *address, int32_t transport,
                                       uint32_t timeoutMs, uint32_t retries);
TIQ_API int16_t TIQ_CALL TIQIsSupportedOID(TIQHandle handle, const char *oidPrefix);
TIQ_API int32_t TIQ_CALL TIQRefreshOptions(TIQHandle handle);
TIQ_API int32_t TIQ_CALL TIQGetOptionValueBoolean(TIQHandle handle, const char *keyword, uint16_t index,
                                                  int16_t *value);
TIQ_API int32_t TIQ_CALL TIQGetOptionValueInteger(TIQHandle handle, const char *keyword, uint16_t index,
                                                  int32_t *value);
TIQ_API int32_t TIQ_CALL TIQGetOptionValueUInteger(TIQHandle handle, const char *keyword, uint16_t index,
                                                   uint32_t *value);
TIQ_API int32_t TIQ_CALL TIQGetOptionValueString(TIQHandle handle, const char *keyword, uint16_t index,
                                                 char *value);
TIQ_API int16_t TIQ_CALL TIQTransportAvailable(int32_t transport);

/* Information of the set-up device.  Each TIQGetNumberOf... reads its table
 * anew from the printer; each Get copies record index (0 to count - 1) of
 * the last reading.  (62, 70, 57, 51, 69, 58, 59, 53, 54, 61, 68, 63, 71,
 * 56, 49, 60, 55, 41, 50) */
TIQ_API int32_t TIQ_CALL TIQGetNumberOfStorageInfo(TIQHandle handle, int32_t *count);
TIQ_API int32_t TIQ_CALL TIQGetStorageInfo(TIQHandle handle, int32_t index, TIQStorageInfo *record);
TIQ_API int32_t TIQ_CALL TIQGetNumberOfDeviceInfo(TIQHandle handle, int32_t *count);
TIQ_API int32_t TIQ_CALL TIQGetDeviceInfo(TIQHandle handle, int32_t index, TIQDeviceInfo *record);
TIQ_API int32_t TIQ_CALL TIQGetPrinterInfo(TIQHandle handle, TIQPrinterInfo *record);
TIQ_API int32_t TIQ_CALL TIQGetNumberOfInputTrayInfo(TIQHandle handle, int32_t *count);
TIQ_API int32_t TIQ_CALL TIQGetNumberOfInputTrayInfoEx(TIQHandle handle, int32_t *count);
TIQ_API int32_t TIQ_CALL TIQGetInputTrayInfo(TIQHandle handle, int32_t index, TIQInputTrayInfo *record);
TIQ_API int32_t TIQ_CALL TIQGetInputTrayInfoEx(TIQHandle handle, int32_t index, TIQInputTrayInfoEx *record);
TIQ_API int32_t TIQ_CALL TIQGetNumberOfOutputTrayInfo(TIQHandle handle, int32_t *count);
TIQ_API int32_t TIQ_CALL TIQGetOutputTrayInfo(TIQHandle handle, int32_t index, TIQOutputTrayInfo *record);
TIQ_API int32_t TIQ_CALL TIQGetNumberOfTonerInfo(TIQHandle handle, int32_t *count);
TIQ_API int32_t TIQ_CALL TIQGetTonerInfo(TIQHandle handle, int32_t index, TIQTonerInfo *record);
TIQ_API int32_t TIQ_CALL TIQGetNumberOfAlertInfo(TIQHandle handle, int32_t *count);
TIQ_API int32_t TIQ_CALL TIQGetAlertInfo(TIQHandle handle, int32_t index, TIQAlertInfo *record);
TIQ_API int32_t TIQ_CALL TIQGetNumberOfJobInfo(TIQHandle handle, uint32_t which, int32_t *count);
TIQ_API int32_t TIQ_CALL TIQGetJobInfo(TIQHandle handle, int32_t index, TIQJobInfo *record);
TIQ_API int32_t TIQ_CALL TIQCancelJob(TIQHandle handle, const char *jobId);
TIQ_API int32_t TIQ_CALL TIQGetCharSet(TIQHandle handle, uint32_t which, int32_t *charSet);

/* ---- Function types for a caller that looks the functions up by name ---- */

typedef int32_t(TIQ_CALL *PFN_TIQInit)(TIQHandle *handle);
typedef void(TIQ_CALL *PFN_TIQUnInit)(TIQHandle handle);
typedef int32_t(TIQ_CALL *PFN_TIQCommandString)(TIQHandle handle, const char *command, const char *value);
typedef int32_t(TIQ_CALL *PFN_TIQCommandInteger)(TIQHandle handle, const char *command, void *value);
typedef int32_t(TIQ_CALL *PFN_TIQFindAddFilter)(TIQHandle handle, const char *oidPrefix);
typedef void(TIQ_CALL *PFN_TIQFindClearFilter)(TIQHandle handle);
typedef void(TIQ_CALL *PFN_TIQFindResetPosition)(TIQHandle handle);
typedef int32_t(TIQ_CALL *PFN_TIQFindDeviceSNMPEx)(TIQHandle handle, const char *address, int32_t transport,
                                                   int32_t snmpVersion, const TIQUsmParam *usm,
                                                   uint32_t timeoutMs, uint32_t retries, int32_t *found);
typedef int32_t(TIQ_CALL *PFN_TIQFindDeviceSNMP)(TIQHandle handle, const char *address, int32_t transport,
                                                 uint32_t timeoutMs, uint32_t retries, int32_t *found);
typedef int16_t(TIQ_CALL *PFN_TIQGetDeviceNext)(TIQHandle handle, char *address, char *modelName,
                                                char *reserved, char *sysObjectID);
typedef int32_t(TIQ_CALL *PFN_TIQInitDeviceEx)(TIQHandle handle, const char *address, int32_t transport,
                                               int32_t snmpVersion, const TIQUsmParam *usm,
                                               uint32_t timeoutMs, uint32_t retries);
typedef int32_t(TIQ_CALL *PFN_TIQInitDevice)(TIQHandle handle, const char *address, int32_t transport,
                                             uint32_t timeoutMs, uint32_t retries);
typedef int16_t(TIQ_CALL *PFN_TIQIsSupportedOID)(TIQHandle handle, const char *oidPrefix);
typedef int32_t(TIQ_CALL *PFN_TIQRefreshOptions)(TIQHandle handle);
typedef int32_t(TIQ_CALL *PFN_TIQGetOptionValueBoolean)(TIQHandle handle, const char *keyword, uint16_t index,
                                                        int16_t *value);
typedef int32_t(TIQ_CALL *PFN_TIQGetOptionValueInteger)(TIQHandle handle, const char *keyword, uint16_t index,
                                                        int32_t *value);
typedef int32_t(TIQ_CALL *PFN_TIQGetOptionValueUInteger)(TIQHandle handle, const char *keyword,
                                                         uint16_t index, uint32_t *value);
typedef int32_t(TIQ_CALL *PFN_TIQGetOptionValueString)(TIQHandle handle, const char *keyword, uint16_t index,
                                                       char *value);
typedef int16_t(TIQ_CALL *PFN_TIQTransportAvailable)(int32_t transport);
typedef int32_t(TIQ_CALL *PFN_TIQGetNumberOfStorageInfo)(TIQHandle handle, int32_t *count);
typedef int32_t(TIQ_CALL *PFN_TIQGetStorageInfo)(TIQHandle handle, int32_t index, TIQStorageInfo *record);
typedef int32_t(TIQ_CALL *PFN_TIQGetNumberOfDeviceInfo)(TIQHandle handle, int32_t *count);
typedef int32_t(TIQ_CALL *PFN_TIQGetDeviceInfo)(TIQHandle handle, int32_t index, TIQDeviceInfo *record);
typedef int32_t(TIQ_CALL *PFN_TIQGetPrinterInfo)(TIQHandle handle, TIQPrinterInfo *record);
typedef int32_t(TIQ_CALL *PFN_TIQGetNumberOfInputTrayInfo)(TIQHandle handle, int32_t *count);
typedef int32_t(TIQ_CALL *PFN_TIQGetNumberOfInputTrayInfoEx)(TIQHandle handle, int32_t *count);
typedef int32_t(TIQ_CALL *PFN_TIQGetInputTrayInfo)(TIQHandle handle, int32_t index, TIQInputTrayInfo *record);
typedef int32_t(TIQ_CALL *PFN_TIQGetInputTrayInfoEx)(TIQHandle handle, int32_t index,
                                                     TIQInputTrayInfoEx *record);
typedef int32_t(TIQ_CALL *PFN_TIQGetNumberOfOutputTrayInfo)(TIQHandle handle, int32_t *count);
typedef int32_t(TIQ_CALL *PFN_TIQGetOutputTrayInfo)(TIQHandle handle, int32_t index, TIQOutputTrayInfo *record);
typedef int32_t(TIQ_CALL *PFN_TIQGetNumberOfTonerInfo)(TIQHandle handle, int32_t *count);
typedef int32_t(TIQ_CALL *PFN_TIQGetTonerInfo)(TIQHandle handle, int32_t index, TIQTonerInfo *record);
typedef int32_t(TIQ_CALL *PFN_TIQGetNumberOfAlertInfo)(TIQHandle handle, int32_t *count);
typedef int32_t(TIQ_CALL *PFN_TIQGetAlertInfo)(TIQHandle handle, int32_t index, TIQAlertInfo *record);
typedef int32_t(TIQ_CALL *PFN_TIQGetNumberOfJobInfo)(TIQHandle handle, uint32_t which, int32_t *count);
typedef int32_t(TIQ_CALL *PFN_TIQGetJobInfo)(TIQHandle handle, int32_t index, TIQJobInfo *record);
typedef int32_t(TIQ_CALL *PFN_TIQCancelJob)(TIQHandle handle, const char *jobId);
typedef int32_t(TIQ_CALL *PFN_TIQGetCharSet)(TIQHandle handle, uint32_t which, int32_t *charSet);

#ifdef __cplusplus
}
#endif

#endif /* TIQ_H */

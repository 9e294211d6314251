// Tick count and local time.
#include "Kernel32Internal.h"

#include <time.h>

extern "C" {

DWORD WINAPI GetTickCount(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t ms = (uint64_t)now.tv_sec * 1000u + (uint64_t)now.tv_nsec / 1000000u;
  // Milliseconds since an arbitrary start, wrapping at 2^32 as on Windows.
  return (DWORD)(ms + lurplat::hook_tick_offset());
}

void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local;
  time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  lpSystemTime->wYear = (WORD)(local.tm_year + 1900);
  lpSystemTime->wMonth = (WORD)(local.tm_mon + 1);
  lpSystemTime->wDayOfWeek = (WORD)local.tm_wday;
  lpSystemTime->wDay = (WORD)local.tm_mday;
  lpSystemTime->wHour = (WORD)local.tm_hour;
  lpSystemTime->wMinute = (WORD)local.tm_min;
  // A leap second (60) is shown as 59, which SYSTEMTIME can hold.
  lpSystemTime->wSecond = (WORD)(local.tm_sec > 59 ? 59 : local.tm_sec);
  lpSystemTime->wMilliseconds = (WORD)(now.tv_nsec / 1000000L);
}

}  // extern "C"

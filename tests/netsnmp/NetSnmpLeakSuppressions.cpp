// LeakSanitizer suppression for a leak inside the distribution's libsnmp, not
// in our code: every library start after a stop allocates the MIB parser's
// textual-convention table again (netsnmp_init_mib_internals) while the stop
// (shutdown_mib) frees only its entries, so each start/stop cycle but the last
// loses one table of 4800 bytes.  Only the Linux library has the MIB parser;
// the Windows build is configured without it.
#if defined(__SANITIZE_ADDRESS__)
#define LUR_WITH_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUR_WITH_LSAN 1
#endif
#endif

#ifdef LUR_WITH_LSAN
extern "C" const char *__lsan_default_suppressions() {
    return "leak:netsnmp_init_mib_internals\n";
}
#endif

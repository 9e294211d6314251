// LeakSanitizer suppression for a leak inside the distribution's libsnmp, not
// in our code: the library's start allocates the MIB parser's
// textual-convention table (netsnmp_init_mib_internals) and its stop
// (shutdown_mib) frees only the entries, so the table of 4800 bytes is lost
// once the library is unloaded (and again at every start after a stop).
// zeltrak5 starts the library once per process.  Only the Linux library has
// the MIB parser; the Windows build is configured without it.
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

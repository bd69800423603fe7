// Default options of the sanitizer runtimes, linked into every program of the sanitizer build, so
// that ctest, the test discovery and the generators during the build, and a program started by
// hand all run with the same options. Options set in the environment still take precedence.
#ifndef KAVRA_LSAN_SUPPRESSIONS
#error "KAVRA_LSAN_SUPPRESSIONS must name the leak suppressions file"
#endif

extern "C" {

// The runtimes look these up by name; declared first, as every function of ours is.
const char* __asan_default_options();
const char* __lsan_default_options();
const char* __ubsan_default_options();

const char* __asan_default_options() {
    // Leaks fail the run; an initialisation-order bug between our static objects does too.
    // intercept_tls_get_addr=0: with Debian 12's glibc, clang 14's leak checker misreads the
    // thread-local blocks of libraries loaded later (Qt's platform plugin) and crashes at exit
    // instead of reporting; without the interception it scans what it can read.
    return "detect_leaks=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0";
}

const char* __lsan_default_options() { return "suppressions=" KAVRA_LSAN_SUPPRESSIONS; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}

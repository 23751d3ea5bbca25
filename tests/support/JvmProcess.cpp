// The test executable that starts a Java VM. The JVM keeps what it allocates at start-up, and its
// threads, until the process ends, which LeakSanitizer reports as leaks: leak checking is off in
// this process only (ctest also sets ASAN_OPTIONS=detect_leaks=0 for these tests).

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "detect_leaks=0";
}

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {
    return "detect_leaks=0";
}

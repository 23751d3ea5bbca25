// The test executable that starts a Java VM. The JVM keeps what it allocates at start-up, and its
// threads, until the process ends, which LeakSanitizer reports as leaks: leak checking is off in
// this process only (ctest also sets ASAN_OPTIONS=detect_leaks=0 for these tests).

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "detect_leaks=0";
}

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {
    return "detect_leaks=0";
}

// The JVM is not built for ThreadSanitizer: its own synchronisation is invisible to it, so what it
// reports inside libjvm says nothing about this code. Races in code of ours still show.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions() {
    return "race:libjvm.so\n";
}

// LeakSanitizer: D-Bus, which SDL's video subsystem starts, keeps a buffer for the life of the
// process that LeakSanitizer cannot see a pointer to. It is the system library's, not ours.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

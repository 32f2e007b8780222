// Linked into the test programs of sanitizer builds: OpenCASCADE keeps
// process-lifetime allocations (data-exchange sessions, memory manager pools)
// that it never frees, which LeakSanitizer would otherwise report as leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libTK\n"; }

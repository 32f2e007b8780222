// Linked into the test programs of sanitizer builds: OpenCASCADE keeps
// process-lifetime allocations (data-exchange sessions, memory manager pools)
// that it never frees, which LeakSanitizer would otherwise report as leaks;
// Coin3D keeps the database's real-time field made by SoDB::init.
extern "C" const char* __lsan_default_suppressions() { return "leak:libTK\nleak:SoSFTime::createInstance\n"; }

// Linked into the test programs of sanitizer builds, so that a test program
// run on its own (and its listing of tests while building) reads the same
// leak suppressions as a run under ctest, which sets LSAN_OPTIONS.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" KAVRI_TEST_SOURCE_ROOT "/tests/sanitizers/lsan.supp:print_suppressions=0";
}

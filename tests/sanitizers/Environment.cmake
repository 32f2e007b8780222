# Included by ctest in sanitizer builds: the options every test program and
# every program it starts (kavricam, the worker, plug-ins loaded by them) run
# with. An undefined behaviour report ends the program, so that it fails its
# test rather than scrolling past; the leak check does not list the
# suppressions it used, which would add lines to what a program writes on its
# error output. A value already set outside wins.
if(NOT DEFINED ENV{UBSAN_OPTIONS})
  set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
endif()
if(NOT DEFINED ENV{LSAN_OPTIONS})
  set(ENV{LSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
endif()

# What keeps a build from nothing short.
#
# Debug information: line tables only in the default build (-g1), enough for
# backtraces, sanitizer reports and profilers; full variable information made a
# third of the compile time. Configure with -DCMAKE_BUILD_TYPE=Debug to step
# through code with every variable.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

# Precompiled headers: the standard headers most sources include, and
# GoogleTest for the test programs, are read once per kind of target instead of
# once per source. Turn them off to check that each source includes what it
# uses: cmake -DKAVRI_PCH=OFF.
option(KAVRI_PCH "Precompile the standard and GoogleTest headers" ON)

set(KAVRI_PCH_STD_HEADERS
  <algorithm> <array> <cmath> <cstdint> <filesystem> <fstream> <functional>
  <map> <memory> <numbers> <optional> <set> <sstream> <string> <string_view>
  <unordered_map> <utility> <variant> <vector>)

# A precompiled header serves only units compiled with the flags it was made
# with: libraries (position-independent code), programs (position-independent
# executables) and test programs (which add GoogleTest) each share one, made by
# a target of their own that compiles nothing else.
function(kavri_pch_holder name type)
  set(source ${CMAKE_BINARY_DIR}/kavri_pch/${name}.cpp)
  if(type STREQUAL "EXECUTABLE")
    file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
    add_executable(${name} ${source})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/kavri_pch)
  else()
    file(CONFIGURE OUTPUT ${source} CONTENT "\n")
    add_library(${name} OBJECT ${source})
  endif()
  set(headers ${KAVRI_PCH_STD_HEADERS} ${ARGN})
  list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
  list(TRANSFORM headers APPEND ">")
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# Every target under dir and its subfolders.
function(kavri_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kavri_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Lends the shared precompiled headers to every target that compiles C++
# sources; called once all targets are defined.
function(kavri_use_precompiled_headers)
  if(NOT KAVRI_PCH)
    return()
  endif()
  kavri_pch_holder(kavri_pch_library LIBRARY)
  kavri_pch_holder(kavri_pch_program EXECUTABLE)
  if(TARGET GTest::gtest)
    kavri_pch_holder(kavri_pch_test EXECUTABLE <gmock/gmock.h> <gtest/gtest.h>)
    target_link_libraries(kavri_pch_test PRIVATE GTest::gtest GTest::gmock)
  endif()

  kavri_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(imported OR target MATCHES "^kavri_pch")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    if(NOT sources)
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    # Qt has its users compile position-independent code, not executables.
    if(type STREQUAL "EXECUTABLE" AND "kv_forms_qt" IN_LIST links)
      continue()
    endif()
    if(type STREQUAL "EXECUTABLE")
      if(TARGET kavri_pch_test AND "GTest::gtest" IN_LIST links)
        target_precompile_headers(${target} REUSE_FROM kavri_pch_test)
      else()
        target_precompile_headers(${target} REUSE_FROM kavri_pch_program)
      endif()
    elseif(type MATCHES "^(SHARED|STATIC|MODULE|OBJECT)_LIBRARY$")
      target_precompile_headers(${target} REUSE_FROM kavri_pch_library)
    endif()
  endforeach()
endfunction()

# What keeps a build from nothing short: unity builds (several sources
# compiled as one unit, so the headers they share are read once) and
# precompiled standard and GoogleTest headers shared by every target of the
# same kind. Both can be turned off to check that each source includes what it
# uses: cmake -DKAVRI_UNITY=OFF -DKAVRI_PCH=OFF.

# Debug information: line tables only in the default build (-g1), enough for
# backtraces, sanitizer reports and profilers; full variable information made a
# third of the compile time. Configure with -DCMAKE_BUILD_TYPE=Debug to step
# through code with every variable.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

# A test program's own code (its cases, fixtures and checks) is compiled at
# -O1 in the optimized builds: at -O2 the optimizer took two thirds of a test
# unit's compile time, while a test's run time goes to the libraries it calls,
# which keep the build type's optimization. -O1 keeps the warnings that need
# the optimizer's data flow (-Wmaybe-uninitialized). Nor does it carry line
# tables (a fifth of its compile time): a failed check names its own file and
# line, and the libraries it calls keep theirs; a sanitized build keeps them
# for its reports.
set(KAVRI_TEST_OPTIMIZATION $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
if(NOT KAVRI_SANITIZE)
  list(APPEND KAVRI_TEST_OPTIMIZATION $<$<CONFIG:RelWithDebInfo>:-g0>)
endif()

# Start-up: a shared library of ours binds its calls to its own functions
# (and the virtual functions its vtables name) when it is linked, not by a
# lookup through every loaded library each time a program starts; kavricam
# starts for every command a test runs. Data keeps one definition across the
# libraries (a singleton's object is found as before).
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:-Bsymbolic-functions>)

# Start-up: each library a program loads at start binds its symbols then
# (Debian builds OpenCASCADE and Coin with BIND_NOW), each looked up through
# the loaded libraries in the order the program names them, a filter checked
# for each library until one defines it. A program that loads them anyway
# names first those that define the most of what is looked up (counted with
# LD_DEBUG=bindings on `kavricam strategies`): the lookups end sooner.
set(KAVRI_BIND_FIRST
  Coin::Coin TKSTEPBase TKXSBase kv_geometry TKMath TKGeomAlgo TKSTEPAttr TKSTEP TKGeomBase TKBool TKernel
  TKG3d TKBO stdc++ TKTopAlgo TKHLR TKOffset TKBRep TKMesh TKShHealing TKFillet TKSTEP209 c)

# Names first, of KAVRI_BIND_FIRST, the libraries `target` loads at start
# anyway (those listed after LOADED, kavri_occt for the OpenCASCADE ones),
# ahead of everything else it links (the options come before the objects on
# the link line, and are kept as needed whatever their objects use).
function(kavri_bind_first target)
  cmake_parse_arguments(B "" "" "LOADED" ${ARGN})
  set(first)
  foreach(lib IN LISTS KAVRI_BIND_FIRST)
    if(lib MATCHES "^(stdc\\+\\+|c)$")
      list(APPEND first -l${lib})
    elseif(TARGET ${lib} AND (lib IN_LIST B_LOADED OR (lib MATCHES "^TK" AND "kavri_occt" IN_LIST B_LOADED)))
      list(APPEND first $<TARGET_FILE:${lib}>)
    endif()
  endforeach()
  target_link_options(${target} PRIVATE LINKER:--push-state,--no-as-needed ${first} LINKER:--pop-state)
endfunction()

# The libraries `target` links, directly or through the libraries it links
# (targets only), into `out`.
function(kavri_linked_targets target out)
  set(seen)
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    set(links)
    if(NOT imported)
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link AND NOT link MATCHES "NOTFOUND$" AND TARGET ${link})
        list(APPEND todo ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

option(KAVRI_UNITY "Compile the sources of a target in batches (unity build)" ON)
option(KAVRI_PCH "Precompile the standard and GoogleTest headers" ON)

if(KAVRI_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_MODE GROUP)
endif()
# Each unit pays a fixed cost (the headers, the inline code every unit
# instantiates) that a library's sixteen sources share; a test program's
# sources (everything under tests/) come eight to a unit, so that an edit to
# one test recompiles little.
set(KAVRI_UNITY_BATCH_SIZE 16)
set(KAVRI_UNITY_TEST_BATCH_SIZE 8)

# A test's fixture and the TEST_F cases over it share one namespace: a case
# outside an anonymous namespace deriving from a fixture inside it warns
# (-Wsubobject-linkage) once its source is included in a unity unit.

# A test source puts its helpers, using-directives and cases in
# namespace KAVRI_UNIT_ID: a name of its own in a unity unit, so that its
# file-local names and using-directives reach no other source of the unit, and
# an anonymous namespace when the source is compiled alone.
add_compile_definitions(KAVRI_UNIT_ID=)

# Many library sources define a file-local helper or constant under a name
# another source of their target uses too (two such sources cannot share a unit).
# cmake/UnityGroups.txt puts the sources of such targets in groups,
# "<group> <path>" with paths from the source root, at most
# a unit's size to a group and no two of a group sharing such a name:
# each group is one unit. Unlisted sources are group 0, batched in order;
# group "alone" compiles a source on its own (one that another source's
# using-directive would make ambiguous). scripts/unity-groups writes the list
# from a configured build.
set(KAVRI_UNITY_GROUPS)
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/UnityGroups.txt)
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/UnityGroups.txt KAVRI_UNITY_GROUPS REGEX "^[^#]")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/UnityGroups.txt)
endif()
foreach(entry IN LISTS KAVRI_UNITY_GROUPS)
  string(REGEX MATCH "^([^ ]+) +(.+)$" match "${entry}")
  set(KAVRI_UNITY_GROUP_${CMAKE_MATCH_2} ${CMAKE_MATCH_1})
endforeach()

# The standard headers most of our sources include.
set(KAVRI_PCH_STD_HEADERS
  <algorithm> <array> <cmath> <cstdint> <filesystem> <fstream> <functional>
  <map> <memory> <numbers> <optional> <set> <sstream> <string> <string_view>
  <unordered_map> <utility> <variant> <vector>)

# A precompiled header is used only by units compiled with the flags it was
# made with: libraries (position-independent code), programs (position-
# independent executables) and test programs (which add GoogleTest) each share
# one, made by a target of their own that compiles nothing else.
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

# Batches the sources of target by group, a unit's size to a unit.
function(kavri_unity_groups target sources)
  get_target_property(dir ${target} SOURCE_DIR)
  set(size ${KAVRI_UNITY_BATCH_SIZE})
  if(dir MATCHES "^${CMAKE_SOURCE_DIR}/tests(/|$)")
    set(size ${KAVRI_UNITY_TEST_BATCH_SIZE})
  endif()
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
    set(group 0)
    if(DEFINED KAVRI_UNITY_GROUP_${relative})
      set(group ${KAVRI_UNITY_GROUP_${relative}})
    endif()
    if(group STREQUAL "alone")
      set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      continue()
    endif()
    if(NOT DEFINED count_${group})
      set(count_${group} 0)
    endif()
    math(EXPR batch "${count_${group}} / ${size}")
    math(EXPR count_${group} "${count_${group}} + 1")
    set_source_files_properties(${path} TARGET_DIRECTORY ${target}
      PROPERTIES UNITY_GROUP "${group}_${batch}")
  endforeach()
endfunction()

# Lends the shared precompiled headers to every target that compiles C++
# sources and keeps the sources that must be compiled alone out of the unity
# units; called once all targets are defined.
function(kavri_tune_targets)
  if(KAVRI_PCH)
    kavri_pch_holder(kavri_pch_library LIBRARY)
    kavri_pch_holder(kavri_pch_program EXECUTABLE)
    if(TARGET GTest::gtest)
      kavri_pch_holder(kavri_pch_test EXECUTABLE <gmock/gmock.h> <gtest/gtest.h>)
      target_link_libraries(kavri_pch_test PRIVATE GTest::gtest GTest::gmock)
      target_compile_options(kavri_pch_test PRIVATE ${KAVRI_TEST_OPTIMIZATION})
    endif()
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
    if(KAVRI_UNITY)
      kavri_unity_groups(${target} "${sources}")
      set_target_properties(${target} PROPERTIES UNITY_BUILD_UNIQUE_ID KAVRI_UNIT_ID)
    endif()
    # Qt has its users compile position-independent code, not executables.
    if(NOT KAVRI_PCH OR (type STREQUAL "EXECUTABLE" AND "kv_forms_qt" IN_LIST links))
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

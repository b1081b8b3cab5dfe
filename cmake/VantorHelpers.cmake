# Shared build helpers: one way to declare a platform library, a folder's tests
# and a fuzz target, so every folder's CMakeLists.txt stays a few lines.

# vantor_tests(<name> LIBS <libs...> [SOURCES <extra sources...>])
# Builds every tests/*.cpp of the calling folder into one GoogleTest program
# <name> and registers its tests with CTest. Tests run from a scratch folder
# with their own registry and system root (see tests/TestEnvironment).
function(vantor_tests name)
  cmake_parse_arguments(T "" "" "LIBS;SOURCES" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT test_sources)
    return()
  endif()
  add_executable(${name} ${test_sources} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vantor_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VANTOR_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    VANTOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()

# vantor_console_program(<target>)
# Makes <target> a console program (<platform/console.h>): message boxes
# become lines on standard error, answered with their default button.
function(vantor_console_program target)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_console.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT
"// ${target} is a console program: it says so before main runs.
#include <platform/console.h>
namespace {
[[maybe_unused]] const bool g_bConsoleProgram = (platform::console::DeclareConsoleProgram(), true);
}
")
  target_sources(${target} PRIVATE ${source})
  target_link_libraries(${target} PRIVATE platform_base)
endfunction()

# vantor_fuzz_target(<name> SOURCE <file> LIBS <libs...> [CORPUS <dir>])
# A libFuzzer entry point (LLVMFuzzerTestOneInput). With VANTOR_FUZZ (clang)
# it becomes a real fuzzer; otherwise it is linked with a replay driver that
# runs the seed corpus plus a fixed number of mutated inputs as a CTest test,
# so every build exercises the parser on hostile bytes.
function(vantor_fuzz_target name)
  cmake_parse_arguments(F "" "SOURCE;CORPUS" "LIBS" ${ARGN})
  if(NOT F_CORPUS)
    set(F_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/tests/corpus/${name})
  endif()
  add_executable(${name} ${F_SOURCE})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  if(VANTOR_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    # scripts/fuzz.sh builds these and what they need, not the whole tree.
    if(NOT TARGET vantor_fuzz_targets)
      add_custom_target(vantor_fuzz_targets)
    endif()
    add_dependencies(vantor_fuzz_targets ${name})
  else()
    target_link_libraries(${name} PRIVATE vantor_fuzz_replay)
    add_test(NAME ${name}.replay COMMAND ${name} ${F_CORPUS})
    set_tests_properties(${name}.replay PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# vantor_version_resource(<target> FILE_VERSION a.b.c.d PRODUCT_VERSION a.b.c.d
#                         [LANGUAGE_CODEPAGE 040904b0] STRINGS "Key=Value" ...)
# Gives <target> a version resource (fixed file and product version, one
# string table) in its ".vantor.version" ELF section, where
# GetFileVersionInfoA finds it. Strings are stored as written (ANSI text).
function(vantor_version_resource target)
  cmake_parse_arguments(V "" "FILE_VERSION;PRODUCT_VERSION;LANGUAGE_CODEPAGE" "STRINGS" ${ARGN})
  if(NOT V_LANGUAGE_CODEPAGE)
    set(V_LANGUAGE_CODEPAGE 040904b0)
  endif()
  if(NOT V_LANGUAGE_CODEPAGE MATCHES "^[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]$")
    message(FATAL_ERROR "vantor_version_resource(${target}): LANGUAGE_CODEPAGE must be 8 hex digits")
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    set(file_type 1)
  else()
    set(file_type 2)
  endif()

  # Little-endian bytes of a number, as "0x..," items.
  function(_vantor_le_bytes value count out)
    set(bytes "")
    foreach(i RANGE 1 ${count})
      math(EXPR byte "${value} & 255" OUTPUT_FORMAT HEXADECIMAL)
      math(EXPR value "${value} >> 8")
      string(APPEND bytes "${byte},")
    endforeach()
    set(${out} "${bytes}" PARENT_SCOPE)
  endfunction()
  function(_vantor_version_bytes version out)
    if(NOT version MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
      message(FATAL_ERROR "vantor_version_resource(${target}): version '${version}' is not a.b.c.d")
    endif()
    set(bytes "")
    foreach(part ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
      if(part GREATER 65535)
        message(FATAL_ERROR "vantor_version_resource(${target}): version part ${part} exceeds 65535")
      endif()
      _vantor_le_bytes(${part} 2 word)
      string(APPEND bytes "${word}")
    endforeach()
    set(${out} "${bytes}" PARENT_SCOPE)
  endfunction()

  _vantor_version_bytes("${V_FILE_VERSION}" file_bytes)
  _vantor_version_bytes("${V_PRODUCT_VERSION}" product_bytes)
  string(SUBSTRING "${V_LANGUAGE_CODEPAGE}" 0 4 language)
  string(SUBSTRING "${V_LANGUAGE_CODEPAGE}" 4 4 codepage)
  _vantor_le_bytes(0x${language} 2 language_bytes)
  _vantor_le_bytes(0x${codepage} 2 codepage_bytes)
  _vantor_le_bytes(${file_type} 4 type_bytes)

  set(string_bytes "")
  set(string_count 0)
  foreach(entry IN LISTS V_STRINGS)
    string(FIND "${entry}" "=" cut)
    if(cut LESS 1)
      message(FATAL_ERROR "vantor_version_resource(${target}): '${entry}' is not Key=Value")
    endif()
    string(SUBSTRING "${entry}" 0 ${cut} key)
    math(EXPR value_at "${cut} + 1")
    string(SUBSTRING "${entry}" ${value_at} -1 value)
    foreach(text "${key}" "${value}")
      string(HEX "${text}" hex)
      string(REGEX REPLACE "(..)" "0x\\1," hex "${hex}")
      string(APPEND string_bytes "${hex}0x00,")
      string(LENGTH "${text}" length)
      math(EXPR string_count "${string_count} + ${length} + 1")
    endforeach()
  endforeach()
  _vantor_le_bytes(${string_count} 4 size_bytes)

  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_resource.cpp)
  file(CONFIGURE OUTPUT ${source} @ONLY CONTENT
"// Version resource of @target@, written by vantor_version_resource.
__attribute__((section(\".vantor.version\"), used, aligned(4)))
static const unsigned char g_versionResource[] = {
    0x56,0x56,0x52,0x31,@file_bytes@@product_bytes@
    @language_bytes@@codepage_bytes@@type_bytes@@size_bytes@
    @string_bytes@
};
")
  target_sources(${target} PRIVATE ${source})
endfunction()

# vantor_resources(<target> SCRIPT <file.rsrc> [DEPENDS <files...>])
# Compiles a resource script (string tables, menus, dialogs, accelerators, bitmaps,
# icons, cursors; see tools/vantor-rc) into <target>'s ".vantor.rsrc" ELF
# section, where LoadStringA, LoadMenuA, FindResourceA... find them by the
# module's instance handle. DEPENDS lists the image files the script names.
function(vantor_resources target)
  cmake_parse_arguments(R "" "SCRIPT" "DEPENDS" ${ARGN})
  get_filename_component(script ${R_SCRIPT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND vantor-rc ${script} ${output}
    DEPENDS vantor-rc ${script} ${R_DEPENDS}
    COMMENT "Compiling the resources of ${target}")
  target_sources(${target} PRIVATE ${output})
endfunction()

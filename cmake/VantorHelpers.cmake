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
  else()
    target_link_libraries(${name} PRIVATE vantor_fuzz_replay)
    add_test(NAME ${name}.replay COMMAND ${name} ${F_CORPUS})
    set_tests_properties(${name}.replay PROPERTIES TIMEOUT 300)
  endif()
endfunction()

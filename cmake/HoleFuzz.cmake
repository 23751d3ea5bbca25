# libFuzzer targets, one executable per entry of tests/fuzz/FuzzTargets.cpp. The entry functions
# are plain functions (tests/fuzz/*Entry.cpp) that the normal test suite calls too, to replay the
# inputs kept under tests/fuzz/regressions/<target>/.
if(NOT HOLE_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "HOLE_FUZZ needs clang (CC=clang CXX=clang++): libFuzzer is part of clang")
endif()

file(GLOB FUZZ_ENTRY_SOURCES CONFIGURE_DEPENDS tests/fuzz/*.cpp)
list(FILTER FUZZ_ENTRY_SOURCES EXCLUDE REGEX ".*Test\\.cpp$")
add_library(hole_fuzz_entries STATIC ${FUZZ_ENTRY_SOURCES})
target_include_directories(hole_fuzz_entries PUBLIC tests)
target_link_libraries(hole_fuzz_entries PUBLIC hole_leveltool)

set(HOLE_FUZZ_TARGETS scene_loader settings base64 decrypt decrypt_checksum tuning_field remote_config
  command_line)
foreach(target ${HOLE_FUZZ_TARGETS})
  add_executable(fuzz_${target} fuzz/FuzzMain.cpp)
  target_compile_definitions(fuzz_${target} PRIVATE HOLE_FUZZ_TARGET="${target}")
  target_link_libraries(fuzz_${target} PRIVATE hole_fuzz_entries)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
endforeach()

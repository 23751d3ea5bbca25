# Tests on a real Java VM (files named *JvmTest.cpp), in an executable of their own: the JVM is
# started in their process only, and its allocations, which it never frees, would read as leaks,
# so leak checking is off for this executable alone (see tests/support/JvmProcess.cpp). Without a
# JDK they build all the same and skip, saying why.

file(GLOB_RECURSE JVM_TEST_SOURCES CONFIGURE_DEPENDS tests/*JvmTest.cpp)
add_executable(hole_jvm_tests ${JVM_TEST_SOURCES} tests/support/BuildPaths.cpp tests/support/JvmProcess.cpp)
target_include_directories(hole_jvm_tests PRIVATE tests)
target_link_libraries(hole_jvm_tests PRIVATE hole_game GTest::gtest GTest::gmock GTest::gtest_main)
add_dependencies(hole_jvm_tests hole)
if(HOLE_JAVAC)
  hole_java_classes(hole_java_test_plugin ${CMAKE_SOURCE_DIR}/tests/support/java ${HOLE_JAVA_OUT}/test
    ${HOLE_JAVA_OUT}/engine)
  add_dependencies(hole_java_test_plugin hole_java_engine)
  add_dependencies(hole_jvm_tests hole_java_test_plugin)
endif()
gtest_discover_tests(hole_jvm_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

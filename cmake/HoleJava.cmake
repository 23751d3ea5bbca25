# The Java side of the build.
#
# A JDK is looked for as the game looks for one at run time: $JAVA_HOME, else the JDK of the `java`
# on the PATH, else /usr/lib/jvm (version 17 first). When one is found, its JNI headers compile the
# Java bridge in (only the bridge's own sources see them) and javac builds the engine's Java classes
# and the tests' Java plugin. Without one the bridge is compiled out and every Java call fails with
# a clear error. libjvm is never linked: the game loads it at run time.

set(HOLE_JDK_HOME "" CACHE PATH "JDK used for the JNI headers and javac (found when empty)")
if(NOT HOLE_JDK_HOME)
  set(_hole_jdk_candidates)
  if(DEFINED ENV{JAVA_HOME} AND NOT "$ENV{JAVA_HOME}" STREQUAL "")
    list(APPEND _hole_jdk_candidates "$ENV{JAVA_HOME}")
  endif()
  find_program(HOLE_JAVA_ON_PATH java)
  if(HOLE_JAVA_ON_PATH)
    file(REAL_PATH "${HOLE_JAVA_ON_PATH}" _hole_java_real)
    get_filename_component(_hole_java_bin "${_hole_java_real}" DIRECTORY)
    get_filename_component(_hole_java_home "${_hole_java_bin}" DIRECTORY)
    list(APPEND _hole_jdk_candidates "${_hole_java_home}")
  endif()
  file(GLOB _hole_jdk17 LIST_DIRECTORIES true /usr/lib/jvm/java-17-*)
  file(GLOB _hole_jdks LIST_DIRECTORIES true /usr/lib/jvm/*)
  list(APPEND _hole_jdk_candidates ${_hole_jdk17} ${_hole_jdks})
  foreach(_hole_home IN LISTS _hole_jdk_candidates)
    if(EXISTS "${_hole_home}/include/jni.h" AND EXISTS "${_hole_home}/include/linux/jni_md.h")
      set(HOLE_JDK_HOME "${_hole_home}" CACHE PATH "JDK used for the JNI headers and javac (found when empty)" FORCE)
      break()
    endif()
  endforeach()
endif()

if(HOLE_JDK_HOME AND NOT EXISTS "${HOLE_JDK_HOME}/include/jni.h")
  message(STATUS "Java bridge: ${HOLE_JDK_HOME} has no include/jni.h")
  set(HOLE_JDK_HOME "")
endif()

set(HOLE_JNI_SOURCES
  ${CMAKE_SOURCE_DIR}/src/platform/services/JniJavaBridge.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/services/JavaVmHost.cpp)
set(HOLE_JAVA_OUT ${CMAKE_BINARY_DIR}/java)

if(HOLE_JDK_HOME)
  message(STATUS "Java bridge: JNI headers of ${HOLE_JDK_HOME}")
  set_source_files_properties(${HOLE_JNI_SOURCES} PROPERTIES
    COMPILE_DEFINITIONS HOLE_HAS_JNI=1
    INCLUDE_DIRECTORIES "${HOLE_JDK_HOME}/include;${HOLE_JDK_HOME}/include/linux")
else()
  message(STATUS "Java bridge: no JDK found; the bridge is compiled out")
  list(REMOVE_ITEM PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/services/JavaVmHost.cpp)
endif()

# Compiles the .java files below `source_dir` into `out_dir` (against `class_path`) as target `name`.
function(hole_java_classes name source_dir out_dir class_path)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${source_dir}/*.java)
  set(_stamp ${out_dir}.stamp)
  set(_cp_args)
  if(class_path)
    set(_cp_args -classpath ${class_path})
  endif()
  add_custom_command(OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${out_dir}
    COMMAND ${HOLE_JAVAC} --release 17 -encoding UTF-8 -Xlint:all -Werror -d ${out_dir} ${_cp_args} ${_sources}
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS ${_sources}
    COMMENT "Compiling the Java classes of ${name}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${_stamp})
endfunction()

set(HOLE_JAVAC "")
if(HOLE_JDK_HOME AND EXISTS "${HOLE_JDK_HOME}/bin/javac")
  set(HOLE_JAVAC "${HOLE_JDK_HOME}/bin/javac")
  hole_java_classes(hole_java_engine ${CMAKE_SOURCE_DIR}/src/platform/services/java ${HOLE_JAVA_OUT}/engine "")
endif()

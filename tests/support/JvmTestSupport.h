#pragma once
// For the tests that run on a real Java VM (files *JvmTest.cpp, in hole_jvm_tests): the class path
// of the engine's and the test plugin's classes, built by javac beside the executables, and the
// reason a test must skip when this machine or build cannot start a JVM.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/JniJavaBridge.h"
#include "platform/services/JvmLocator.h"
#include "support/BuildPaths.h"

namespace hole::test {

// The plugin stand-in of tests/support/java.
inline const std::string TestPluginClass = "hole.testplugin.InHouseAdsPlugin";

inline std::filesystem::path JavaClassesDir() {
    return std::filesystem::path(HoleBinary()).parent_path() / "java";
}

inline std::vector<std::string> TestClassPath() {
    return {(JavaClassesDir() / "engine").string(), (JavaClassesDir() / "test").string()};
}

// Empty when the JVM tests can run; otherwise why not.
inline std::string JvmSkipReason() {
    if (!JniJavaBridge::CompiledIn())
        return "the Java bridge is compiled out: no JDK was found when the build was configured";
    const JvmLocation location = JvmLocator::Locate(JvmSearch::FromEnvironment());
    if (!location.Found()) return location.error;
    if (!std::filesystem::exists(JavaClassesDir() / "test" / "hole" / "testplugin" /
                                 "InHouseAdsPlugin.class"))
        return "the test plugin was not compiled (no javac when the build was configured)";
    return {};
}

}  // namespace hole::test

// Skips the current test, saying why, when no JVM can be started here.
#define SKIP_WITHOUT_JVM()                                                             \
    do {                                                                               \
        if (const std::string reason = ::hole::test::JvmSkipReason(); !reason.empty()) \
            GTEST_SKIP() << "no JVM for this test: " << reason;                        \
    } while (false)

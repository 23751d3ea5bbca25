#pragma once
// Finds the Java runtime library (libjvm) of an installed JDK, for the embedded JVM on desktop.
//
// The search order: $JAVA_HOME; else the JDK of the `java` found on $PATH (symbolic links followed,
// as Debian's alternatives point /usr/bin/java into /usr/lib/jvm); else a JDK folder in
// /usr/lib/jvm, version 17 first. Only files are looked at: nothing is loaded or run.

#include <filesystem>
#include <string>

namespace hole {

// What the search looks at; FromEnvironment() reads the real values.
struct JvmSearch {
    std::string javaHome;                              // $JAVA_HOME ("" when unset)
    std::string path;                                  // $PATH
    std::filesystem::path jdkFolder = "/usr/lib/jvm";  // where Debian installs its JDKs

    static JvmSearch FromEnvironment();
};

struct JvmLocation {
    std::filesystem::path javaHome;  // the JDK's folder
    std::filesystem::path library;   // its lib/server/libjvm.so
    // Empty when found; otherwise what was tried and how to install one.
    std::string error;

    bool Found() const { return error.empty(); }
};

class JvmLocator {
public:
    static JvmLocation Locate(const JvmSearch& search);
    // The runtime library inside a JDK folder, or empty when it has none.
    static std::filesystem::path LibraryIn(const std::filesystem::path& javaHome);
};

}  // namespace hole

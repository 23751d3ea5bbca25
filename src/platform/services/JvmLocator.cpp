/*
 * Finds a JDK folder that holds a libjvm.so by checking files, without loading anything.
 * FromEnvironment fills a JvmSearch, and Locate tries its three sources in turn and returns at the
 * first home for which LibraryIn finds a library. Each source that fails adds a clause to one
 * text, which becomes the error of the result when no source succeeds.
 */
#include "platform/services/JvmLocator.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

namespace hole {
namespace fs = std::filesystem;
namespace {

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The JDK folder of the first `java` on `pathList`: <home>/bin/java, links resolved.
fs::path HomeOfJavaOnPath(std::string_view pathList) {
    // Empty entries are skipped. For "/a:/b" (size 5) the first pass has end 2 and takes "/a", the
    // next starts at 3, finds no colon, takes "/b" up to 5 and sets start to 6, which ends the
    // loop.
    std::size_t start = 0;
    while (start <= pathList.size()) {
        const std::size_t end = std::min(pathList.find(':', start), pathList.size());
        const std::string_view entry = pathList.substr(start, end - start);
        start = end + 1;
        if (entry.empty()) continue;
        const fs::path java = fs::path(entry) / "java";
        if (!IsFile(java)) continue;
        std::error_code error;
        // The links must be resolved before going up two levels: /usr/bin/java itself would give
        // /usr, while its target /usr/lib/jvm/x/bin/java gives /usr/lib/jvm/x.
        const fs::path real = fs::canonical(java, error);
        if (error) continue;
        return real.parent_path().parent_path();
    }
    return {};
}

// JDK folders in `folder`, those of version 17 first, then by name.
std::vector<fs::path> JdkFolders(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    // With the error_code overloads a missing or unreadable folder ends the loop and gives an
    // empty list instead of an exception.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error)) found.push_back(it->path());
    }
    // The dashes on both sides are part of the match: "java-17-openjdk-amd64" ranks 0, while
    // "java-11-openjdk-amd64" and a plain "jdk-17" rank 1.
    const auto rank = [](const fs::path& p) {
        return p.filename().string().find("-17-") != std::string::npos ? 0 : 1;
    };
    std::sort(found.begin(), found.end(), [&](const fs::path& a, const fs::path& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.filename() < b.filename();
    });
    return found;
}

JvmLocation At(const fs::path& home) {
    return JvmLocation{home, JvmLocator::LibraryIn(home), {}};
}

}  // namespace

JvmSearch JvmSearch::FromEnvironment() {
    JvmSearch search;
    if (const char* home = std::getenv("JAVA_HOME")) search.javaHome = home;
    if (const char* path = std::getenv("PATH")) search.path = path;
    return search;
}

fs::path JvmLocator::LibraryIn(const fs::path& javaHome) {
    for (const char* relative : {"lib/server/libjvm.so", "jre/lib/amd64/server/libjvm.so"}) {
        const fs::path library = javaHome / relative;
        if (IsFile(library)) return library;
    }
    return {};
}

JvmLocation JvmLocator::Locate(const JvmSearch& search) {
    std::string tried;
    // An empty value counts as unset. A home without the library does not stop the search, it only
    // adds to the text.
    if (!search.javaHome.empty()) {
        if (!LibraryIn(search.javaHome).empty()) return At(search.javaHome);
        tried += "JAVA_HOME (" + search.javaHome + ") has no lib/server/libjvm.so; ";
    } else {
        tried += "JAVA_HOME is not set; ";
    }
    if (const fs::path home = HomeOfJavaOnPath(search.path); !home.empty()) {
        if (!LibraryIn(home).empty()) return At(home);
        tried += "the java on the PATH (" + home.string() + ") is not a JDK; ";
    } else {
        tried += "no java on the PATH; ";
    }
    for (const fs::path& home : JdkFolders(search.jdkFolder)) {
        if (!LibraryIn(home).empty()) return At(home);
    }
    tried += "no JDK in " + search.jdkFolder.string();
    return JvmLocation{
        {}, {}, "no Java runtime found: " + tried + " (install OpenJDK 17, e.g. openjdk-17-jdk-headless)"};
}

}  // namespace hole

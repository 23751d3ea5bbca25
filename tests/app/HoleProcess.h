#pragma once
// Runs the `hole` executable in a child process and collects what it printed and its exit code.

#include "support/BuildPaths.h"
#include "support/TempFolder.h"
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace hole::test {

struct ProcessResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

inline ProcessResult RunHole(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + " " + HoleBinary() + " " + arguments + " 2>&1";
    ProcessResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) result.output += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace hole::test

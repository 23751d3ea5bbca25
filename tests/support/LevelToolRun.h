#pragma once
// hole-level run in-process, as from its command line, with what it prints kept for the test.

#include <sstream>
#include <string>
#include <vector>

#include "leveltool/LevelTool.h"

namespace level_tool_test {

// Runs `hole-level args...`; `out` and `err` hold only this run's output. Returns the exit code.
inline int RunTool(std::vector<std::string> args, std::ostringstream& out, std::ostringstream& err) {
    args.insert(args.begin(), "hole-level");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    out.str({});
    err.str({});
    return level_tool::RunLevelTool(static_cast<int>(argv.size()), argv.data(), out, err);
}

}  // namespace level_tool_test

#pragma once
// hole-level: the designers' level tool. `hole-level --help` lists the sub-commands; docs/level-tool.md
// describes them. Runs in-process (tests call it directly), writing to `out` and `err`.

#include <iosfwd>

namespace level_tool {

// Returns the process exit code: 0 fine, 1 a level problem (a load error, a level that does not
// hold), 2 a bad command line.
int RunLevelTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace level_tool

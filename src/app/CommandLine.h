#pragma once
// Parses the command line of `hole`.

#include <string>

#include "app/AppOptions.h"

namespace hole_app {

struct ParseResult {
    AppOptions options;
    int exitCode = -1;   // >= 0: stop now with this code (help, version, or an error)
    std::string output;  // what to print when stopping (usage or the error)
};

ParseResult ParseCommandLine(int argc, const char* const* argv);

}  // namespace hole_app

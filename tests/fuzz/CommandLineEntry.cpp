#include <cmath>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {

// The bytes as the arguments after the program's name, one per line. The parse either stops with
// a code and a message, or gives options within the limits the options promise.
std::string CommandLineEntry(std::string_view bytes) {
    std::vector<std::string> arguments{"hole"};
    std::size_t start = 0;
    while (start <= bytes.size() && arguments.size() < 64) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        arguments.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    const hole_app::ParseResult result =
        hole_app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    if (result.exitCode >= 0) {
        if (result.exitCode != 0 && result.exitCode != 2)
            return "exit code " + std::to_string(result.exitCode);
        return result.output.empty() ? "stopped without a message" : std::string();
    }
    const hole_app::AppOptions& o = result.options;
    if (o.frames < -1 || o.levels == 0 || o.levels < -1 || o.startTemplate < -1)
        return "a count outside its limits was accepted";
    for (float delay : o.startDelays) {
        if (!std::isfinite(delay) || delay < 0.0f) return "a start delay that is not a time was accepted";
    }
    if (o.platform != "desktop" && o.platform != "android" && o.platform != "ios")
        return "an unknown platform was accepted";
    return {};
}

}  // namespace fuzz

// hole: the game. `hole --help` lists the options.

#include <cstdio>

#include "app/CommandLine.h"
#include "app/GameApp.h"

// Parses the command line and either prints the parser's output and exits (code 0 to stdout,
// positive codes to stderr) or, on a negative code, runs the game.
int main(int argc, char** argv) {
    hole_app::ParseResult parsed = hole_app::ParseCommandLine(argc, argv);
    if (parsed.exitCode >= 0) {
        std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.output.c_str());
        return parsed.exitCode;
    }
    hole_app::GameApp app(std::move(parsed.options));
    return app.Run();
}

#pragma once
// One scene or level template file through the game's loader and its checks (those of
// `hole-level check`), then the promises a file that loads keeps: written back with SceneWriter it
// has every object of the file (none dropped on the way), the written text loads again, and writing
// that gives the same bytes. A file that does not load must say so with a LoadError naming it.
//
// Needs a running engine; builds into a scratch scene of its own and leaves nothing behind.

#include <string>

namespace fuzz {

struct LoadOutcome {
    bool loaded = false;
    std::string error;    // the LoadError's text when the file did not load
    std::string finding;  // a promise broken (empty when none)
};

// `name` stands for the file (an asset path such as "templates/levels/level01.json").
LoadOutcome LoadAndRoundTrip(const std::string& name, const std::string& text);

}  // namespace fuzz

#pragma once
// One headless game session on one level, as `hole --headless --levels 1 --template K` with a fresh
// data folder plays it: the engine's systems, the game scene checked as the game checks it, and the
// level counter on the template. A level file that is not in the game's list takes the list's
// place (the only level; its colours are those of template 0). `hole-level play` and `hole-level
// track` both run their levels through it; the data folder goes when the session ends.

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace hole {
class Engine;
}

namespace level_tool {

struct PlayRequest;

class LevelSession {
public:
    // `scene`: the game scene, an asset path; `mode`: how the session's options name the pilot.
    LevelSession(const PlayRequest& level, const std::string& scene, hole_app::AutoplayMode mode);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // Installs the systems and loads the game scene with the level; false with `error` set when
    // either fails.
    bool Load(std::string& error);
    hole::Engine& engine() { return *engine_; }
    const hole_app::AppOptions& options() const { return app_; }

private:
    std::filesystem::path data_;
    hole_app::AppOptions app_;
    std::string scene_;
    std::string file_;
    std::unique_ptr<hole::Engine> engine_;
};

}  // namespace level_tool

#pragma once
// Live reload of the level being played (`--watch`). At the start of every frame it looks at the
// file of the level template in play and at every template file that template uses (template
// instances and template fields, followed through); when one changed on disk, it is read and loaded
// again on the side, and only a file that loads well replaces the cached document of its path. The
// scene is then reloaded at the end of that frame, so the edited level is there from the next frame
// on. A file that no longer loads gives one error line and the level keeps running; the good
// document stays cached, so the next win, fail or edit still loads.
//
// Never in the editor scene: a reload there would throw away the designer's placed objects.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

class LevelGenerator;

namespace hole_app {

class LevelWatcher : public hole::EngineSystem {
public:
    void BeginFrame(float frameTime) override;
    // The asset paths watched now (the level first).
    std::vector<std::string> watched() const;

private:
    struct Stamp {
        std::string path;
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool exists = false;
    };
    static Stamp Look(const std::string& path);
    void Watch(const LevelGenerator& generator);
    // True when the file loads well (and, for the level itself, can be played); the cache then
    // holds its new document.
    bool Reload(const std::string& path, bool isLevel);

    hole::Ref<LevelGenerator> generator_;
    std::vector<Stamp> files_;
};

}  // namespace hole_app

#pragma once
// `--replay FILE`: plays a replay file's touches back, each before the frame it came in, as
// touches of the first finger at the same place of the screen (scaled to this screen's size).

#include <cstddef>
#include <vector>

#include "app/ReplayFile.h"

namespace hole_app {

class ReplayPlayer {
public:
    explicit ReplayPlayer(std::vector<ReplayTouch> touches) : touches_(std::move(touches)) {}

    // Injects the touches of frame `frame` (the frames run so far).
    void BeforeFrame(int frame);
    bool done() const { return next_ >= touches_.size(); }

private:
    std::vector<ReplayTouch> touches_;
    std::size_t next_ = 0;
};

}  // namespace hole_app

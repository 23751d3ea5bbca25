#include "app/ReplayPlayer.h"

#include "platform/render/Screen.h"
#include "platform/ui/Input.h"

namespace hole_app {

void ReplayPlayer::BeforeFrame(int frame) {
    // Touches of frames already past cannot be due (frames only grow); they are played at once.
    for (; next_ < touches_.size() && touches_[next_].frame <= frame; ++next_) {
        const ReplayTouch& touch = touches_[next_];
        const hole::Vector2 at{touch.position.x * static_cast<float>(hole::Screen::width()),
                               touch.position.y * static_cast<float>(hole::Screen::height())};
        if (touch.kind == ReplayTouch::Kind::Press) {
            hole::Input::InjectPointerDown(at);
        } else {
            hole::Input::InjectPointerUp(at);
        }
    }
}

}  // namespace hole_app

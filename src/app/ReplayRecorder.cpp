#include "app/ReplayRecorder.h"

#include <algorithm>

#include "platform/core/Log.h"

#include "platform/render/Screen.h"
#include "platform/storage/AtomicFile.h"
#include "platform/ui/GuiContext.h"
#include "platform/ui/Input.h"

namespace hole_app {
namespace {

// Touches written at most this often (frames) while they come; the rest wait for the end.
constexpr int kSaveEvery = 60;

}  // namespace

ReplayRecorder::ReplayRecorder(std::filesystem::path path, ReplayHeader header) : path_(std::move(path)) {
    timeline_.header = std::move(header);
}

bool ReplayRecorder::Open(std::string& error) {
    return Save(&error);
}

void ReplayRecorder::BeforeFrame() {
    // The GUI pass of the last frame decides whether this frame's pointer goes to the GUI.
    const hole::GuiContext* gui = hole::GuiContext::current();
    guiHeldPointer_ = gui && gui->wantsPointer();
}

void ReplayRecorder::AfterFrame(int frame) {
    const float width = static_cast<float>(hole::Screen::width());
    const float height = static_cast<float>(hole::Screen::height());
    for (const hole::PointerChange& change : hole::Input::pointerChanges()) {
        if (change.button != 0 || change.kind == hole::PointerChange::Kind::Move) continue;
        const bool press = change.kind == hole::PointerChange::Kind::Down;
        if (press && guiHeldPointer_) {
            skipping_ = true;
            continue;
        }
        if (!press && skipping_) {
            skipping_ = false;
            continue;
        }
        if (press == pressed_) continue;  // a state the file already has
        pressed_ = press;
        ReplayTouch touch;
        touch.frame = frame;
        touch.kind = press ? ReplayTouch::Kind::Press : ReplayTouch::Kind::Release;
        // GUI pixels run downwards from the top; the file counts from the bottom, as Input does.
        touch.position = {change.guiPosition.x / width, (height - change.guiPosition.y) / height};
        touch.position.x = std::clamp(touch.position.x, 0.0f, 1.0f);
        touch.position.y = std::clamp(touch.position.y, 0.0f, 1.0f);
        timeline_.touches.push_back(touch);
        dirty_ = true;
    }
    if (dirty_ && frame - lastSave_ >= kSaveEvery) {
        std::string error;
        if (!Save(&error)) hole::Log::Warning("The recording is not saved: " + error);
        lastSave_ = frame;
    }
}

void ReplayRecorder::Finish(int frames) {
    if (finished_) return;
    finished_ = true;
    timeline_.endFrame = frames;
    std::string error;
    if (!Save(&error)) hole::Log::Error("The recording is not saved: " + error);
}

bool ReplayRecorder::Save(std::string* error) {
    std::string reason;
    if (!hole::AtomicFile::Write(path_, FormatReplay(timeline_), &reason)) {
        if (error) *error = reason;
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace hole_app

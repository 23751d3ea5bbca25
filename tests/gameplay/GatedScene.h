#pragma once
// A scene source for loading tests: its preparation reports half of its progress, then waits on a
// gate the test opens, so a test can hold a background load below 0.9 for as many frames as it
// likes.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "platform/assets/SceneFile.h"

namespace gametest {

class GatedScene : public hole::SceneSource {
public:
    explicit GatedScene(std::shared_ptr<hole::SceneFile> inner) : inner_(std::move(inner)) {}
    ~GatedScene() override { Open(); }

    bool Prepare(std::string& error, const std::function<void(float)>& progress) override {
        progress(0.5f);
        {
            std::unique_lock lock(mutex_);
            entered_ = true;
            opened_.wait(lock, [this] { return open_; });
        }
        return inner_->Prepare(error, progress);
    }
    bool Populate(hole::Scene& scene, std::vector<hole::SceneObject*>& created, std::string& error) override {
        return inner_->Populate(scene, created, error);
    }

    // Lets every waiting and later preparation go on.
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    bool Entered() const {
        std::lock_guard lock(mutex_);
        return entered_;
    }

private:
    std::shared_ptr<hole::SceneFile> inner_;
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    bool entered_ = false;
};

}  // namespace gametest

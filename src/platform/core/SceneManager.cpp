#include "platform/core/SceneManager.h"

#include <chrono>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hole {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() {
    JoinWorkers();
}

void SceneManager::JoinWorkers() {
    for (auto& op : async_) {
        if (op->worker_.joinable()) op->worker_.join();
    }
}

void SceneManager::SetBuildScenes(std::vector<Entry> scenes) {
    build_ = std::move(scenes);
}

int SceneManager::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < build_.size(); ++i) {
        if (build_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& SceneManager::NameOf(int index) const {
    static const std::string none;
    if (index < 0 || index >= static_cast<int>(build_.size())) return none;
    return build_[static_cast<std::size_t>(index)].name;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " is not in the build's scene list");
        return false;
    }
    pendingIndex_ = buildIndex;
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) + "' is not in the build's scene list");
        return false;
    }
    return LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) + "' is not in the build's scene list");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " is not in the build's scene list");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    std::shared_ptr<SceneSource> source = build_[static_cast<std::size_t>(buildIndex)].source;
    const ThreadPriority priority = backgroundLoadingPriority;
    // The worker holds only the operation and the source: nothing a scene switch can destroy.
    AsyncOperation* raw = op.get();
    op->worker_ = std::thread([raw, source, priority] {
        if (priority == ThreadPriority::Low) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::string error;
        const bool ok = source->Prepare(error, [raw](float p) { raw->progress_.store(p * 0.9f); });
        raw->error_ = error;
        raw->failed_.store(!ok);
        raw->progress_.store(0.9f);
        raw->prepared_.store(true);
    });
    async_.push_back(op);
    return op;
}

bool SceneManager::LoadSceneNow(int buildIndex, std::string& error) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        error = "Scene with build index " + std::to_string(buildIndex) + " is not in the build's scene list";
        return false;
    }
    return Switch(buildIndex, error);
}

bool SceneManager::Switch(int buildIndex, std::string& error) {
    const Entry& entry = build_[static_cast<std::size_t>(buildIndex)];
    if (!entry.source->Prepare(error, [](float) {})) return false;
    engine_.ReplaceActiveScene(entry.name, buildIndex, *entry.source, error);
    return error.empty();
}

void SceneManager::ProcessEndOfFrame() {
    // Finished asynchronous loads whose activation is allowed switch now.
    for (auto it = async_.begin(); it != async_.end();) {
        AsyncOperation& op = **it;
        if (!op.prepared_.load() || !op.allowSceneActivation) {
            ++it;
            continue;
        }
        if (op.worker_.joinable()) op.worker_.join();
        if (op.failed_.load()) {
            Log::Error("Loading scene '" + NameOf(op.buildIndex_) + "' failed: " + op.error_);
        } else {
            pendingIndex_ = op.buildIndex_;
        }
        op.progress_.store(1.0f);
        op.done_.store(true);
        it = async_.erase(it);
    }
    if (pendingIndex_ < 0) return;
    const int index = pendingIndex_;
    pendingIndex_ = -1;
    std::string error;
    if (!Switch(index, error)) Log::Error("Loading scene '" + NameOf(index) + "' failed: " + error);
}

}  // namespace hole

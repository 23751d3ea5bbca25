/*
 * Switches scenes at the end of a frame, by two routes. LoadScene stores an index that
 * ProcessEndOfFrame later hands to Switch, which prepares and replaces the scene in one go.
 * LoadSceneAsync starts a worker that runs Prepare and reports through the atomics of its
 * AsyncOperation; ProcessEndOfFrame then takes a prepared operation from async_, builds it in a
 * staging scene through ContinueBuilding, and activates that scene once the build has ended
 * without error. One Building exists at a time and is carried from frame to frame until its
 * SceneBuild reports the end.
 */
#include "platform/core/SceneManager.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hole {

namespace {

// Builds everything in one step (sources without a build in pieces).
class WholeBuild : public SceneBuild {
public:
    WholeBuild(SceneSource& source, Scene& scene, std::vector<SceneObject*>& created)
        : source_(source), scene_(scene), created_(created) {}
    bool Step(const std::function<bool()>&, std::string& error) override {
        // Populate's return value is dropped because ContinueBuilding judges a finished build by
        // whether the error text is empty.
        source_.Populate(scene_, created_, error);
        return true;
    }

private:
    SceneSource& source_;
    Scene& scene_;
    std::vector<SceneObject*>& created_;
};

// The time one frame's building may take: wall-clock time, or in lockstep a number of pieces.
class FrameBudget {
public:
    FrameBudget(double milliseconds, bool simulated)
        : milliseconds_(milliseconds),
          pieces_(simulated ? std::llround(milliseconds / SceneManager::SimulatedPieceMs) : 0),
          simulated_(simulated),
          start_(std::chrono::steady_clock::now()) {}
    // Called after each piece: whether another one fits.
    bool KeepGoing() {
        // Counts the piece just built, so with 500 pieces the first 499 calls return true and the
        // 500th returns false. The first piece of a frame is built before anyone asks, so a load
        // moves forward however small the budget is.
        if (simulated_) return ++built_ < pieces_;
        const auto elapsed = std::chrono::steady_clock::now() - start_;
        return std::chrono::duration<double, std::milli>(elapsed).count() < milliseconds_;
    }

private:
    double milliseconds_;
    long long pieces_;
    bool simulated_;
    long long built_ = 0;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

std::unique_ptr<SceneBuild> SceneSource::BeginPopulate(Scene& scene, std::vector<SceneObject*>& created) {
    return std::make_unique<WholeBuild>(*this, scene, created);
}

// The scene of an asynchronous load being built, off stage until it is complete.
struct SceneManager::Building {
    std::shared_ptr<AsyncOperation> operation;
    std::unique_ptr<Scene> scene;
    std::vector<SceneObject*> created;
    std::unique_ptr<SceneBuild> build;
};

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() {
    JoinWorkers();
}

void SceneManager::JoinWorkers() {
    for (auto& op : async_) {
        // Destroying a std::thread that is still joinable ends the program, so the workers must be
        // joined before their operations go away.
        if (op->worker_.joinable()) op->worker_.join();
    }
    if (building_) {
        engine_.DiscardScene(std::move(building_->scene));
        building_.reset();
    }
}

double SceneManager::BuildBudgetMs(ThreadPriority priority) {
    switch (priority) {
        case ThreadPriority::Low:
            return 2.0;
        case ThreadPriority::BelowNormal:
            return 4.0;
        case ThreadPriority::Normal:
            return 10.0;
        case ThreadPriority::High:
            return 50.0;
    }
    // Reached just for a value outside the enum, which then counts as Normal.
    return 10.0;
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
    // Static, so that the reference returned for an unknown index stays valid after the call.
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
    // Holds a single request: a second call in the same frame replaces the first.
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
    const bool lockstep = engine_.config().lockstep;
    // The worker holds only the operation and the source: nothing a scene switch can destroy.
    AsyncOperation* raw = op.get();
    op->worker_ = std::thread([raw, source, lockstep] {
        // In lockstep the worker writes to a separate value, since progress() would otherwise
        // change at moments that depend on thread timing.
        std::atomic<float>& shown = lockstep ? raw->workerProgress_ : raw->progress_;
        std::string error;
        // Prepare's 0..1 is scaled to the first nine tenths, so 0.5 shows as 0.45; the jump to 1.0
        // comes when the operation is done.
        const bool ok = source->Prepare(error, [&shown](float p) { shown.store(p * 0.9f); });
        raw->error_ = error;
        raw->failed_.store(!ok);
        shown.store(0.9f);
        // Must be the last store: once the main thread sees it, it may read error_ and failed_. In
        // lockstep SettlePreparing sets the flag instead, after the join.
        if (!lockstep) raw->prepared_.store(true);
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

// Prepares on the calling thread, and a failure there leaves the active scene alone. After the
// replacement the result is read from the error text, so callers should hand in an empty string.
bool SceneManager::Switch(int buildIndex, std::string& error) {
    const Entry& entry = build_[static_cast<std::size_t>(buildIndex)];
    if (!entry.source->Prepare(error, [](float) {})) return false;
    engine_.ReplaceActiveScene(entry.name, buildIndex, *entry.source, error);
    return error.empty();
}

void SceneManager::SettlePreparing() {
    for (auto& op : async_) {
        if (op->prepared_.load() || !op->worker_.joinable()) continue;
        // The join comes first so that the progress copied next is the worker's final value, the
        // same in every run.
        op->worker_.join();
        op->progress_.store(op->workerProgress_.load());
        op->prepared_.store(true);
    }
}

void SceneManager::ContinueBuilding() {
    Building& building = *building_;
    AsyncOperation& op = *building.operation;
    FrameBudget budget(BuildBudgetMs(backgroundLoadingPriority), engine_.config().lockstep);
    std::string error;
    const bool ended = building.build->Step([&budget] { return budget.KeepGoing(); }, error);
    if (!ended) return;
    // Taken out of the member before activation, so building_ is already null for whatever runs
    // during it. The local also keeps the operation alive for the stores at the end.
    std::unique_ptr<Building> finished = std::move(building_);
    // The build refers to the scene and the created list, so it goes before the scene is handed
    // over.
    finished->build.reset();
    if (error.empty()) {
        engine_.ActivateStagedScene(std::move(finished->scene), finished->created);
    } else {
        engine_.DiscardScene(std::move(finished->scene));
        op.failed_.store(true);
        Log::Error("Loading scene '" + NameOf(op.buildIndex_) + "' failed: " + error);
    }
    op.progress_.store(1.0f);
    // Set after progress_, so code that sees isDone() also sees a progress of 1.0.
    op.done_.store(true);
}

// The order matters: lockstep workers are settled first so their loads can start building in this
// same frame, a build in progress gets its share before a new one starts, and a plain LoadScene
// switch comes last, replacing a scene activated just before it.
void SceneManager::ProcessEndOfFrame() {
    if (engine_.config().lockstep) SettlePreparing();
    if (building_) ContinueBuilding();
    // The first finished asynchronous load whose activation is allowed starts building its objects;
    // one at a time, in the order they were started.
    for (auto it = async_.begin(); !building_ && it != async_.end();) {
        AsyncOperation& op = **it;
        if (!op.prepared_.load() || !op.allowSceneActivation) {
            ++it;
            continue;
        }
        // prepared_ is set shortly before the worker returns, so the thread may still need joining
        // here.
        if (op.worker_.joinable()) op.worker_.join();
        if (op.failed_.load()) {
            Log::Error("Loading scene '" + NameOf(op.buildIndex_) + "' failed: " + op.error_);
            op.progress_.store(1.0f);
            op.done_.store(true);
        } else {
            const Entry& entry = build_[static_cast<std::size_t>(op.buildIndex_)];
            building_ = std::make_unique<Building>();
            building_->operation = *it;
            building_->scene = engine_.CreateStagingScene(entry.name, op.buildIndex_);
            building_->build = entry.source->BeginPopulate(*building_->scene, building_->created);
            ContinueBuilding();
        }
        // Drops the list's share of the operation; an unfinished Building holds its own.
        it = async_.erase(it);
    }
    if (pendingIndex_ < 0) return;
    const int index = pendingIndex_;
    // Cleared before the switch, so a LoadScene call made while it runs is kept for the next end
    // of frame.
    pendingIndex_ = -1;
    std::string error;
    if (!Switch(index, error)) Log::Error("Loading scene '" + NameOf(index) + "' failed: " + error);
}

}  // namespace hole

#pragma once
// The build's scene list and scene switching.
//
// Loading replaces the active scene at the end of the frame. Asynchronous loading prepares the scene
// (reads and parses its file) on a worker thread and reports progress; while activation is held back
// the progress stops at 0.9. Once activation is allowed, the main-thread part (building the objects)
// is spread over the ends of frames within a budget per frame that the background-loading priority
// sets (BuildBudgetMs), and the switch happens at the end of the frame in which the last piece is
// built. A scene's prepared data is kept, so loading it again never parses its file again.
//
// Lockstep (EngineConfig::lockstep, headless runs): the frame that starts a load waits for its worker
// at its end, the progress changes only there, and the building budget is counted in pieces built
// (SimulatedPieceMs each) instead of wall-clock time, so a load takes the same frames on any machine.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace hole {

class Scene;
class Engine;
class SceneObject;

// A scene being built on the main thread a piece at a time.
class SceneBuild {
public:
    virtual ~SceneBuild() = default;
    // Builds one piece, then more while `keepGoing()` says so. True once the build has ended: done,
    // or failed with `error` set (and nothing of it left in the scene).
    virtual bool Step(const std::function<bool()>& keepGoing, std::string& error) = 0;
};

// What a scene of the build list is made from (a scene file, or code in tests).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Reads and parses; safe on a worker thread (touches no scene object). `progress` goes 0..1.
    // Returns false with `error` set when the scene cannot be loaded. Called again after success,
    // it returns at once.
    virtual bool Prepare(std::string& error, const std::function<void(float)>& progress) = 0;
    // Main thread: creates the scene's objects in `scene` without running hooks, returning them in
    // creation order (depth first, file order). The engine then runs their creation hooks.
    virtual bool Populate(Scene& scene, std::vector<class SceneObject*>& created, std::string& error) = 0;
    // The same as a build in pieces; `scene` and `created` outlive it. The default builds everything
    // in its first step.
    virtual std::unique_ptr<SceneBuild> BeginPopulate(Scene& scene, std::vector<SceneObject*>& created);
};

enum class ThreadPriority { Low, BelowNormal, Normal, High };

// The handle of an asynchronous load.
class AsyncOperation {
public:
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    bool failed() const { return failed_.load(); }
    // Main thread. While false, the load stops at 0.9 and the scene is not switched.
    bool allowSceneActivation = true;
    int priority = 0;

private:
    friend class SceneManager;
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> prepared_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::atomic<float> workerProgress_{0.0f};  // lockstep: published at the end of the frame
    std::string error_;                        // written by the worker before prepared_ is set
    int buildIndex_ = -1;
    std::thread worker_;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    struct Entry {
        std::string name;
        std::shared_ptr<SceneSource> source;
    };
    void SetBuildScenes(std::vector<Entry> scenes);
    int sceneCountInBuildSettings() const { return static_cast<int>(build_.size()); }
    // -1 when no scene of the build has this name.
    int IndexOf(std::string_view name) const;
    const std::string& NameOf(int index) const;

    // Schedules a switch at the end of the frame; false (and an error on the log) for an unknown scene.
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);
    // Starts preparing on a worker thread; nullptr (and an error) for an unknown scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    // Loads a scene right now, outside the frame (start-up and tests). Returns false on error.
    bool LoadSceneNow(int buildIndex, std::string& error);

    // How much of each frame an asynchronous load may spend building its objects.
    ThreadPriority backgroundLoadingPriority = ThreadPriority::Normal;
    static double BuildBudgetMs(ThreadPriority priority);
    // What one built piece counts in lockstep.
    static constexpr double SimulatedPieceMs = 0.02;

    // Called by the engine at the end of the frame.
    void ProcessEndOfFrame();
    bool HasPendingSwitch() const { return pendingIndex_ >= 0; }
    // Waits for every worker thread and drops a scene still being built (engine shutdown).
    void JoinWorkers();

private:
    bool Switch(int buildIndex, std::string& error);
    // Lockstep: waits for the workers of loads still preparing and publishes their progress.
    void SettlePreparing();
    // Builds the next pieces of the scene being built; switches to it once it is complete.
    void ContinueBuilding();

    struct Building;

    Engine& engine_;
    std::vector<Entry> build_;
    int pendingIndex_ = -1;
    std::vector<std::shared_ptr<AsyncOperation>> async_;
    std::unique_ptr<Building> building_;
};

}  // namespace hole

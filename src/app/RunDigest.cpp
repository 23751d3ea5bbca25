/*
 * Builds the fingerprint line of a run from state gathered frame by frame. The frame start
 * attaches counters to new shredders, each physics step feeds the scene into a running hash, and
 * the line joins both with the reporter's result.
 */
#include "app/RunDigest.h"

#include "app/LevelReporter.h"
#include "app/SwallowWatch.h"
#include "hole/HoleShredder.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneHash.h"

namespace hole_app {

RunDigest::RunDigest() {
    // The count is static and outlives any one digest, so a new digest has to start it from zero.
    SwallowWatch::ResetCount();
}

void RunDigest::BeginFrame(float /*frameTime*/) {
    hole::Engine& engine = hole::Engine::Get();
    for (HoleShredder* shredder : engine.FindObjectsOfType<HoleShredder>(true)) {
        hole::SceneObject& object = shredder->gameObject();
        // The scan repeats every frame; a second watch on the same shredder would count each
        // object twice.
        if (!object.GetComponent<SwallowWatch>()) object.AddComponent<SwallowWatch>();
    }
}

void RunDigest::Simulate(float /*step*/) {
    ++steps_;
    hole::HashSceneTransforms(hole::Engine::Get().activeScene(), hash_);
}

std::string RunDigest::Line(const LevelReporter& reporter) const {
    const char* result = reporter.levelsEnded() == 0 ? "playing" : reporter.lastWon() ? "won" : "failed";
    return "steps=" + std::to_string(steps_) + " hash=" + hash_.Hex() +
           " swallowed=" + std::to_string(SwallowWatch::swallowed()) + " result=" + result;
}

}  // namespace hole_app

#pragma once
// The fingerprint of a run, for replays and for comparing builds (`--print-hash`):
//   steps=<physics steps> hash=<16 hex digits> swallowed=<n> result=won|failed|playing
// `hash` folds every transform of the active scene after each physics step (platform/core/
// SceneHash.h) into one FNV-1a value, so two runs match only when every step matched bit for bit;
// `swallowed` counts what the hole's shredders consumed; `result` is how the last level that ended
// ended, or `playing` when none has.
//
// It is an engine system added after the others: its physics step runs after the simulation and
// the step's trigger events.

#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/core/Fnv1a.h"

namespace hole_app {

class LevelReporter;

class RunDigest : public hole::EngineSystem {
public:
    RunDigest();

    // Puts a SwallowWatch beside every shredder that has none yet (a level just loaded).
    void BeginFrame(float frameTime) override;
    void Simulate(float step) override;

    int steps() const { return steps_; }
    const hole::Fnv1a& hash() const { return hash_; }
    // The line `--print-hash` prints, the result read from `reporter`.
    std::string Line(const LevelReporter& reporter) const;

private:
    int steps_ = 0;
    hole::Fnv1a hash_;
};

}  // namespace hole_app

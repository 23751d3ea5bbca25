#pragma once
// Counts what the hole swallows: sits beside a HoleShredder and counts every object that reaches
// it and that the shredder consumes (its own rule, HoleShredder::Consumes). It changes nothing in
// the scene; the run's digest (app/RunDigest.h) adds it to every shredder it finds.

#include "platform/core/Component.h"

namespace hole_app {

class SwallowWatch : public hole::Component {
public:
    // The count of the whole run, over every level and reload.
    static int swallowed() { return swallowed_; }
    static void ResetCount() { swallowed_ = 0; }

    void OnTriggerEnter(hole::Collider& other) override;

private:
    static inline int swallowed_ = 0;
};

}  // namespace hole_app

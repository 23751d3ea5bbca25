#pragma once
// DrawDeliteHandler: the erase brush. While it is on and the primary button is held, each frame it
// erases the first registered object (in order of registration) that stands less than 1.0 from the
// point the pointer's ray meets: at most one object a frame. Every erased object is recorded for
// undo; a new stroke starts its record afresh with its first erasure, so undo brings back what the
// last stroke erased. A pointer over a widget erases nothing.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
}  // namespace hole

class DrawDeliteHandler : public hole::Component {
public:
    // Objects strictly closer than this to the hit are erased.
    static constexpr float kEraseRadius = 1.0f;

    // Set when the component is created.
    static inline hole::Ref<DrawDeliteHandler> Instance;

    bool isEnabled = false;

    // --- engine hooks ------------------------------------------------------------------------------
    void Awake() override;
    void Update() override;

    void SetEnabled(bool value);

    // The first registered object standing less than kEraseRadius from `point`, or nullptr.
    static hole::SceneObject* FirstRegisteredNear(hole::Vector3 point);

    static void Reflect(hole::TypeBuilder<DrawDeliteHandler>& t);

private:
    // The current stroke has erased something (its record has been started).
    bool _strokeRecorded = false;
};

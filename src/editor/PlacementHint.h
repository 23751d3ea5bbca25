#pragma once
// PlacementHint: the toolbar's hint for the second step of a palette placement. A dropped moving
// cube waits for its path and a dropped train for the confirming click, and nothing on the level
// says so; while one of them waits, the hint panel shows what to do next, and it hides again when
// the placement ends. It reaches the handlers through their class-wide Instance.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
class Text;
}  // namespace hole

class PlacementHint : public hole::Component {
public:
    static constexpr const char* kMoverText = "Now its path: drag on the ground\n(a click keeps it in place)";
    static constexpr const char* kTrainText = "Click once more to place the train";

    // --- stored with the scene ---------------------------------------------------------------------
    hole::Ref<hole::SceneObject> Panel;  // shown while a placement waits for its second step
    hole::Ref<hole::Text> Label;         // the panel's text

    // What the designer is to do next, or empty when no placement waits.
    static std::string Pending();

    // --- engine hooks ------------------------------------------------------------------------------
    // After the handlers' own frame work, so the hint shows in the frame of the drop.
    void LateUpdate() override;

    static void Reflect(hole::TypeBuilder<PlacementHint>& t);
};

#pragma once
// DrawMovePath: lays a dotted trail along an enemy path (the MovePathEditor on the same object) when
// its object first becomes active, in the colour scheme's enemy-path colour. The dots of all enemy
// paths of a level share one registry of positions, so crossing or overlapping paths do not pile dots
// on each other: which of two overlapping trails keeps its dots is decided by the order they start.
// The dots stay until the scene is unloaded, unless the editor takes the object away (RemoveDots).
// A path on the hole's own object lays nothing.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
}  // namespace hole

class MovePathEditor;

class DrawMovePath : public hole::Component {
public:
    // Every dot laid in the current level plus each drawn path's object position; emptied by the
    // level start, it outlives scene reloads.
    static inline std::vector<hole::Vector3> Points;

    // First activation: lays the dots.
    void Start() override;

    // Destroys the dots this trail laid and takes what it added to Points out again, so a trail laid
    // there later lays its own. For the editor, when it takes a placed object off the level; the
    // game never calls it.
    void RemoveDots();

    // True if some position in Points is closer than 0.7 (strictly) to `point`.
    static bool HasClosest(hole::Vector3 point);
    // `pos` with its height replaced by 0.01, just above the ground.
    static hole::Vector3 SetPosYToZero(hole::Vector3 pos);

    static void Reflect(hole::TypeBuilder<DrawMovePath>&) {}

private:
    class DotPass;  // one pass of dots and its spacing rule
    // Registers `position` and places a copy of the dot template there, in the enemy-path colour.
    void LayDot(hole::Vector3 position);
    // Adds to Points and remembers it for RemoveDots.
    void Register(hole::Vector3 position);

    std::vector<hole::Ref<hole::SceneObject>> dots_;  // the dots this trail laid
    std::vector<hole::Vector3> registered_;           // what it added to Points
};

#pragma once
// DrawCubesHandler: the cube brush. While it is on and the primary button is held, it paints copies
// of CubeTemplate along the pointer's path on whatever the pointer's ray meets: at most one cube a
// frame, each more than 0.8 units from the previous one of the stroke, 0.147 above the hit. While
// a stroke runs its cubes are kinematic with no active collision volume, so the stroke's own rays
// pass through them; when the stroke ends their box volumes come on (their sphere volumes stay
// off), so later strokes paint on top of them and the delete tools can hit them. Every cube is
// registered with the editor's registry and the stroke is one undo event. A press over a widget
// paints nothing and leaves a running stroke open.

#include <limits>
#include <vector>

#include "platform/assets/Template.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
}  // namespace hole

class DrawCubesHandler : public hole::Component {
public:
    // A new cube of a stroke stands strictly further than this from the previous one.
    static constexpr float kMinCubeSpacing = 0.8f;
    // Cubes stand this far above the hit point.
    static constexpr float kHeightAboveHit = 0.147f;
    // _lastPos between strokes.
    static constexpr hole::Vector3 kNoPosition{-std::numeric_limits<float>::infinity(),
                                               -std::numeric_limits<float>::infinity(),
                                               -std::numeric_limits<float>::infinity()};

    // Set when the component is created.
    static inline hole::Ref<DrawCubesHandler> Instance;

    // --- stored with the scene ---------------------------------------------------------------------
    hole::TemplateRef CubeTemplate;  // the painted cube; it must carry a rigid body

    bool isEnabled = false;

    // --- engine hooks ------------------------------------------------------------------------------
    void Awake() override;
    // Paints while the button is held; otherwise ends the stroke.
    void Update() override;

    // Switches the brush on or off; either way the next cube starts a new stroke.
    void SetEnabled(bool value);

    // --- state -------------------------------------------------------------------------------------
    hole::Vector3 lastPosition() const { return _lastPos; }
    bool isBetweenStrokes() const;
    std::size_t strokeSize() const { return _listOfObjects.size(); }

    static void Reflect(hole::TypeBuilder<DrawCubesHandler>& t);

private:
    // Places one cube at `position`; the stroke's first one starts a new undo event.
    void Paint(hole::Vector3 position, bool firstOfStroke);
    // Gives the stroke's cubes their placed volumes and forgets them.
    void EndStroke();

    hole::Vector3 _lastPos = kNoPosition;
    std::vector<hole::Ref<hole::SceneObject>> _listOfObjects;
};

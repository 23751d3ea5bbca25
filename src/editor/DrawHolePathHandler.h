#pragma once
// DrawHolePathHandler: draws the hole's path with one press-and-drag. A button arms it (StartDraw);
// the next stroke on the level's ground records points under the pointer, and the release ends the
// drawing and gives the panel switch back. The points live in a class-wide list that the line
// renderer on this object shows every frame.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {
template <class T>
class TypeBuilder;
class LineRenderer;
}  // namespace hole

class SwitchDebug;

class DrawHolePathHandler : public hole::Component {
public:
    // Points of one stroke stand strictly further apart than this.
    static constexpr float kMinPointSpacing = 0.2f;
    // The stroke's ray reaches this far, and only the default layer (the ground) takes points.
    static constexpr float kRayLength = 9999.0f;
    static constexpr unsigned kGroundLayerMask = 1u << 0;

    // Set when the component is created.
    static inline hole::Ref<DrawHolePathHandler> Instance;
    // The drawn hole path in world coordinates, in drawing order; lives for the whole run of the
    // program (test play reads its first point, undo puts an older list back).
    static inline std::vector<hole::Vector3> path;

    // --- engine hooks ------------------------------------------------------------------------------
    // Becomes the instance and finds the line renderer on its own object.
    void Awake() override;
    // Shows the path, then records a point of an armed stroke or ends it.
    void Update() override;

    // --- drawing -----------------------------------------------------------------------------------
    // Arms drawing: the current path goes to the undo history and is emptied; `switchDebug` is
    // toggled back when the stroke ends.
    void StartDraw(SwitchDebug* switchDebug);
    // Shows or hides the path line (for the scene's controls).
    void SwitchLineRender(bool state);

    // --- state (read by tests and the editor's tools) ------------------------------------------------
    bool isArmed() const { return _needToEnable; }
    bool isStrokeStarted() const { return _isMousePressed; }

    static void Reflect(hole::TypeBuilder<DrawHolePathHandler>& t);

private:
    hole::Ref<hole::LineRenderer> _lineRender;
    bool _isMousePressed = false;
    bool _needToEnable = false;
    hole::Ref<SwitchDebug> _switchDebug;
};

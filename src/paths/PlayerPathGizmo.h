#pragma once
// PlayerPathGizmo: overlays of the hole's path for designers, on an object that carries a
// MovePathEditor: the segments as lines, a sphere at every point's end, and a row of hole-sized
// spheres along the path, the ground the hole sweeps. Nothing of it exists in play.

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace hole {
template <class T>
class TypeBuilder;
}

class PlayerPathGizmo : public hole::Component {
public:
    // --- stored with the scene ---------------------------------------------------------------------
    // Line Settings
    bool EnableLines = false;
    hole::Color LineColor = hole::Color::White();
    float СurveQuality = 0.99f;  // 0.1 .. 0.99: a curve is drawn in steps of 1 - СurveQuality
    // Node Settings
    bool EnableNodes = false;
    hole::Color NodeColor = hole::Color::Red();
    float NodeSize = 0.1f;
    // Hole Preview
    bool EnableHolePreview = false;
    float PreviewHoleStep = 0.1f;  // 0.01 .. 0.99
    hole::Color HolePreviewColor = hole::Color::Green();
    float HolePreviewSize = 3.2f;

    // The path's lines and nodes, then the hole preview (nothing without a MovePathEditor here).
    void OnDrawGizmos() override;

    static void Reflect(hole::TypeBuilder<PlayerPathGizmo>& t);
};

#pragma once
// Designer overlays: lines, wire spheres and wire cubes in world space, drawn over the scene only
// while overlays are switched on (F1, or the command line). Components draw them in OnDrawGizmos,
// which the renderer calls every frame while overlays are on, and the components of the selected
// object also in OnDrawGizmosSelected; calls at other times are dropped. While overlays are on a
// mouse click selects the object under the pointer (OverlaySelection).

#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"

namespace hole {

class SceneObject;

class Gizmos {
public:
    // --- switch ---------------------------------------------------------------------------------
    static bool enabled() { return enabled_; }
    static void SetEnabled(bool on) { enabled_ = on; }
    static void Toggle() { enabled_ = !enabled_; }

    // --- selection --------------------------------------------------------------------------------
    // The object the designer clicked while overlays were on (nullptr: none, or it is gone).
    static SceneObject* selected();
    static void SetSelected(SceneObject* object);
    static bool IsSelected(const SceneObject& object) { return selected() == &object; }

    // --- drawing (inside OnDrawGizmos) ----------------------------------------------------------
    // The colour of the shapes drawn after it (white when each component's drawing starts).
    static Color color() { return color_; }
    static void SetColor(Color c) { color_ = c; }
    static void DrawLine(Vector3 from, Vector3 to);
    static void DrawRay(Vector3 from, Vector3 direction) { DrawLine(from, from + direction); }
    // Three great circles around the centre.
    static void DrawWireSphere(Vector3 centre, float radius);
    // The twelve edges of an axis-aligned box.
    static void DrawWireCube(Vector3 centre, Vector3 size);

    struct Line {
        Vector3 from, to;
        Color color;
    };
    // --- used by the renderers ------------------------------------------------------------------
    // Starts a gizmo pass: clears the lines and the colour, accepts drawing.
    static void BeginPass();
    // Ends it: later calls are dropped until the next pass.
    static void EndPass() { inPass_ = false; }
    static const std::vector<Line>& lines() { return lines_; }

private:
    static inline bool enabled_ = false;
    static inline bool inPass_ = false;
    static inline Color color_ = Color::White();
    static inline std::vector<Line> lines_;
    static std::shared_ptr<Lifetime> selectedLifetime_;
    static inline SceneObject* selected_ = nullptr;
};

}  // namespace hole

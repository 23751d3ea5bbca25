#pragma once
// A polyline of `width` through points set at run time, drawn as a ribbon that faces the camera,
// tinted by `color` times its material's colour (unlit white when it has no material).

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/render/Renderable.h"

namespace hole {

class LineRenderer : public Renderable {
public:
    float width = 0.1f;
    Color color = Color::White();
    // Points are world positions (true) or local to the object (false).
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows (with points at the origin) or shrinks the point list.
    void SetPositionCount(int count);
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    // Out-of-range indices are ignored (reads give the zero vector).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    const std::vector<Vector3>& positions() const { return positions_; }

    void CollectDraws(DrawList& list, const RenderView& view) override;
    static void Reflect(TypeBuilder<LineRenderer>& t);

private:
    std::vector<Vector3> positions_;
};

}  // namespace hole

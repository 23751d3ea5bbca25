/*
 * Copies the points of a path into a line renderer once per frame, adding one fixed offset to
 * each. Both components are looked up on demand and kept for later frames.
 */
#include "editor/MovingPathLine.h"

#include <vector>

#include "paths/MovingItem.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/LineRenderer.h"

void MovingPathLine::LateUpdate() {
    if (!line_) line_ = GetComponent<hole::LineRenderer>();
    if (!item_) item_ = GetComponentInChildren<MovingItem>();
    hole::LineRenderer* line = line_.get();
    const MovingItem* item = item_.get();
    if (!line) return;
    std::vector<hole::Vector3> points;
    // Without an item the list stays empty, so the line gets no points.
    if (item) {
        points.reserve(item->MovePath.size());
        for (const hole::Vector3& p : item->MovePath) points.push_back(p + Offset);
    }
    line->SetPositions(std::move(points));
}

void MovingPathLine::Reflect(hole::TypeBuilder<MovingPathLine>& t) {
    t.Field("Offset", &MovingPathLine::Offset);
}

#pragma once
// Walks the widgets of every root canvas in drawing order (canvases by sorting order; inside one,
// parents before children and earlier siblings first), with each object's frame. Inactive and
// destroyed objects are skipped with their subtrees.

#include <functional>

#include "platform/ui/UIRect.h"

namespace hole {

class SceneObject;

void WalkCanvases(const std::function<void(SceneObject&, const UIRect::Frame&)>& visit);

}  // namespace hole

/*
 * Visits the objects under the root canvases depth first, giving each the frame computed from its
 * parent's. A canvas supplies the outermost frame, and Walk places an object in the frame it
 * receives before calling the visitor and descending.
 */
#include "platform/ui/UiTree.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace hole {
namespace {

void Walk(SceneObject& object, const UIRect::Frame& parent,
          const std::function<void(SceneObject&, const UIRect::Frame&)>& visit) {
    if (object.IsDestroyed() || !object.activeInHierarchy()) return;
    const UIRect* rect = object.GetComponent<UIRect>();
    const UIRect::Frame frame = UIRect::Place(parent, rect, object.transform());
    // Runs before the child list is copied, so children it attaches to this object are walked in
    // the same pass.
    visit(object, frame);
    // Children may be added or removed by what the visit calls: walk a snapshot.
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) Walk(child->gameObject(), frame, visit);
}

}  // namespace

void WalkCanvases(const std::function<void(SceneObject&, const UIRect::Frame&)>& visit) {
    for (Canvas* canvas : Canvas::RootsInOrder()) {
        const UIRect::Frame screen{canvas->rect(), canvas->canvasToScreen()};
        Walk(canvas->gameObject(), screen, visit);
    }
}

}  // namespace hole

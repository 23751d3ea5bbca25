#pragma once
// The palette's items. A press on an item starts a placement of its template with the item's
// handler and then toggles the palette's switch, so the palette gets out of the way until the
// placement ends (the handler toggles it back).
//   DragAndDropCube      a static cube      (DragAndDropHandler)
//   DragAndDropMoveCube  a moving cube      (DragAndDropMoveCubeHandler)
//   DragAndDropTrain     a train            (TrainHandler)

#include "platform/assets/Template.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace hole {
template <class T>
class TypeBuilder;
}  // namespace hole

class SwitchDebug;

class DragAndDropCube : public hole::Component, public hole::IPointerDownHandler {
public:
    // --- stored with the scene ---------------------------------------------------------------------
    hole::Ref<::SwitchDebug> SwitchDebug;  // the palette's switch
    hole::TemplateRef template_;           // the static cube to place (stored as "template")

    void OnPointerDown(hole::PointerEventData& data) override;
    static void Reflect(hole::TypeBuilder<DragAndDropCube>& t);
};

class DragAndDropMoveCube : public hole::Component, public hole::IPointerDownHandler {
public:
    hole::Ref<::SwitchDebug> SwitchDebug;
    hole::TemplateRef CubeTemplate;  // carries a MovingItem with its PointB

    void OnPointerDown(hole::PointerEventData& data) override;
    static void Reflect(hole::TypeBuilder<DragAndDropMoveCube>& t);
};

class DragAndDropTrain : public hole::Component, public hole::IPointerDownHandler {
public:
    hole::Ref<::SwitchDebug> SwitchDebug;
    hole::TemplateRef CubeTemplate;  // a root whose child carries the EnemyTrain

    void OnPointerDown(hole::PointerEventData& data) override;
    static void Reflect(hole::TypeBuilder<DragAndDropTrain>& t);
};

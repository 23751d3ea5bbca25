/*
 * Asks the two placement handlers each frame whether one is waiting, and turns the answer into a
 * panel's visibility and text. The moving cube is asked first, so its text wins if both wait.
 */
#include "editor/PlacementHint.h"

#include "editor/DragAndDropMoveCubeHandler.h"
#include "editor/TrainHandler.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

std::string PlacementHint::Pending() {
    if (const DragAndDropMoveCubeHandler* mover = DragAndDropMoveCubeHandler::Instance.get();
        mover && mover->IsAwaitingPath())
        return kMoverText;
    if (const TrainHandler* train = TrainHandler::Instance.get(); train && train->IsAwaitingConfirmation())
        return kTrainText;
    return {};
}

void PlacementHint::LateUpdate() {
    const std::string text = Pending();
    // An empty answer leaves the old text in place, because the panel is hidden anyway; equal text
    // is not written again.
    if (hole::Text* label = Label.get(); label && !text.empty() && label->text != text) label->text = text;
    hole::SceneObject* panel = Panel.get();
    if (panel && panel->activeSelf() != !text.empty()) panel->SetActive(!text.empty());
}

void PlacementHint::Reflect(hole::TypeBuilder<PlacementHint>& t) {
    t.Field("Panel", &PlacementHint::Panel).Field("Label", &PlacementHint::Label);
}

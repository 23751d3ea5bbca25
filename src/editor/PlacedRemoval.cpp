/*
 * Clears the dotted trails while the object can still be searched for them, then destroys it.
 */
#include "editor/PlacedRemoval.h"

#include "paths/DrawMovePath.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

void PlacedRemoval::Destroy(hole::SceneObject& placed) {
    for (DrawMovePath* trail : placed.GetComponentsInChildren<DrawMovePath>(true)) trail->RemoveDots();
    hole::Destroy(&placed);
}

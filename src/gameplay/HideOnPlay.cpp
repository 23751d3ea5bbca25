/*
 * Deactivates the whole object, not just this component, on Start.
 */
#include "gameplay/HideOnPlay.h"

#include "platform/core/SceneObject.h"

void HideOnPlay::Start() {
    gameObject().SetActive(false);
}

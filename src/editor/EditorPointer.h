#pragma once
// EditorPointer: what the editor's tools ask about the pointer (the mouse, or the first touch).
//
// Every tool casts the same ray: from the main camera through the pointer. Trigger volumes are
// sensors, not surfaces, so the tools look through them (the hole's catch volumes stand in the
// editor area too, and a cube painted on one would float).

#include <cstdint>
#include <optional>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"

class EditorPointer {
public:
    // The ray from the main camera through the pointer, or none without a main camera.
    static std::optional<hole::Ray> Ray();
    // The nearest solid volume on `layers` that the pointer's ray meets within `maxDistance`.
    static std::optional<hole::RaycastHit> Cast(float maxDistance = hole::Physics::kInfinity,
                                                std::uint32_t layers = hole::Physics::kDefaultRaycastLayers);
    // Whether the pointer is over a widget or a window of the GUI pass (a press there belongs to
    // the UI, not to the level).
    static bool IsOverUi();
};

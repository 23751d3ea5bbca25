/*
 * Adds one per trigger entry whose object passes the shredder's rule; other entries are ignored.
 */
#include "app/SwallowWatch.h"

#include "hole/HoleShredder.h"
#include "platform/physics/Collider.h"

namespace hole_app {

void SwallowWatch::OnTriggerEnter(hole::Collider& other) {
    if (HoleShredder::Consumes(other.gameObject())) ++swallowed_;
}

}  // namespace hole_app

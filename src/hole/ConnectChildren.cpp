/*
 * Gives the free fixed joints in an object's hierarchy one shared body, at start or when other
 * code calls Connect.
 */
#include "hole/ConnectChildren.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"

void ConnectChildren::Reflect(hole::TypeBuilder<ConnectChildren>& t) {
    t.Field("ManualConnect", &ConnectChildren::ManualConnect);
}

void ConnectChildren::Start() {
    if (!ManualConnect) Connect();
}

void ConnectChildren::Connect() {
    hole::Rigidbody* body = GetComponent<hole::Rigidbody>();
    for (hole::FixedJoint* joint : gameObject().GetComponentsInChildren<hole::FixedJoint>()) {
        // Connected joints are skipped, so a later call picks up only new ones.
        if (!joint->connectedBody()) joint->SetConnectedBody(body);
    }
}

#pragma once
// ConnectChildren: joins the fixed joints of an object and its active descendants to the object's own
// rigid body, so that a compound object (a car of parts, a stack) falls into the hole as one.

#include "platform/core/Component.h"

namespace hole {
template <class T>
class TypeBuilder;
}

class ConnectChildren : public hole::Component {
public:
    // When set, nothing is joined at start; scene scripts call Connect themselves.
    bool ManualConnect = false;

    static void Reflect(hole::TypeBuilder<ConnectChildren>& t);

    // Connects at first activation unless ManualConnect is set.
    void Start() override;
    // Gives every unconnected fixed joint here and below (active objects only) this object's body.
    // Joints already connected to a body keep it.
    void Connect();
};

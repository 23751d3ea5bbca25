#pragma once
// GlobalData: keeps its scene object alive across scene loads, one object per name. When a scene
// is loaded again, the copy of an object that is already kept is destroyed as it is created, so the
// object kept first stays (with its state and listeners).
//
// Put it first on a root object: its creation hook runs before the object's other components, and
// a destroyed duplicate gets no more hooks. Main thread only.

#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
class SceneObject;
}

namespace Tandrel::Utils {

class GlobalData : public hole::Component {
public:
    // Kept objects by name. An entry whose object is gone reads as empty and is replaced.
    static inline std::map<std::string, hole::Ref<hole::SceneObject>> cache;

    // Creation: marks the object to survive scene loads, then keeps it or destroys it as a
    // duplicate.
    void Awake() override;
};

}  // namespace Tandrel::Utils

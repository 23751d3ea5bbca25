#pragma once
// RestartButton: a button that reloads the scene.

#include "platform/core/Component.h"

namespace hole {
template <class T>
class TypeBuilder;
}  // namespace hole

class RestartButton : public hole::Component {
public:
    // Adds Restart as a click listener of the button on this object.
    void Start() override;
    // Reloads the active scene.
    void Restart();

    static void Reflect(hole::TypeBuilder<RestartButton>& t);
};

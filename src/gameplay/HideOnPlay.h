#pragma once
// HideOnPlay: an object that is only visible while the scene is edited (guides, markers) switches
// itself off when play starts.

#include "platform/core/Component.h"

class HideOnPlay : public hole::Component {
public:
    // Deactivates the component's own object.
    void Start() override;
};

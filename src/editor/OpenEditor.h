#pragma once
// OpenEditor: a button that leaves the editor for the game: a click loads scene 1 of the build.

#include "platform/core/Component.h"

class OpenEditor : public hole::Component {
public:
    static constexpr int kGameSceneIndex = 1;
    void Start() override;
    void Open();
};

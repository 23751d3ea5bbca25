#pragma once
// BackToEditor: the back button of test play. A click while a test is running moves the camera rig
// back to the editor area; the test copy and the hole stay as they are.

#include "platform/core/Component.h"

class BackToEditor : public hole::Component {
public:
    void Start() override;
    void OnClock();
};

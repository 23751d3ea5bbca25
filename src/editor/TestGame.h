#pragma once
// TestGame: the editor's test play. Its class-wide flag tells the game that a test run is going on.

#include "platform/core/Component.h"

class TestGame : public hole::Component {
public:
    // Set while the camera rig stands in the test area; lives for the whole run of the program.
    static inline bool isTesting = false;
};

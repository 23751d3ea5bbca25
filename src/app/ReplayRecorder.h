#pragma once
// `--record FILE`: writes the touches of the run to a replay file (app/ReplayFile.h) as they
// happen. The primary pointer's presses and releases are what the game sees of a player; a press
// the tools' windows took (the GUI held the pointer) never reached the game and is left out, with
// its release.
//
// The file is replaced whole each time (atomically): at the start, at most once a second of
// frames while touches come, and at the end, which adds the `end` line. A run killed on the way
// leaves a file that replays up to its last save.

#include <filesystem>
#include <string>

#include "app/ReplayFile.h"

namespace hole_app {

class ReplayRecorder {
public:
    ReplayRecorder(std::filesystem::path path, ReplayHeader header);

    // Writes the header now, so that a file that cannot be written stops the run before it starts.
    bool Open(std::string& error);
    // Before each frame: notes whether the GUI holds the pointer as the frame's input comes in.
    void BeforeFrame();
    // After frame `frame` ran: the presses and releases it applied.
    void AfterFrame(int frame);
    // The run ran `frames` frames: the end line, and the last save.
    void Finish(int frames);

private:
    bool Save(std::string* error = nullptr);

    std::filesystem::path path_;
    ReplayTimeline timeline_;
    bool guiHeldPointer_ = false;
    bool pressed_ = false;   // a recorded press waits for its release
    bool skipping_ = false;  // the press in progress went to the GUI
    bool dirty_ = false;
    int lastSave_ = 0;
    bool finished_ = false;
};

}  // namespace hole_app

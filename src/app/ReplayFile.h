#pragma once
// A replay file: the touches of one run, frame by frame, and what the run started on
// (docs/replay-format.md).
//
//   hole-replay 1 scene=game template=0 completed=0 level-file=/path/to/level.json
//   12 press 0.5 0.3
//   250 release 0.5 0.3
//   1080 end
//
// Frame F counts the frames the run had finished when the touch came: it reaches the game at the
// start of frame F (0 is the first). Positions are fractions of the screen's width and height from
// its bottom-left corner. `end` is the number of frames the recorded run ran; a file without it
// was cut short. Reading refuses anything else with an error naming the file and the line.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Vector.h"

namespace hole_app {

// A replay file that cannot be read: what() is "<file>:<line>: <what is wrong>".
class ReplayFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReplayHeader {
    static constexpr int kVersion = 1;
    std::string scene;      // the scene of the build list the run started in
    int startTemplate = 0;  // the level template counter at the start
    int completed = 0;      // the completed-level counter at the start
    // The level file played as every level (--level-file), or empty; a relative path is read from
    // the replay file's folder.
    std::string levelFile;
};

struct ReplayTouch {
    enum class Kind { Press, Release };
    int frame = 0;
    Kind kind = Kind::Press;
    hole::Vector2 position;  // fractions of the screen, from the bottom-left corner
};

struct ReplayTimeline {
    ReplayHeader header;
    std::vector<ReplayTouch> touches;  // in frame order
    std::optional<int> endFrame;       // the frames the recorded run ran, when it ended normally
};

// --- reading ------------------------------------------------------------------------------------
// Throws ReplayFileError for a file that is missing, unreadable or not in the format.
ReplayTimeline ReadReplayFile(const std::filesystem::path& path);
// The same for text already read; `name` stands for the file in errors.
ReplayTimeline ParseReplayText(const std::string& text, const std::string& name);

// --- writing ------------------------------------------------------------------------------------
// The file's text: the header, the touches and, when set, the end.
std::string FormatReplay(const ReplayTimeline& timeline);

}  // namespace hole_app

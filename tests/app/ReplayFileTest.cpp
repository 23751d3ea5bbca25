/*
 * Checks the replay text format from both sides: what a valid file parses into, and which message
 * each kind of broken file is refused with. Valid text goes through ParseReplayText, and one
 * timeline also goes through FormatReplay and back to show that nothing is lost. Refusals arrive
 * as ReplayFileError, whose text starts with the file name the caller passed in, followed by the
 * line number where a line is at fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ReplayFile.h"

namespace {

using hole_app::ParseReplayText;
using hole_app::ReplayFileError;
using hole_app::ReplayTouch;

const std::string kHeader = "hole-replay 1 scene=game template=2 completed=5\n";

TEST(ReplayFile, ReadsWhatItWritesWithTheLevelFilePathWhole) {
    // The header keys come in another order than in kHeader, and level-file stands last because
    // its value holds a space and runs to the end of the line. The last press is never released,
    // which is allowed before an end.
    const std::string text =
        "hole-replay 1 completed=5 scene=game template=2 level-file=/tmp/my levels/one.json\n"
        "# the first touch\n"
        "\n"
        "12 press 0.5 0.3\n"
        "12 release 0.5 0.30000001\n"
        "40 press 1 0\n"
        "41 end\n";
    const hole_app::ReplayTimeline timeline = ParseReplayText(text, "a.txt");
    EXPECT_EQ(timeline.header.scene, "game");
    EXPECT_EQ(timeline.header.startTemplate, 2);
    EXPECT_EQ(timeline.header.completed, 5);
    EXPECT_EQ(timeline.header.levelFile, "/tmp/my levels/one.json");
    // Seven lines give three touches: the header, the comment, the blank line and the end add
    // none.
    ASSERT_EQ(timeline.touches.size(), 3u);
    // Two touches may share a frame: the press and the release both fall on frame 12, in file
    // order.
    EXPECT_EQ(timeline.touches[1].frame, 12);
    EXPECT_EQ(timeline.touches[1].kind, ReplayTouch::Kind::Release);
    // Compared exactly, not within a tolerance, since a replay must feed back the very same float.
    EXPECT_EQ(timeline.touches[1].position.y, 0.30000001f);
    // The limits of the range are valid positions: this touch is at x 1 and y 0.
    EXPECT_EQ(timeline.touches[2].position.x, 1.0f);
    ASSERT_TRUE(timeline.endFrame.has_value());
    EXPECT_EQ(*timeline.endFrame, 41);

    // Written again, it reads back the same, floats to the bit.
    const hole_app::ReplayTimeline again = ParseReplayText(hole_app::FormatReplay(timeline), "b.txt");
    EXPECT_EQ(again.header.levelFile, timeline.header.levelFile);
    EXPECT_EQ(again.header.completed, 5);
    // Must hold before the loop, which indexes both lists by the same i.
    ASSERT_EQ(again.touches.size(), timeline.touches.size());
    for (std::size_t i = 0; i < again.touches.size(); ++i) {
        EXPECT_EQ(again.touches[i].frame, timeline.touches[i].frame);
        EXPECT_EQ(again.touches[i].kind, timeline.touches[i].kind);
        EXPECT_EQ(again.touches[i].position.x, timeline.touches[i].position.x);
        EXPECT_EQ(again.touches[i].position.y, timeline.touches[i].position.y);
    }
    EXPECT_EQ(again.endFrame, timeline.endFrame);
}

TEST(ReplayFile, AFileCutShortHasNoEnd) {
    // A missing end line is no error: the touches read so far are kept and endFrame stays empty,
    // even with the press still held.
    const auto timeline = ParseReplayText(kHeader + "3 press 0.5 0.5\n", "cut.txt");
    EXPECT_FALSE(timeline.endFrame.has_value());
    EXPECT_EQ(timeline.touches.size(), 1u);
}

// Each broken file is refused with the file's name, the line and what is wrong there.
TEST(ReplayFile, RefusesBrokenFilesNamingFileAndLine) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "f.txt:1: the file is empty"},
        {"{\"objects\": []}\n", "f.txt:1: not a replay file"},
        {"hole-replay\n", "f.txt:1: the header has no format version"},
        {"hole-replay 2 scene=game template=0 completed=0\n", "f.txt:1: format version 2 is not known"},
        {"hole-replay x scene=game template=0 completed=0\n",
         "f.txt:1: the format version must be a whole number"},
        {"hole-replay 1 scene=game completed=0\n", "f.txt:1: the header lacks 'template='"},
        {"hole-replay 1 scene=game template=0 completed=0 speed=2\n",
         "f.txt:1: the header has an unknown key 'speed'"},
        {"hole-replay 1 scene=game template=0 template=1 completed=0\n",
         "f.txt:1: the header gives 'template' twice"},
        {"hole-replay 1 scene=game template=-1 completed=0\n", "f.txt:1: 'template' must be a whole number"},
        {"hole-replay 1 scene= template=0 completed=0\n", "f.txt:1: 'scene=' names no scene"},
        {"hole-replay 1 scene=game template=0 completed=0 level-file= \n",
         "f.txt:1: 'level-file=' names no file"},
        {kHeader + "\n10 press 0.5 0.5\n12x release 0.5 0.5\n",
         "f.txt:4: the frame must be a whole number of at least 0, not '12x'"},
        {kHeader + "10 press 0.5 0.5\n9 release 0.5 0.5\n", "f.txt:3: frame 9 comes after frame 10"},
        {kHeader + "10 tap 0.5 0.5\n", "f.txt:2: unknown action 'tap'"},
        {kHeader + "10 press 0.5\n", "f.txt:2: 'press' takes the touch's x and y"},
        {kHeader + "10 press 0.5 1.5\n", "f.txt:2: the touch's y must be a number from 0 to 1, not '1.5'"},
        {kHeader + "10 press nan 0.5\n", "f.txt:2: the touch's x must be a number"},
        {kHeader + "10 press 0.5 0.5\n11 press 0.5 0.5\n",
         "f.txt:3: a press while the screen is pressed already"},
        {kHeader + "10 release 0.5 0.5\n", "f.txt:2: a release while the screen is not pressed"},
        {kHeader + "10 press 0.5 0.5\n10 end\n", "f.txt:3: the run ends before its last touch came"},
        {kHeader + "10 end now\n", "f.txt:2: 'end' takes nothing after it"},
        {kHeader + "10 end\n# fine\n12 press 0.5 0.5\n", "f.txt:4: nothing may follow the 'end' line"},
        {kHeader + "10\n", "f.txt:2: expected '<frame> press|release <x> <y>' or '<frame> end'"},
    };
    for (const auto& c : cases) {
        try {
            ParseReplayText(c.text, "f.txt");
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so one accepted file does not hide the cases after it.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ReplayFileError& e) {
            // Looks for the expected text anywhere in the message, so a case may give just its
            // beginning, as the 'nan' one does.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
                << "expected '" << c.error << "', got '" << e.what() << "'";
        }
    }
}

TEST(ReplayFile, AMissingFileIsNamed) {
    try {
        hole_app::ReadReplayFile("/nonexistent/run.txt");
        ADD_FAILURE() << "a missing file was read";
    } catch (const ReplayFileError& e) {
        // Compared as a whole: with no file there is no line to name, so the message carries the
        // path alone.
        EXPECT_EQ(std::string(e.what()), "/nonexistent/run.txt: there is no such replay file");
    }
}

}  // namespace

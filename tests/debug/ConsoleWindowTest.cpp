// The console window driven by keys, headless: the back-quote toggles it while its object is
// active, Tab completes names, Up walks the history, the filter and the channel colours apply.

#include <gtest/gtest.h>

#include "app/RegisterTypes.h"
#include "platform/core/QualitySettings.h"
#include "platform/services/Services.h"
#include "platform/ui/DebugConsoleWindow.h"
#include "platform/ui/UiFixture.h"

using hole::DebugConsoleWindow;
using hole::Input;
using hole::KeyCode;
using hole::Log;
using hole::LogChannel;

namespace {

class ConsoleWindowTest : public hole::test::UiFixture {
protected:
    // The types are registered before the JSON is loaded, because the scene names its components
    // by type. Level 3 is the starting point the tests rely on when they expect "Good (3)".
    ConsoleWindowTest() {
        hole_app::RegisterAllTypes();
        hole::Services::Reset();
        hole::QualitySettings::SetQualityLevel(3);
        objects = LoadJson(R"({"objects": [{"name": "GMCommand", "components": [
            {"type": "DebugConsoleWindow"}, {"type": "GMCommandHost"}]}]})");
        StepFrames(1);
    }
    // The engine goes first, so the scene's components are destroyed before the services are reset
    // under them. The level is static and would otherwise carry over into the next test.
    ~ConsoleWindowTest() override {
        engine.reset();
        hole::Services::Reset();
        hole::QualitySettings::SetQualityLevel(3);
    }
    void Press(KeyCode key) {
        Input::InjectKeyPress(key);
        StepFrames(2);
    }
    void Type(const std::string& text) {
        Input::InjectText(text);
        StepFrames(1);
    }
    static bool Visible() { return hole::Services::Console().IsVisible(); }

    std::vector<hole::SceneObject*> objects;
};

TEST_F(ConsoleWindowTest, BackQuoteTogglesOnlyWhileTheObjectIsActive) {
    EXPECT_FALSE(Visible());
    Press(KeyCode::BackQuote);
    EXPECT_TRUE(Visible());
    Press(KeyCode::BackQuote);
    EXPECT_FALSE(Visible());
    // The window is closed at this point, so a key press that still worked would show it.
    objects.front()->SetActive(false);
    Press(KeyCode::BackQuote);
    EXPECT_FALSE(Visible());
}

TEST_F(ConsoleWindowTest, TypedLinesRunWithCompletionAndHistory) {
    Press(KeyCode::BackQuote);
    StepFrames(1);  // the field takes the keyboard
    Type("`che");   // the back-quote's own character stays out of the field
    Press(KeyCode::Tab);
    Press(KeyCode::Return);
    EXPECT_EQ(Log::CountRecent("> checkquality", LogChannel::Message), 1u);
    EXPECT_TRUE(Log::RecentContains("Good (3)", LogChannel::Message));

    Type("quality 1");
    Press(KeyCode::Return);
    // The history holds "checkquality " and "quality 1" here: the first Up brings back the newer
    // line, the second the older.
    Press(KeyCode::UpArrow);
    Press(KeyCode::UpArrow);  // two back: checkquality again
    Press(KeyCode::Return);
    EXPECT_EQ(Log::CountRecent("> checkquality", LogChannel::Message), 2u);
    EXPECT_TRUE(Log::RecentContains("Fast (1)", LogChannel::Message));
    // A recalled line is stored again as a new entry, and the space that completion added stays in
    // it.
    EXPECT_EQ(hole::Services::Console().History(),
              (std::vector<std::string>{"checkquality ", "quality 1", "checkquality "}));
}

TEST_F(ConsoleWindowTest, CompletionAndFilterRules) {
    std::string candidates;
    // A single match is completed to the whole name plus a space, ready for arguments, and lists
    // no candidates.
    EXPECT_EQ(DebugConsoleWindow::Complete("chec", &candidates), "checkquality ");
    EXPECT_TRUE(candidates.empty());
    hole::Services::Console().Commands().Add(
        {"Quit", "Leave", "", {}, [](const hole::ConsoleArguments&) { return std::string("bye"); }});
    // "quality" and "quit" both match, so the text grows only to their common start "qu" and both
    // are listed. Case is ignored: "Q" finds them, and the command added as "Quit" is shown in
    // lower case.
    EXPECT_EQ(DebugConsoleWindow::Complete("Q", &candidates), "qu");
    EXPECT_EQ(candidates, "Commands: quality quit");
    EXPECT_EQ(DebugConsoleWindow::Complete("quality 3", &candidates), "quality 3")
        << "arguments are left alone";
    EXPECT_EQ(DebugConsoleWindow::Complete("zz", &candidates), "zz");

    // The filter looks for its text anywhere in the line and ignores case; an empty filter lets
    // the line through.
    EXPECT_TRUE(DebugConsoleWindow::PassesFilter("GameInitialManager->Fetch", "initial"));
    EXPECT_TRUE(DebugConsoleWindow::PassesFilter("anything", ""));
    EXPECT_FALSE(DebugConsoleWindow::PassesFilter("RemoteConfig", "manager"));
}

}  // namespace

/*
 * Runs small GUI components inside the engine's frames and checks where the layout puts a button,
 * when its click is reported, and how scroll position and unclosed scopes carry through a pass.
 * OnGUI runs for input events as well as for the repaint, so the toolbar counts clicks from the
 * two kinds of call apart. It also stores the button's rectangle during repaint, which the
 * fixture's Click needs, so frames must have run before the first click.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include "platform/ui/GuiEvent.h"
#include "platform/ui/GuiLayout.h"
#include "UiFixture.h"

using namespace hole;

namespace {

// A bar across the top: flexible space pushing one button to the right edge.
class Toolbar : public Component {
public:
    bool buttonEnabled = true;
    int clicks = 0;
    int eventCallClicks = 0;
    ImVec2 min, max;
    Vector2 scroll;
    void OnGUI() override {
        const bool repaint = GuiEvent::current()->type == GuiEventType::Repaint;
        GuiLayout::BeginArea({0.0f, 0.0f, 540.0f, 200.0f});
        GuiLayout::BeginHorizontal();
        GuiLayout::FlexibleSpace();
        GuiLayout::SetEnabled(buttonEnabled);
        const bool clicked = GuiLayout::Button("Go", {GuiLayout::Width(100.0f), GuiLayout::Height(40.0f)});
        // Enabled again at once, so that a disabled button does not disable the scroll view below
        // it.
        GuiLayout::SetEnabled(true);
        if (repaint) {
            // ImGui reports the rectangle of the last item submitted, so this has to be read
            // before the labels follow.
            min = ImGui::GetItemRectMin();
            max = ImGui::GetItemRectMax();
        }
        GuiLayout::EndHorizontal();
        // The returned position is kept and passed in again on the next call; without that,
        // scrolling would be lost between calls.
        scroll = GuiLayout::BeginScrollView(scroll, {GuiLayout::Height(100.0f)});
        for (int i = 0; i < 20; ++i) GuiLayout::Label("line " + std::to_string(i));
        GuiLayout::EndScrollView();
        GuiLayout::EndArea();
        if (clicked) (repaint ? clicks : eventCallClicks)++;
    }
};

class GuiLayoutTest : public test::UiFixture {
protected:
    void Click(Toolbar& bar) {
        // ImGui's y runs down and input's y runs up on a screen 960 high: a button spanning y 0 to
        // 40 has its centre at 20, which is injected as 940.
        const Vector2 centre{(bar.min.x + bar.max.x) * 0.5f, 960.0f - (bar.min.y + bar.max.y) * 0.5f};
        Input::InjectMouseDown(centre);
        StepFrames(1);
        Input::InjectMouseUp(centre);
        StepFrames(2);
    }
};

TEST_F(GuiLayoutTest, FlexibleSpacePushesTheButtonToTheEdgeAndClicksArrive) {
    auto* bar = engine->CreateObject("Toolbar")->AddComponent<Toolbar>();
    StepFrames(3);
    EXPECT_NEAR(bar->max.x, 540.0f, 1.0f);
    EXPECT_NEAR(bar->max.x - bar->min.x, 100.0f, 0.5f);
    EXPECT_NEAR(bar->min.y, 0.0f, 0.5f);

    Click(*bar);
    EXPECT_EQ(bar->clicks, 1);
    EXPECT_EQ(bar->eventCallClicks, 0);  // event calls never report clicks

    bar->buttonEnabled = false;
    Click(*bar);
    // Still one: the click on the disabled button added nothing.
    EXPECT_EQ(bar->clicks, 1);
}

TEST_F(GuiLayoutTest, ScrollPositionSetByTheCallerSticks) {
    auto* bar = engine->CreateObject("Toolbar")->AddComponent<Toolbar>();
    StepFrames(2);
    EXPECT_EQ(bar->scroll, (Vector2{0.0f, 0.0f}));
    bar->scroll = {0.0f, 50.0f};
    // Several passes run, so a layout that put its own position back would show up here.
    StepFrames(3);
    EXPECT_EQ(bar->scroll, (Vector2{0.0f, 50.0f}));
}

TEST_F(GuiLayoutTest, UnbalancedScopesAreClosedByThePass) {
    class Leaky : public Component {
    public:
        void OnGUI() override {
            // Left without its EndVertical on purpose; the pass has to close it.
            GuiLayout::BeginVertical(GuiStyle::Box());
            GuiLayout::Label("left open");
        }
    };
    engine->CreateObject("Leaky")->AddComponent<Leaky>();
    StepFrames(3);  // ImGui asserts (aborts) on an unclosed group or window
    EXPECT_FALSE(GuiLayout::active());
}

}  // namespace

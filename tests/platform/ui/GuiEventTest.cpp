#include <gtest/gtest.h>

#include "platform/ui/GuiEvent.h"
#include "UiFixture.h"

using namespace hole;

namespace {

// Records the GUI pass's mouse-up and drag events.
class GuiRecorder : public Component {
public:
    std::vector<Vector2> drags;
    std::vector<Vector2> ups;
    int repaints = 0;
    void OnGUI() override {
        GuiEvent* e = GuiEvent::current();
        ASSERT_NE(e, nullptr);
        if (e->type == GuiEventType::MouseDrag) drags.push_back(e->delta);
        if (e->type == GuiEventType::MouseUp) ups.push_back(e->mousePosition);
        if (e->type == GuiEventType::Repaint) ++repaints;
    }
};

using GuiEventTest = test::UiFixture;

TEST_F(GuiEventTest, DragArrivesAsTheDeltaInGuiPixelsYDown) {
    auto* recorder = engine->CreateObject("Gui")->AddComponent<GuiRecorder>();
    StepFrames(1);
    Input::InjectPointerDown({100.0f, 500.0f});
    StepFrames(1);
    // 30 px right and 10 px down (screen y runs up, so y falls by 10).
    Input::InjectPointerMove({130.0f, 490.0f});
    StepFrames(1);
    Input::InjectPointerUp({130.0f, 490.0f});
    StepFrames(1);
    ASSERT_EQ(recorder->drags.size(), 1u);
    EXPECT_EQ(recorder->drags[0], (Vector2{30.0f, 10.0f}));
    ASSERT_EQ(recorder->ups.size(), 1u);
    EXPECT_EQ(recorder->ups[0], (Vector2{130.0f, 960.0f - 490.0f}));
    EXPECT_EQ(recorder->repaints, 4);
    // A move with nothing held is no drag.
    Input::InjectMouseMove({200.0f, 200.0f});
    StepFrames(1);
    EXPECT_EQ(recorder->drags.size(), 1u);
    EXPECT_EQ(GuiEvent::current(), nullptr);
}

}  // namespace

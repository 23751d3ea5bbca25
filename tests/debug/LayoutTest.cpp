// Layout scopes over the GUI pass: each closes once, the state scopes restore what was in force.

#include <gtest/gtest.h>

#include <functional>

#include "debug/Layout.h"
#include "platform/ui/GuiEvent.h"
#include "platform/ui/UiFixture.h"

using hole::Color;
using hole::GuiLayout;
using hole::GuiStyle;
using hole::Vector2;

namespace {

// Runs `body` in the Repaint call of the GUI pass.
class GuiBody : public hole::Component {
public:
    std::function<void()> body;
    void OnGUI() override {
        // Calling an empty std::function throws, so a component whose body is not set yet is
        // skipped.
        if (body && GuiLayout::active()) body();
    }
};

class LayoutTest : public hole::test::UiFixture {
protected:
    // Steps two frames, so a body may run more than once; bodies that collect results either guard
    // against a second run or start by clearing what they collected.
    void RunPass(std::function<void()> body) {
        auto* gui = engine->CreateObject("Gui")->AddComponent<GuiBody>();
        gui->body = std::move(body);
        StepFrames(2);
    }
};

// Depth is read with both scopes open, after the inner one is disposed twice, and after the outer
// one is disposed: 2, 1, 0. If the second Dispose closed a group as well, the middle reading would
// already be 0.
TEST_F(LayoutTest, AScopeDisposedTwiceClosesOnce) {
    // Each kind nested in one of its own kind: a second closing step would close the outer one.
    const std::function<void(std::vector<int>&)> cases[] = {
        [](std::vector<int>& depths) {
            // The outer scope uses the default constructor and the inner one passes options, so
            // both forms are exercised. Their destructors dispose once more at the end of the
            // lambda, after the last reading.
            Layout::Horizontal outer;
            Layout::Horizontal inner({GuiLayout::Width(100.0f)});
            depths.push_back(GuiLayout::depth());
            inner.Dispose();
            inner.Dispose();
            depths.push_back(GuiLayout::depth());
            outer.Dispose();
            depths.push_back(GuiLayout::depth());
        },
        [](std::vector<int>& depths) {
            Layout::Vertical outer;
            Layout::Vertical inner(GuiStyle::Box(), {GuiLayout::Height(50.0f)});
            depths.push_back(GuiLayout::depth());
            inner.Dispose();
            inner.Dispose();
            depths.push_back(GuiLayout::depth());
            outer.Dispose();
            depths.push_back(GuiLayout::depth());
        },
        [](std::vector<int>& depths) {
            Layout::Area outer({0.0f, 0.0f, 540.0f, 400.0f});
            Layout::Area inner({0.0f, 0.0f, 200.0f, 100.0f});
            depths.push_back(GuiLayout::depth());
            inner.Dispose();
            inner.Dispose();
            depths.push_back(GuiLayout::depth());
            outer.Dispose();
            depths.push_back(GuiLayout::depth());
        },
        [](std::vector<int>& depths) {
            // Declared before the two scopes and therefore destroyed after them, so each position
            // outlives the view that was given it.
            Vector2 a, b;
            auto outer = Layout::Scroll::ScrollView(a, {GuiLayout::Height(200.0f)});
            auto inner = Layout::Scroll::ScrollView(b, {GuiLayout::Height(100.0f)});
            depths.push_back(GuiLayout::depth());
            inner.Dispose();
            inner.Dispose();
            depths.push_back(GuiLayout::depth());
            outer.Dispose();
            depths.push_back(GuiLayout::depth());
        },
    };
    const char* names[] = {"Horizontal", "Vertical", "Area", "Scroll"};
    // The index runs over cases and names together; a new case needs a name at the same place and
    // a higher bound.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        std::vector<int> depths;
        RunPass([&] {
            // Only the first run records. A second one would append three more depths and break
            // the comparison with exactly three values.
            if (depths.empty()) cases[i](depths);
        });
        EXPECT_EQ(depths, (std::vector<int>{2, 1, 0}));
    }
}

TEST_F(LayoutTest, StateScopesRestoreWhatWasInForce) {
    // Four different components, none of them 0 or 1, so restoring some plain default colour
    // cannot pass for restoring this one.
    const Color before{0.2f, 0.4f, 0.6f, 0.8f};
    GuiLayout::SetColor(before);
    GuiLayout::SetEnabled(false);
    {
        Layout::SetColor color(Color::Red());
        Layout::GUIEnabled enabled(true);
        EXPECT_EQ(GuiLayout::color(), Color::Red());
        EXPECT_TRUE(GuiLayout::enabled());
        GuiLayout::SetColor(Color::Green());  // the body changes both again
        GuiLayout::SetEnabled(false);
        // Disposed in the reverse order of construction, as the destructors would do it.
        enabled.Dispose();
        color.Dispose();
        EXPECT_EQ(GuiLayout::color(), before);
        EXPECT_FALSE(GuiLayout::enabled());
        // Both values now differ from what the scopes saved. If the destructors restored again,
        // the checks after the block would see the first colour and a disabled state instead of
        // blue and enabled.
        GuiLayout::SetColor(Color::Blue());
        GuiLayout::SetEnabled(true);
        // Leaving the C++ scope disposes again: nothing is restored a second time.
    }
    EXPECT_EQ(GuiLayout::color(), Color::Blue());
    EXPECT_TRUE(GuiLayout::enabled());
    // The GUI state is static and would carry over into later tests, so the colour is set back to
    // white; enabled is already true here.
    GuiLayout::SetColor(Color::White());
}

TEST_F(LayoutTest, EveryScrollViewFormOpensAViewAndReportsThePosition) {
    const GuiStyle bar{Color{0.1f, 0.1f, 0.1f, 1.0f}, Color::White(), Color{1.0f, 0.5f, 0.0f, 1.0f}};
    std::vector<int> depths;
    // One position for each of the six forms, starting 40 down, so that a view which resets its
    // position can be noticed.
    std::vector<Vector2> positions(6, Vector2{0.0f, 40.0f});
    RunPass([&] {
        // Each run starts afresh, so the final list holds the depths of the last run only.
        depths.clear();
        // The area itself counts as depth 1, which is why the open views read 2 and the closing
        // entry reads 1.
        Layout::Area area({0.0f, 0.0f, 540.0f, 900.0f});
        const auto content = [] {
            for (int i = 0; i < 30; ++i) GuiLayout::Label("a long line of text number " + std::to_string(i));
        };
        // Disposes the scope through the reference; the caller's block then ends with a second,
        // harmless disposal by the destructor.
        const auto check = [&](Layout::Scroll& scroll) {
            depths.push_back(GuiLayout::depth());
            content();
            scroll.Dispose();
        };
        {
            // This form and the next set no height, so their final positions are left out of the
            // check at the end and only their depths count.
            auto s = Layout::Scroll::ScrollView(positions[0]);
            check(s);
        }
        {
            auto s = Layout::Scroll::ScrollView(positions[1], GuiStyle::Box());
            check(s);
        }
        {
            auto s = Layout::Scroll::ScrollView(positions[2], {GuiLayout::Height(120.0f)});
            check(s);
        }
        {
            // The three forms with two flags pass them as true and true, false and true, then true
            // and false, so neither flag is tested with one value only.
            auto s = Layout::Scroll::ScrollView(positions[3], true, true, {GuiLayout::Height(120.0f)});
            check(s);
        }
        {
            auto s =
                Layout::Scroll::ScrollView(positions[4], false, true, bar, bar, {GuiLayout::Height(120.0f)});
            check(s);
        }
        {
            auto s = Layout::Scroll::ScrollView(positions[5], true, false, bar, GuiStyle{}, GuiStyle::Box(),
                                                {GuiLayout::Height(120.0f)});
            check(s);
        }
        depths.push_back(GuiLayout::depth());
    });
    EXPECT_EQ(depths, (std::vector<int>{2, 2, 2, 2, 2, 2, 1}));
    // The three views of 120 pixels overflow and keep the caller's position.
    for (int i = 2; i < 6; ++i) EXPECT_EQ(positions[i], (Vector2{0.0f, 40.0f})) << i;
}

}  // namespace

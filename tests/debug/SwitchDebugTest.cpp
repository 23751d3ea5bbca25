/*
 * Tests how switches open and close their panels, close each other's panels and keep the marks on
 * their buttons in step. The fixture builds the scene from JSON and addresses its objects by their
 * position in created, so the helpers and the JSON order belong together. The tests act through
 * button clicks or direct calls on a switch and read the result from the active state of panels
 * and marks.
 */
#include <gtest/gtest.h>

#include "app/RegisterTypes.h"
#include "platform/assets/TypeRegistry.h"
#include "debug/SwitchDebug.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTypes.h"
#include "support/EngineFixture.h"

namespace {

// Three switches, each with its panel; the first closes the other two whenever it updates. The first
// two have a mark on their buttons, stored visible.
class SwitchDebugTest : public hole::test::EngineFixture {
protected:
    SwitchDebugTest() {
        hole_app::RegisterAllTypes();
        hole::RegisterUiTypes(hole::TypeRegistry::Instance());
        // The order is relied on below: entries 0 to 2 are the switches, 3 to 5 their panels, 6
        // and 7 the marks. The numbers in DebugPanel, OtherPanels and OnMark are ids, not
        // positions.
        created = LoadJson(R"({"objects": [
          {"name": "Palette", "components": [{"type": "Button"}, {"type": "SwitchDebug", "id": 1,
             "DebugPanel": 11, "OtherPanels": [2, 3], "OnMark": 21}]},
          {"name": "Tuning", "components": [{"type": "Button"}, {"type": "SwitchDebug", "id": 2, "DebugPanel": 12,
             "OnMark": 22}]},
          {"name": "Drawing", "components": [{"type": "Button"}, {"type": "SwitchDebug", "id": 3, "DebugPanel": 13}]},
          {"id": 11, "name": "PalettePanel"}, {"id": 12, "name": "TuningPanel"}, {"id": 13, "name": "DrawingPanel"},
          {"id": 21, "name": "PaletteMark"}, {"id": 22, "name": "TuningMark"}]})");
        // The panels are stored active; this frame gives the switches the chance to hide them
        // before a test looks.
        StepFrames(1);
    }
    SwitchDebug& Switch(int i) const {
        return *created[static_cast<std::size_t>(i)]->GetComponent<SwitchDebug>();
    }
    hole::Button& ButtonOf(int i) const {
        return *created[static_cast<std::size_t>(i)]->GetComponent<hole::Button>();
    }
    bool Shown(int i) const { return created[static_cast<std::size_t>(3 + i)]->activeSelf(); }
    // Valid for 0 and 1 only, as the third switch has no mark and index 8 would lie past the end.
    bool Marked(int i) const { return created[static_cast<std::size_t>(6 + i)]->activeSelf(); }

    std::vector<hole::SceneObject*> created;
};

TEST_F(SwitchDebugTest, EveryPanelStartsHiddenAndAClickShowsAndHidesIt) {
    EXPECT_FALSE(Shown(0) || Shown(1) || Shown(2));
    ButtonOf(1).Click();
    EXPECT_TRUE(Switch(1).isDebugEnabled);
    EXPECT_TRUE(Shown(1));
    ButtonOf(1).Click();
    EXPECT_FALSE(Shown(1));
}

TEST_F(SwitchDebugTest, OpeningOrClosingASwitchClosesItsOtherPanels) {
    ButtonOf(1).Click();
    ButtonOf(2).Click();
    ASSERT_TRUE(Shown(1) && Shown(2)) << "switches that do not list each other stay independent";

    ButtonOf(0).Click();
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1) || Shown(2));
    EXPECT_FALSE(Switch(1).isDebugEnabled || Switch(2).isDebugEnabled);

    ButtonOf(1).Click();
    // Panel 0 is still open from the earlier click, so this click closes it, and panel 1, opened
    // in between, has to go with it.
    ButtonOf(0).Click();
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1)) << "closing also closes the others";
}

TEST_F(SwitchDebugTest, SwitchIfEnabledBoolOnlyCloses) {
    // On a closed switch the call must do nothing, whereas SwitchBool would open it.
    Switch(1).SwitchIfEnabledBool();
    EXPECT_FALSE(Switch(1).isDebugEnabled);
    EXPECT_FALSE(Shown(1));

    // Switch 0 goes first because switching it closes panel 1; the other way round panel 1 would
    // already be shut before the call under test.
    Switch(0).SwitchBool();
    Switch(1).SwitchBool();
    Switch(0).SwitchIfEnabledBool();
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1)) << "it leaves its own OtherPanels alone";
}

TEST_F(SwitchDebugTest, TheButtonsMarkShowsExactlyWhileItsPanelIsOpen) {
    EXPECT_FALSE(Marked(0) || Marked(1)) << "stored visible, the marks start with their closed panels";
    ButtonOf(0).Click();
    EXPECT_TRUE(Marked(0));
    ButtonOf(0).Click();
    EXPECT_FALSE(Marked(0));

    ButtonOf(1).Click();
    ASSERT_TRUE(Marked(1));
    ButtonOf(0).Click();
    EXPECT_FALSE(Marked(1)) << "closed by another switch, its button reads off too";
    EXPECT_TRUE(Marked(0));
    // The mark must follow this way of closing as well, not just a click.
    Switch(0).SwitchIfEnabledBool();
    EXPECT_FALSE(Marked(0));
}

}  // namespace

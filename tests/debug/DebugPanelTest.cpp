/*
 * Appends a tuning panel to the game scene and follows a value from the text of an input field to
 * the objects it tunes. A DebugField parses the text and stores the number in the static
 * DebugField::values under its title; the panel then applies its fields to the hole and the moving
 * items. Tests of the panel must load the scene before they use Panel() or Hole(). A second
 * fixture at the end checks a field that has no panel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/DebugConfigButton.h"
#include "debug/DebugField.h"
#include "debug/DebugPanel.h"
#include "app/RegisterTypes.h"
#include "gameplay/GameSceneFixture.h"
#include "paths/MovingItem.h"
#include "support/EngineFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"

namespace {

// One number field of the test panel: object ids base (field), base + 1 (title), base + 2 (input).
std::string Field(int base, const std::string& title, const std::string& text) {
    // With base 700 the field gets id 700, its title 701 and its input 702. Callers keep bases at
    // least three apart so that the ids do not collide.
    const std::string id = std::to_string(base);
    return R"({"name": ")" + title + R"(", "components": [{"type": "DebugField", "id": )" + id +
           R"(, "TitleText": )" + std::to_string(base + 1) + R"(, "ValueText": )" + std::to_string(base + 2) +
           R"(}], "children": [
             {"name": "Title", "components": [{"type": "Text", "id": )" +
           std::to_string(base + 1) + R"(, "text": ")" + title + R"("}]},
             {"name": "Value", "components": [{"type": "InputField", "id": )" +
           std::to_string(base + 2) + R"(, "text": ")" + text + R"("}]}]})";
}

// The value is written with six decimals, so 0.1f becomes "0.100000". Each slider reports its
// changes to component 600, the panel, through the same method.
std::string Slider(int id, float value) {
    return R"({"name": "Slider", "components": [{"type": "Slider", "id": )" + std::to_string(id) +
           R"(, "value": )" + std::to_string(value) +
           R"(, "onValueChanged": [{"target": 600, "component": "DebugPanel", "method": "OnValueChange"}]}]})";
}

// The game scene with a tuning panel after the game manager and the hole: fields for the hole's values
// (one field title, "Speed", twice), the obstacles' and trains' values and the ring; the ring's colour
// sliders; a preset button; the panel's switch.
class DebugPanelTest : public gametest::GameSceneFixture {
protected:
    // Stored values outlive a scene and win over its texts, so an edit made by an earlier test
    // would show up here if the map were not cleared.
    DebugPanelTest() {
        DebugField::values.clear();
        DebugPanel::Instance = nullptr;
    }

    static std::string SceneText() {
        std::string text = GameSceneText({});
        // Cuts the text at its last ']', the end of the object list, so that the panel can be
        // added as one more object. The literal below closes the list and the document again.
        text.erase(text.rfind(']'));
        text += R"(,
  {"id": 601, "name": "Tuning", "components": [{"type": "DebugPanel", "id": 600,
     "DefaultSpeed": 700, "DefaultSize": 710, "TransitionInTime": 720, "HoldSpeed": 730, "EnemySpeed": 740,
     "EnemyTrainSpeed": 750, "EnemyTrainFreq": 760, "EnemyTrainSize": 770, "HoleRotationItSelf": 780,
     "FirstRSlider": 801, "FirstGSlider": 802, "FirstBSlider": 803,
     "SecondRSlider": 804, "SecondGSlider": 805, "SecondBSlider": 806,
     "FirstColor": [1, 1, 1, 0.5], "SecondColor": [1, 1, 1, 0.25]}],
   "children": [
     {"id": 610, "name": "Switch", "components": [{"type": "Button"}, {"type": "SwitchDebug", "DebugPanel": 611}]},
     {"id": 611, "name": "Panel", "children": [)" +
                Field(700, "Speed", "2.50") + ",\n" + Field(710, "Size", "1.5") + ",\n" +
                Field(720, "In", "0.25") + ",\n" + Field(730, "Hold", "9") + ",\n" +
                Field(740, "Enemy", "3") + ",\n" + Field(750, "Train speed", "6") + ",\n" +
                Field(760, "Train freq", "2") + ",\n" + Field(770, "Train size", "4") + ",\n" +
                Field(780, "Ring", "5") + ",\n" + Field(790, "Speed", "7") + ",\n" + Slider(801, 0.1f) +
                ",\n" + Slider(802, 0.2f) + ",\n" + Slider(803, 0.3f) + ",\n" + Slider(804, 0.4f) + ",\n" +
                Slider(805, 0.5f) + ",\n" + Slider(806, 0.6f) + R"(,
       {"name": "Preset", "components": [{"type": "Button", "id": 820}, {"type": "DebugConfigButton", "config": {
          "DefaultSpeed": 4, "DefaultSize": 2, "TransitionInTime": 0.75, "HoldSpeed": 12, "HoldSize": 3,
          "EnemySpeed": 1.5, "EnemyTrainSpeed": 8, "EnemyTrainFreq": 0.5, "EnemyTrainSize": 11,
          "FirstColor": [0, 0, 0, 1], "SecondColor": [0, 0, 0, 1], "RotationSpeed": 42}}]}]}]}
]})";
        return text;
    }

    // Registers the text as build scene 0, the index Reload loads, so a later Reload starts again
    // from the same scene text.
    bool LoadPanelScene() {
        auto file = hole::SceneFile::FromText("scenes/game.json", SceneText());
        engine->scenes().SetBuildScenes({{"game", std::make_shared<ValidatedScene>(file)}});
        return Reload();
    }
    // The physics step runs only after a successful load. Callers wrap the result in ASSERT_TRUE,
    // because Panel() has nothing to return when the load failed.
    bool Reload() {
        std::string error;
        const bool ok = engine->scenes().LoadSceneNow(0, error);
        EXPECT_EQ(error, "");
        if (ok) StepPhysics(1);
        return ok;
    }

    DebugPanel& Panel() const { return *DebugPanel::Instance.get(); }
    static hole::InputField& Input(const hole::Ref<DebugField>& field) { return *field->ValueText.get(); }
};

TEST_F(DebugPanelTest, CreationParsesTheFieldsShowsThemAndAppliesThemToTheHole) {
    ASSERT_TRUE(LoadPanelScene());
    EXPECT_EQ(Panel().DefaultSpeed->GetValue(), 2.5f);
    // The scene's "2.50" is parsed to 2.5 and written back in its shortest form.
    EXPECT_EQ(Input(Panel().DefaultSpeed).text(), "2.5") << "the field shows its value, not the scene's text";
    const Player& hole = Hole();
    EXPECT_EQ(hole.DefaultSpeed, 2.5f);
    EXPECT_EQ(hole.BoostSpeed, 9.0f);
    EXPECT_EQ(hole.TransitionInTime, 0.25f);
    // No field of the panel supplies this value; applying the panel sets it to 0.1.
    EXPECT_EQ(hole.TransitionOutTime, 0.1f);
    EXPECT_EQ(hole.DefaultSize, 1.5f);
    EXPECT_EQ(hole.BoostSize, 1.5f) << "the boost size follows the default size";
    EXPECT_EQ(Panel().HoleRotationItSelf->GetValue(), 5.0f);
    // The scene gives the colour as 1, 1, 1, 0.5. The three sliders replace red, green and blue,
    // and 0.5 stays because there is no slider for alpha.
    EXPECT_EQ(Panel().FirstColor, hole::Color(0.1f, 0.2f, 0.3f, 0.5f)) << "alpha keeps its scene value";
    EXPECT_EQ(Panel().SecondColor, hole::Color(0.4f, 0.5f, 0.6f, 0.25f));
}

TEST_F(DebugPanelTest, EditReachesTheHoleInTheSameFrameAndOutlivesAReload) {
    ASSERT_TRUE(LoadPanelScene());
    // A marker: editing the speed alone brings this back to 0.1, which shows that one edit applies
    // the hole's other values too.
    Hole().TransitionOutTime = 0.7f;
    Input(Panel().DefaultSpeed).SetText("3");
    EXPECT_EQ(Hole().DefaultSpeed, 3.0f);
    EXPECT_EQ(Hole().TransitionOutTime, 0.1f);

    // The reload builds new fields from the old scene text, but the number stored under "Speed" is
    // found first and replaces "2.50".
    ASSERT_TRUE(Reload());
    EXPECT_EQ(Input(Panel().DefaultSpeed).text(), "3") << "the edited value, not the scene's 2.50";
    EXPECT_EQ(Hole().DefaultSpeed, 3.0f);
}

TEST_F(DebugPanelTest, FieldsWithTheSameTitleShareOneValue) {
    ASSERT_TRUE(LoadPanelScene());
    DebugField* twin = nullptr;
    // Inactive objects are included because the panel's contents start hidden. The twin is field
    // 790, which has the same title but the scene text "7".
    for (DebugField* field : engine->FindObjectsOfType<DebugField>(/*includeInactive=*/true)) {
        if (field != Panel().DefaultSpeed.get() && field->TitleText->text == "Speed") twin = field;
    }
    ASSERT_NE(twin, nullptr);
    // Field 700 stored 2.5 under "Speed" first, so the twin's own 7 is never used.
    EXPECT_EQ(twin->GetValue(), 2.5f) << "the first field asked fixed the value under the title";
    // The twin is not one of the panel's fields, yet its edit changes the shared number and still
    // makes the panel apply it to the hole.
    twin->ValueText->SetText("6");
    EXPECT_EQ(Panel().DefaultSpeed->GetValue(), 6.0f);
    EXPECT_EQ(Hole().DefaultSpeed, 6.0f);
}

TEST_F(DebugPanelTest, TextThatIsNotAFiniteNumberChangesNothing) {
    ASSERT_TRUE(LoadPanelScene());
    // "1e39" is a well-formed number but exceeds the largest float, about 3.4e38. "3abc" shows
    // that a valid beginning is not enough, and "3,5.5.1" has two decimal points.
    for (const char* text :
         {"abc", "3abc", "", "NaN", "Infinity", "-Infinity", "1e39", "--1", "0x10", "3,5.5.1"}) {
        SCOPED_TRACE(text);
        Hole().DefaultSpeed = 99.0f;  // anything applied would overwrite this
        Input(Panel().DefaultSpeed).SetText(text);
        EXPECT_EQ(Panel().DefaultSpeed->GetValue(), 2.5f);
        EXPECT_EQ(Hole().DefaultSpeed, 99.0f);
        // This valid edit is applied and sets the hole's speed to 2.5, which is why each round
        // writes 99 again before it tries its text.
        Input(Panel().DefaultSpeed).SetText("2.5");
    }
}

TEST_F(DebugPanelTest, NumbersAreReadWholeInTheInvariantCulture) {
    ASSERT_TRUE(LoadPanelScene());
    // The comma only groups digits, so "1,000.5" is 1000.5. Surrounding spaces, a leading sign, an
    // exponent and a missing leading zero are accepted.
    const std::vector<std::pair<const char*, float>> cases = {
        {"4", 4.0f},    {" 7 ", 7.0f},        {"-0.5", -0.5f}, {"+2", 2.0f},
        {"1e1", 10.0f}, {"1,000.5", 1000.5f}, {".5", 0.5f}};
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        Input(Panel().HoldSpeed).SetText(text);
        EXPECT_EQ(Panel().HoldSpeed->GetValue(), value);
        // The panel's HoldSpeed is the hole's BoostSpeed.
        EXPECT_EQ(Hole().BoostSpeed, value);
    }
}

TEST_F(DebugPanelTest, PresetWritesSevenFieldsAndTheBoostSizeFollowsTheDefaultSize) {
    ASSERT_TRUE(LoadPanelScene());
    // The search for buttons below skips inactive objects, so the panel has to be opened before
    // the preset can be found.
    Panel().gameObject().transform().Find("Switch")->gameObject().GetComponent<hole::Button>()->Click();
    StepFrames(1);  // the preset button, shown for the first time, takes its click handler
    hole::Button* preset = nullptr;
    // The scene has other buttons, such as the switch, so the preset is recognised by the
    // DebugConfigButton beside it.
    for (hole::Button* button : engine->FindObjectsOfType<hole::Button>()) {
        if (button->GetComponent<DebugConfigButton>()) preset = button;
    }
    ASSERT_NE(preset, nullptr) << "the panel is open";
    preset->Click();

    const DebugPanel& panel = Panel();
    EXPECT_EQ(panel.DefaultSpeed->GetValue(), 4.0f);
    EXPECT_EQ(panel.DefaultSize->GetValue(), 2.0f);
    EXPECT_EQ(panel.TransitionInTime->GetValue(), 0.75f);
    EXPECT_EQ(panel.HoldSpeed->GetValue(), 12.0f);
    EXPECT_EQ(panel.EnemySpeed->GetValue(), 1.5f);
    EXPECT_EQ(panel.EnemyTrainSpeed->GetValue(), 8.0f);
    EXPECT_EQ(panel.EnemyTrainFreq->GetValue(), 0.5f);
    EXPECT_EQ(Input(panel.EnemyTrainFreq).text(), "0.5");
    // The preset offers 11 for the train size, 42 for the rotation speed and black for both
    // colours; the values expected here are still those of the scene's fields and sliders.
    EXPECT_EQ(panel.EnemyTrainSize->GetValue(), 4.0f) << "the preset's train size is not applied";
    EXPECT_EQ(panel.HoleRotationItSelf->GetValue(), 5.0f) << "nor its rotation speed";
    EXPECT_EQ(panel.FirstColor, hole::Color(0.1f, 0.2f, 0.3f, 0.5f)) << "nor its colours";
    EXPECT_EQ(Hole().DefaultSize, 2.0f);
    // The preset has 3 for HoldSize and 2 for DefaultSize, and the boost size comes out as 2.
    EXPECT_EQ(Hole().BoostSize, 2.0f) << "the preset's HoldSize is not used";
    EXPECT_EQ(Hole().BoostSpeed, 12.0f);
}

TEST_F(DebugPanelTest, AnEditSetsEveryActiveObstaclesSpeedEvenOneThatKeepsItsOwnAtStart) {
    ASSERT_TRUE(LoadPanelScene());
    MovingItem* own = engine->CreateObject("Own")->AddComponent<MovingItem>();
    // The flag does not shield the item from an edit: its 7 becomes 2 like that of an item without
    // the flag.
    own->DontUpdateSpeed = true;
    own->Speed = 7.0f;
    MovingItem* hidden = engine->CreateObject("Hidden")->AddComponent<MovingItem>();
    hidden->Speed = 7.0f;
    hidden->gameObject().SetActive(false);
    Input(Panel().EnemySpeed).SetText("2");
    EXPECT_EQ(own->Speed, 2.0f);
    EXPECT_EQ(hidden->Speed, 7.0f) << "inactive obstacles are not visited";
}

TEST_F(DebugPanelTest, SlidersBoundToThePanelRecolourTheRing) {
    ASSERT_TRUE(LoadPanelScene());
    // Moving a slider from code triggers its bound method just as a user's drag would. Only green
    // changes, from 0.2 to 0.9; the other channels keep their sliders' values and alpha stays at
    // 0.5.
    Panel().FirstGSlider->SetValue(0.9f);
    Panel().SecondBSlider->SetValue(0.0f);
    EXPECT_EQ(Panel().FirstColor, hole::Color(0.1f, 0.9f, 0.3f, 0.5f));
    EXPECT_EQ(Panel().SecondColor, hole::Color(0.4f, 0.5f, 0.0f, 0.25f));
}

TEST_F(DebugPanelTest, PanelStartsHiddenBehindItsSwitchAndTheSwitchShowsIt) {
    ASSERT_TRUE(LoadPanelScene());
    // The scene text does not mark this object inactive, so it is hidden during start-up. The
    // switch is its sibling and not its child, and therefore stays usable while the panel is
    // hidden.
    hole::SceneObject& panelObject = Panel().gameObject().transform().Find("Panel")->gameObject();
    hole::Button& toggle =
        *Panel().gameObject().transform().Find("Switch")->gameObject().GetComponent<hole::Button>();
    EXPECT_FALSE(panelObject.activeSelf());
    toggle.Click();
    EXPECT_TRUE(panelObject.activeSelf());
    toggle.Click();
    EXPECT_FALSE(panelObject.activeSelf());
}

}  // namespace

namespace {

// A field on its own, without a panel above it.
class DebugFieldTest : public hole::test::EngineFixture {
protected:
    // The map is cleared so that the field "Alone" starts from the text its test gives it, not
    // from a number stored by an earlier test.
    DebugFieldTest() {
        hole_app::RegisterAllTypes();
        hole::RegisterUiTypes(hole::TypeRegistry::Instance());
        DebugField::values.clear();
    }
    // Base 1 gives the ids 1, 2 and 3. The field's object is the first one created; its title and
    // input are children.
    DebugField& Make(const std::string& text) {
        auto created = LoadJson(R"({"objects": [)" + Field(1, "Alone", text) + "]}");
        return *created[0]->GetComponent<DebugField>();
    }
};

// A bad edit keeps the previous number, but a new field has none to keep, so it falls back to 0
// and shows that in its input as well.
TEST_F(DebugFieldTest, AnInitialTextThatIsNoNumberReadsAsZeroWithAWarning) {
    DebugField& field = Make("fast");
    EXPECT_TRUE(LogHas("'fast' is not a number", hole::LogChannel::Warning));
    EXPECT_EQ(field.ValueText->text(), "0");
    EXPECT_EQ(field.GetValue(), 0.0f);
    field.SetValue(1.25f);
    EXPECT_EQ(field.GetValue(), 1.25f) << "saving needs no panel";
    EXPECT_EQ(DebugField::values.at("Alone"), 1.25f);
}

// SetValue saves at once, also when the shown text does not change (no change notification).
TEST_F(DebugFieldTest, SetValueSavesAtOnceEvenWhenTheTextStaysTheSame) {
    // The input already shows "2", so writing 2 again causes no change event. Replacing the stored
    // number with 5 makes it visible whether SetValue itself does the saving.
    DebugField& field = Make("2");
    DebugField::values["Alone"] = 5.0f;  // the stored value went elsewhere meanwhile
    field.SetValue(2.0f);
    EXPECT_EQ(field.ValueText->text(), "2");
    EXPECT_EQ(DebugField::values.at("Alone"), 2.0f);
}

}  // namespace

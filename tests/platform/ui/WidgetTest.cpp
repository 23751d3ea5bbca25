/*
 * Drives toggles, sliders, input fields, buttons and toggle groups, and checks what they report
 * and show. Changes arrive through setters, through injected input that the next StepFrames
 * processes, and through direct calls to the click handlers. Listeners added in code append to
 * vectors in the test, while bindings from scene JSON reach a Receiver that records its calls.
 * Comparing those lists exactly catches a missing, extra or misordered event. Receiver has to be
 * registered before a scene that names it is loaded, which the fixture's constructor does.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "UiFixture.h"

using namespace hole;

namespace {

// A target for bindings stored in scene files.
class Receiver : public Component {
public:
    // One entry per call in the order received, with the argument written out, so a test can check
    // both at once.
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Flag(bool on) { calls.push_back(on ? "Flag:true" : "Flag:false"); }
    void Amount(float v) { calls.push_back("Amount:" + std::to_string(v)); }
    void Name(std::string s) { calls.push_back("Name:" + s); }
    // Scene bindings find methods by these strings, so a method left out here cannot be named by a
    // binding even though it exists in the class.
    static void Reflect(TypeBuilder<Receiver>& t) {
        t.Method("Ping", &Receiver::Ping)
            .Method("Flag", &Receiver::Flag)
            .Method("Amount", &Receiver::Amount)
            .Method("Name", &Receiver::Name);
    }
};

class WidgetTest : public test::UiFixture {
protected:
    WidgetTest() { TypeRegistry::Instance().Register<Receiver>("Receiver"); }
};

TEST_F(WidgetTest, ValueChangedFiresExactlyWhenTheValueChanges) {
    auto* toggle = Widget("Toggle", {}, {100.0f, 100.0f})->AddComponent<Toggle>();
    auto* slider = Widget("Slider", {}, {400.0f, 50.0f})->AddComponent<Slider>();
    auto* field = Widget("Field", {}, {400.0f, 80.0f})->AddComponent<InputField>();
    std::vector<std::string> fired;
    toggle->onValueChanged.AddListener([&](bool v) { fired.push_back(v ? "on" : "off"); });
    slider->onValueChanged.AddListener([&](float v) { fired.push_back("slider " + std::to_string(v)); });
    field->onValueChanged.AddListener([&](std::string s) { fired.push_back("text " + s); });

    // The cases share the three widgets and run in table order, each starting from the values the
    // one before it left. Moving or removing a row changes what the later rows should expect:
    // "toggle on again" is silent only because "toggle on" ran first.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    // The slider rows rest on its range starting at 0 to 1: 7 is clamped to 1 and reported, then 9
    // is clamped to the same 1 and is no change. Lowering the maximum to 0.5 pulls the value from
    // 1 to 0.5, and that counts as a change too.
    const Case cases[] = {
        {"toggle to its own value", [&] { toggle->SetIsOn(false); }, {}},
        {"toggle on", [&] { toggle->SetIsOn(true); }, {"on"}},
        {"toggle on again", [&] { toggle->SetIsOn(true); }, {}},
        {"toggle without notify", [&] { toggle->SetIsOnWithoutNotify(false); }, {}},
        {"slider to its own value", [&] { slider->SetValue(0.0f); }, {}},
        {"slider moves", [&] { slider->SetValue(0.25f); }, {"slider 0.250000"}},
        {"slider past the top clamps", [&] { slider->SetValue(7.0f); }, {"slider 1.000000"}},
        {"slider past the top again", [&] { slider->SetValue(9.0f); }, {}},
        {"narrowing the range moves the value", [&] { slider->SetMaxValue(0.5f); }, {"slider 0.500000"}},
        {"field to its own text", [&] { field->SetText(""); }, {}},
        {"field text", [&] { field->SetText("ab"); }, {"text ab"}},
        {"field same text", [&] { field->SetText("ab"); }, {}},
    };
    for (const Case& c : cases) {
        // Empties the shared list so that the comparison sees the events of this case alone.
        fired.clear();
        c.act();
        EXPECT_EQ(fired, c.expected) << c.what;
    }
}

TEST_F(WidgetTest, UserEditsRaiseValueChangedOncePerChange) {
    SceneObject* fieldObject = Widget("Field", {}, {400.0f, 80.0f});
    auto* field = fieldObject->AddComponent<InputField>();
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](std::string s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });

    // A press and release at the centre of the field make a click, which gives it the focus that
    // typing needs.
    Input::InjectPointerDown(ScreenAt({}));
    Input::InjectPointerUp(ScreenAt({}));
    StepFrames(1);
    ASSERT_TRUE(field->isFocused());
    // Both characters arrive in one injection and make one change. The é takes two bytes in UTF-8,
    // so the Backspace that follows must remove the whole character and leave "h", not half of it.
    Input::InjectText("hé");
    StepFrames(1);
    Input::InjectKeyPress(KeyCode::Backspace);
    StepFrames(1);
    // Return ends the edit: onEndEdit reports the final text once, the focus goes, and
    // onValueChanged stays silent because the text is the same.
    Input::InjectKeyPress(KeyCode::Return);
    StepFrames(2);
    EXPECT_EQ(changes, (std::vector<std::string>{"hé", "h"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"h"}));
    EXPECT_FALSE(field->isFocused());
    // Typing while not focused changes nothing.
    Input::InjectText("x");
    StepFrames(1);
    EXPECT_EQ(field->text(), "h");
}

TEST_F(WidgetTest, SliderFollowsThePointerAcrossItsRect) {
    SceneObject* sliderObject = Widget("Slider", {}, {400.0f, 50.0f});
    auto* slider = sliderObject->AddComponent<Slider>();
    // Done before the listener is added, so the list starts with the pointer's own changes.
    slider->SetMaxValue(10.0f);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The rect spans -200 to 200 in canvas units, so -100 is (-100 + 200) / 400 = 0.25 of the way,
    // or 2.5 in a range of 0 to 10.
    Input::InjectPointerDown(ScreenAt({-100.0f, 0.0f}));  // a quarter across
    StepFrames(1);
    // The drag continues although the pointer has left the rect. The position would be 700 / 400 =
    // 1.75 of the way and is held at the end, giving 10.
    Input::InjectPointerMove(ScreenAt({500.0f, 0.0f}));  // beyond the right end
    StepFrames(1);
    Input::InjectPointerUp(ScreenAt({500.0f, 0.0f}));
    StepFrames(1);
    // Two entries for three events: the release happens at the value already set and must not
    // report it again.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 10.0f}));
}

TEST_F(WidgetTest, SceneBindingsAndCodeListenersBothRun) {
    // A binding's target may be an object id, which then needs "component" to pick the receiver,
    // or a component id such as 11, which needs none. Ids 10 and 11 therefore lead to the same
    // Receiver. Both are declared after the bindings that use them, so references must be resolved
    // once the whole text has been read.
    const auto created = LoadJson(R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": 2, "name": "Play", "components": [
          {"type": "UIRect", "sizeDelta": [300, 100]}, {"type": "Image"},
          {"type": "Button", "id": 3, "onClick": [
             {"target": 10, "component": "Receiver", "method": "Ping"},
             {"target": 11, "method": "Name", "argument": "fixed"}]}]},
        {"id": 4, "name": "Sound", "components": [
          {"type": "UIRect", "anchoredPosition": [0, 300]}, {"type": "Image"},
          {"type": "Toggle", "id": 5, "isOn": true, "onValueChanged": [
             {"target": 10, "component": "Receiver", "method": "Flag"}]}]},
        {"id": 6, "name": "Name", "components": [
          {"type": "UIRect"},
          {"type": "InputField", "id": 7, "text": "first", "onValueChanged": [
             {"target": 10, "component": "Receiver", "method": "Name"}]}]}]},
      {"id": 10, "name": "Game", "components": [{"type": "Receiver", "id": 11}]}]})");
    StepFrames(1);
    // The created objects are indexed in file order, parents before children: Canvas is 0, Play 1,
    // Sound 2, Name 3 and Game last. Adding an object to the JSON shifts these indices.
    auto* receiver = created.back()->GetComponent<Receiver>();
    auto* button = created[1]->GetComponent<Button>();
    auto* toggle = created[2]->GetComponent<Toggle>();
    auto* field = created[3]->GetComponent<InputField>();
    ASSERT_TRUE(receiver && button && toggle && field);
    // The values a file gives fire nothing.
    EXPECT_TRUE(receiver->calls.empty());
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(field->text(), "first");

    std::vector<std::string> order;
    button->onClick.AddListener([&] { order.push_back("code"); });
    // Play is centred on the canvas, so a click at the centre of the screen lands on it.
    Input::InjectPointerDown(ScreenAt({}));
    Input::InjectPointerUp(ScreenAt({}));
    StepFrames(1);
    // Bindings run in the order the file lists them. A click carries no value, so Name receives
    // the "argument" written in the file.
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Ping", "Name:fixed"}));
    EXPECT_EQ(order, (std::vector<std::string>{"code"}));

    receiver->calls.clear();
    // These bindings have no "argument", so the new value of the widget is passed on to the
    // method.
    toggle->SetIsOn(false);
    field->SetText("second");
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Flag:false", "Name:second"}));

    // A destroyed target is skipped.
    engine->DestroyImmediate(created.back());
    // Both bindings of the button pointed at the destroyed object, one by object and one by
    // component id. The click must pass over them and still reach the listener added in code.
    button->Click();
    EXPECT_EQ(order, (std::vector<std::string>{"code", "code"}));
}

TEST_F(WidgetTest, BrokenBindingsFailTheLoadNamingTheField) {
    struct Case {
        const char* binding;
        const char* problem;
    };
    // Each row breaks one thing: a method that was not registered, an id that is not in the scene,
    // a component the target object lacks, and an object id given without saying which component
    // is meant.
    const Case cases[] = {
        {R"({"target": 10, "component": "Receiver", "method": "Nope"})", "no registered method 'Nope'"},
        {R"({"target": 99, "component": "Receiver", "method": "Ping"})", "no object or component with id 99"},
        {R"({"target": 10, "component": "Toggle", "method": "Ping"})", "has no Toggle"},
        {R"({"target": 10, "method": "Ping"})", "needs a \"component\""},
    };
    for (const Case& c : cases) {
        // The text is glued together from raw strings so that the binding under test is the one
        // part that differs between cases.
        const std::string text = std::string(R"({"objects": [
          {"id": 2, "name": "Play", "components": [{"type": "Button", "onClick": [)") +
                                 c.binding + R"(]}]},
          {"id": 10, "name": "Game", "components": [{"type": "Receiver"}]}]})";
        // Stays empty if the load does not throw, and then the searches below fail, so a binding
        // accepted by mistake is caught as well.
        std::string error;
        try {
            LoadJson(text, "scenes/menu.json");
        } catch (const LoadError& e) {
            error = e.what();
        }
        // The message has to name the file, the field and the problem, so that someone editing a
        // scene can find the faulty binding.
        EXPECT_NE(error.find("scenes/menu.json"), std::string::npos) << error;
        EXPECT_NE(error.find("onClick"), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

TEST_F(WidgetTest, ToggleShowsItsCheckMarkOnlyWhileOn) {
    SceneObject* toggleObject = Widget("Toggle", {}, {100.0f, 100.0f});
    SceneObject* mark = Widget("Mark", {}, {60.0f, 60.0f}, &toggleObject->transform());
    auto* toggle = toggleObject->AddComponent<Toggle>();
    // The check mark is whatever graphic is assigned here. The toggle shows and hides it by
    // enabling that component, so its object stays in place.
    toggle->graphic = Ref<Graphic>(mark->GetComponent<Image>());
    toggle->SetIsOn(true);
    EXPECT_TRUE(mark->GetComponent<Image>()->enabled());
    toggle->SetIsOn(false);
    EXPECT_FALSE(mark->GetComponent<Image>()->enabled());
}

TEST_F(WidgetTest, AToggleGroupKeepsAtMostOneOnAndTellsTheOnesItTurnsOff) {
    SceneObject* groupObject = Widget("Tools", {}, {400.0f, 400.0f});
    auto* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<std::string> fired;
    std::vector<Toggle*> toggles;
    for (const char* name : {"A", "B", "C"}) {
        // The toggles are not handed to the group; being below its object in the hierarchy is what
        // makes them members.
        auto* toggle = Widget(name, {}, {50.0f, 50.0f}, &groupObject->transform())->AddComponent<Toggle>();
        // The name is captured by value because the loop variable changes with each pass, while
        // the list is shared by reference.
        toggle->onValueChanged.AddListener(
            [&fired, name](bool v) { fired.push_back(name + std::string(v ? "+" : "-")); });
        toggles.push_back(toggle);
    }
    // A toggle below a group of its own belongs to that one, not to the outer group.
    SceneObject* inner = Widget("Inner", {}, {50.0f, 50.0f}, &groupObject->transform());
    inner->AddComponent<ToggleGroup>();
    auto* nested = Widget("D", {}, {50.0f, 50.0f}, &inner->transform())->AddComponent<Toggle>();
    // Switched on before the others, so that a group reaching too far down would turn it off in
    // the steps below.
    nested->SetIsOn(true);
    // Outside any group: never touched.
    auto* loose = Widget("Loose", {}, {50.0f, 50.0f})->AddComponent<Toggle>();
    loose->SetIsOn(true);

    toggles[0]->SetIsOn(true);
    toggles[1]->SetIsOn(true);  // A goes off, told before B's own change
    // The toggle being replaced reports first, so a listener that hears "B+" already finds A off
    // and never sees two on.
    EXPECT_EQ(fired, (std::vector<std::string>{"A+", "A-", "B+"}));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(nested->isOn());
    EXPECT_TRUE(loose->isOn());

    fired.clear();
    // Going quietly must still keep the group's rule; the change of B is made but not announced.
    toggles[2]->SetIsOnWithoutNotify(true);  // quietly: B goes off quietly too
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(toggles[1]->isOn());

    PointerEventData click;
    // Calls the handler directly with a default event, so neither pointer position nor frames
    // matter here.
    toggles[2]->OnPointerClick(click);  // switching off is allowed by default
    EXPECT_FALSE(toggles[2]->isOn());
    group->allowSwitchOff = false;
    // The click above switched C off, so it has to be on again before the refusal can be tested.
    toggles[2]->SetIsOn(true);
    toggles[2]->OnPointerClick(click);
    // With switching off disallowed, a click on the toggle that is on leaves it on, so the group
    // does not end up empty.
    EXPECT_TRUE(toggles[2]->isOn());
}

}  // namespace

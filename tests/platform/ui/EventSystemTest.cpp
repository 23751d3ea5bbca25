/*
 * Taps and moves the pointer over widgets laid out on a canvas and checks which object gets the
 * events. Input is injected first and then delivered by stepping frames, while raycasts are asked
 * directly, without a frame in between. A recorder component counts the downs, ups and clicks that
 * reach its object, so a test can tell a blocked press from a press that arrived without becoming
 * a click. Positions are given in canvas units around the centre and turned into screen points by
 * ScreenAt.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "UiFixture.h"

using namespace hole;

namespace {

// Counts the pointer events its object receives.
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {
public:
    int downs = 0, ups = 0, clicks = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnPointerUp(PointerEventData&) override { ++ups; }
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

class EventSystemTest : public test::UiFixture {
protected:
    // Queues press and release together, so a single frame has to handle both and deliver down, up
    // and click.
    void Tap(Vector2 screen) {
        Input::InjectPointerDown(screen);
        Input::InjectPointerUp(screen);
        StepFrames(1);
    }
};

TEST_F(EventSystemTest, ButtonCoveredByToggleGetsNoPointerDown) {
    SceneObject* buttonObject = Widget("Button", {0.0f, 0.0f}, {300.0f, 120.0f});
    auto* button = buttonObject->AddComponent<Button>();
    auto* recorder = buttonObject->AddComponent<PointerRecorder>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Same place and size as the button, so sibling order alone decides which of the two is hit.
    SceneObject* toggleObject = Widget("Toggle", {0.0f, 0.0f}, {300.0f, 120.0f});  // later sibling: on top
    auto* toggle = toggleObject->AddComponent<Toggle>();

    Tap(ScreenAt({0.0f, 0.0f}));
    EXPECT_EQ(recorder->downs, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(toggle->isOn());

    // Once the toggle stops taking pointer events the button is reached.
    toggleObject->GetComponent<Image>()->raycastTarget = false;
    Tap(ScreenAt({0.0f, 0.0f}));
    EXPECT_EQ(recorder->downs, 1);
    EXPECT_EQ(recorder->clicks, 1);
    EXPECT_EQ(clicks, 1);
    // Still on: the second tap went through to the button. Had the toggle taken it too, it would
    // have flipped back to off.
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(EventSystemTest, PointerUpGoesToTheWidgetThatTookTheDown) {
    SceneObject* a = Widget("A", {-200.0f, 0.0f}, {200.0f, 200.0f});
    SceneObject* b = Widget("B", {200.0f, 0.0f}, {200.0f, 200.0f});
    auto* ra = a->AddComponent<PointerRecorder>();
    auto* rb = b->AddComponent<PointerRecorder>();

    Input::InjectPointerDown(ScreenAt({-200.0f, 0.0f}));
    // The press gets its own frame, so A has taken the down before the pointer moves over B.
    StepFrames(1);
    Input::InjectPointerMove(ScreenAt({200.0f, 0.0f}));
    Input::InjectPointerUp(ScreenAt({200.0f, 0.0f}));
    StepFrames(1);

    // A gets the up although the pointer is over B by then: the release follows the press, not the
    // position.
    EXPECT_EQ(ra->downs, 1);
    EXPECT_EQ(ra->ups, 1);
    EXPECT_EQ(rb->downs, 0);
    EXPECT_EQ(rb->ups, 0);
    // Released elsewhere: no click on either.
    EXPECT_EQ(ra->clicks, 0);
    EXPECT_EQ(rb->clicks, 0);
}

TEST_F(EventSystemTest, PressOnALabelGoesToTheButtonAbove) {
    SceneObject* buttonObject = Widget("Button", {0.0f, 0.0f}, {300.0f, 120.0f});
    auto* recorder = buttonObject->AddComponent<PointerRecorder>();
    // A child of the button, drawn over its middle, with no pointer handler of its own. The tap
    // hits the label first and passes up the parents to the recorder.
    SceneObject* label = Widget("Label", {0.0f, 0.0f}, {100.0f, 50.0f}, &buttonObject->transform());
    Tap(ScreenAt({0.0f, 0.0f}));
    EXPECT_EQ(recorder->downs, 1);
    EXPECT_EQ(recorder->clicks, 1);
    // The raycast reports the object that was hit, here the label, and not the parent that handles
    // the event.
    EXPECT_EQ(EventSystem::RaycastTop(ScreenAt({0.0f, 0.0f})), label);
}

TEST_F(EventSystemTest, HitsFollowTheObjectsScaleAndRotation) {
    SceneObject* bar = Widget("Bar", {0.0f, 0.0f}, {400.0f, 100.0f});
    // A fixed screen point, worked out once. The bar reaches 200 units to each side of its centre,
    // so 180 lies inside until the transform changes.
    const Vector2 nearRightEnd = ScreenAt({180.0f, 0.0f});
    EXPECT_EQ(EventSystem::RaycastTop(nearRightEnd), bar);
    bar->transform().SetLocalScale({0.5f, 1.0f, 1.0f});  // shrinks about its pivot (the centre)
    // At half scale the bar reaches 100 units to the right: 180 now misses and 90 still hits.
    EXPECT_EQ(EventSystem::RaycastTop(nearRightEnd), nullptr);
    EXPECT_EQ(EventSystem::RaycastTop(ScreenAt({90.0f, 0.0f})), bar);
    // The scale goes back to one first, so the next checks see the rotation alone.
    bar->transform().SetLocalScale(Vector3::One());
    bar->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});  // now 100 wide, 400 tall
    // Turned by 90 degrees the bar reaches 50 units sideways and 200 up, so the point at 180 to
    // the right misses and the one 180 up hits.
    EXPECT_EQ(EventSystem::RaycastTop(nearRightEnd), nullptr);
    EXPECT_EQ(EventSystem::RaycastTop(ScreenAt({0.0f, 180.0f})), bar);
}

TEST_F(EventSystemTest, TellsWhetherThePointerIsOverUi) {
    SceneObject* panel = Widget("Panel", {0.0f, 0.0f}, {200.0f, 200.0f});
    struct Case {
        Vector2 at;
        bool raycastTarget;
        bool over;
    };
    // The panel reaches 100 units from its centre: the first two points are on it and differ in
    // raycastTarget alone, the third is outside.
    const Case cases[] = {
        {{0.0f, 0.0f}, true, true},
        {{0.0f, 0.0f}, false, false},
        {{300.0f, 300.0f}, true, false},
    };
    for (const Case& c : cases) {
        panel->GetComponent<Image>()->raycastTarget = c.raycastTarget;
        Input::InjectMouseMove(ScreenAt(c.at));
        StepFrames(1);
        EXPECT_EQ(EventSystem::IsPointerOverGameObject(), c.over) << c.at.x << "," << c.at.y;
    }
    // The first touch counts as the pointer.
    panel->GetComponent<Image>()->raycastTarget = true;
    // The last case left the mouse at 300, 300, off the panel, so a true result here has to come
    // from the touch.
    Input::InjectPointerDown(ScreenAt({0.0f, 0.0f}));
    StepFrames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
}

TEST_F(EventSystemTest, InactiveAndDisabledWidgetsTakeNothing) {
    SceneObject* buttonObject = Widget("Button", {0.0f, 0.0f}, {300.0f, 120.0f});
    auto* button = buttonObject->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->interactable = false;
    Tap(ScreenAt({0.0f, 0.0f}));
    EXPECT_EQ(clicks, 0);
    // Interactable again before the object is switched off, so the next tap can fail for one
    // reason only.
    button->interactable = true;
    buttonObject->SetActive(false);
    Tap(ScreenAt({0.0f, 0.0f}));
    EXPECT_EQ(clicks, 0);
    buttonObject->SetActive(true);
    Tap(ScreenAt({0.0f, 0.0f}));
    // The same tap now clicks, which shows that the earlier zeros came from the disabled states
    // and not from a tap that missed.
    EXPECT_EQ(clicks, 1);
}

}  // namespace

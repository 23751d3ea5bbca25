/*
 * Exercises the editor camera's pan, orbit, reset and zoom components through their widgets and
 * reads back the transforms and the field of view. The camera starts 10 up and 10 back from a rig:
 * a pan drag moves the rig, an orbit button swings the camera about it, and the zoom slider widens
 * the field of view. The reset components remember the pose they find when they start, so the
 * order of posing the camera, loading the widgets and running frames matters. Orbiting goes by
 * frames held, which is why the helpers count frames exactly.
 */
#include <gtest/gtest.h>

#include "editor/CameraMovement.h"
#include "editor/CameraRotation.h"
#include "editor/CameraZoom.h"
#include "editor/EditorToolsFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace {

using editortest::Vector2;
using editortest::Vector3;
using hole::Quaternion;

// The camera looks at the rig from 10 up and 10 back; the view's widgets sit on a canvas at scale
// 0.5 (540×960 screen, 1080×1920 reference). The second reset pair waits in a panel that starts
// hidden.
class EditorCameraTest : public editortest::EditorToolsFixture {
protected:
    // The camera is posed before the widgets load, because the reset buttons remember the view
    // they start with; a later test expects ResetPosition to lead back to (0, 10, -10). With equal
    // height and distance, the 45 degree pitch aims the camera straight at the origin.
    EditorCameraTest() {
        Named("Main Camera").transform().SetLocalPosition({0, 10, -10});
        Named("Main Camera").transform().SetLocalEulerAngles({45, 0, 0});
        Load(R"({"objects": [
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}], "children": [
            {"name": "Pan", "components": [{"type": "UIRect", "anchoredPosition": [-400, 800], "sizeDelta": [120, 120]},
              {"type": "Image"}, {"type": "Toggle"}, {"type": "CameraMovement"}]},
            {"name": "ResetPosition", "components": [{"type": "UIRect", "anchoredPosition": [-200, 800], "sizeDelta": [120, 120]},
              {"type": "Image"}, {"type": "Button"}, {"type": "CameraMovement", "IsReset": true}]},
            {"name": "OrbitLeft", "components": [{"type": "UIRect", "anchoredPosition": [0, 800], "sizeDelta": [120, 120]},
              {"type": "Image"}, {"type": "Button"}, {"type": "CameraRotation", "sides": 1}]},
            {"name": "ResetRotation", "components": [{"type": "UIRect", "anchoredPosition": [200, 800], "sizeDelta": [120, 120]},
              {"type": "Image"}, {"type": "Button"}, {"type": "CameraRotation", "Reset": true}]},
            {"name": "Zoom", "components": [{"type": "UIRect", "anchoredPosition": [0, -800], "sizeDelta": [600, 60]},
              {"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 30, "value": 5}, {"type": "CameraZoom"}]},
            {"id": 5, "name": "HiddenPanel", "active": false, "children": [
              {"name": "LateResetPosition", "components": [{"type": "Button"}, {"type": "CameraMovement", "IsReset": true}]},
              {"name": "LateResetRotation", "components": [{"type": "Button"}, {"type": "CameraRotation", "Reset": true}]}]}]}]})");
        StepFrames(1);
    }
    hole::Transform& rig() const { return Named("CameraRig").transform(); }
    hole::Transform& view() const { return MainCamera().transform(); }
    hole::Button& ButtonOf(const std::string& name) const {
        return *Named(name).GetComponent<hole::Button>();
    }
    // Turns a widget's anchoredPosition into a screen point: halved by the canvas scale and
    // counted from the screen centre (270, 480). The zoom slider at (0, -800) comes out at (270,
    // 80), near the bottom edge.
    static Vector2 ScreenAt(Vector2 fromCentre) { return Vector2{270.0f, 480.0f} + fromCentre * 0.5f; }

    // A press on the widget, `frames` - 1 more frames held, then the release over it.
    void HoldWidget(Vector2 fromCentre, int frames) {
        // The press accounts for the first held frame, so with `frames` at 1 nothing is stepped in
        // between and the release follows at once.
        PressAt(ScreenAt(fromCentre));
        StepFrames(frames - 1);
        ReleaseAt(ScreenAt(fromCentre));
    }
    // How far the camera has swung about the rig's vertical axis, in degrees.
    float YawAboutRig(Vector3 startOffset) const {
        // Both offsets are flattened to y 0, so height and pitch play no part. The angle has no
        // sign: it tells how far the camera swung, not which way, and would fold back past 180
        // degrees. The longest hold measured with it gives 26.
        Vector3 now = view().position() - rig().position();
        now.y = 0;
        startOffset.y = 0;
        return Vector3::Angle(startOffset, now);
    }
};

TEST_F(EditorCameraTest, APanDragMovesTheRigOneUnitPerPixelAcrossTheGround) {
    Named("Pan").GetComponent<hole::Toggle>()->SetIsOn(true);
    const Vector2 start{270, 400};
    // The pointer first hovers 5 pixels off with no button down. The expected 30 and -10 count
    // from the press, so this approach must not move the rig.
    hole::Input::InjectMouseMove(start + Vector2{5, 5});
    StepFrames(1);
    PressAt(start);
    hole::Input::InjectMouseMove(start + Vector2{20, -4});
    StepFrames(1);
    // Positions are absolute, while the pan must add only the change since the last frame: 20 and
    // then 10 make 30. Adding the full offset each time would give 50.
    hole::Input::InjectMouseMove(start + Vector2{30, -10});  // 30 px right, 10 px down in all
    StepFrames(1);
    ReleaseAt(start + Vector2{30, -10});

    const Vector3 moved = rig().position();
    EXPECT_NEAR(moved.x, 30.0f, 1e-4f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
    EXPECT_NEAR(moved.z, -10.0f, 1e-4f);
    EXPECT_NEAR(view().localPosition().y, 10.0f, 1e-4f) << "the rig moves, not the camera";
}

TEST_F(EditorCameraTest, ADragThatStartsOnAWidgetDoesNotPan) {
    Named("Pan").GetComponent<hole::Toggle>()->SetIsOn(true);
    const Vector2 onZoom = ScreenAt({0, -800});
    PressAt(onZoom);
    hole::Input::InjectMouseMove(onZoom + Vector2{30, -10});
    StepFrames(1);
    ReleaseAt(onZoom + Vector2{30, -10});
    EXPECT_EQ(rig().position(), Vector3::Zero());
    // The press at the slider's middle gives 15 of 30, and 30 pixels on a slider 300 pixels wide
    // add 3 more. That makes about 78 degrees, well above 60.
    EXPECT_GT(MainCamera().fieldOfView, 60.0f) << "the slider took the drag";

    PressAt({270, 400});  // the next drag on the level pans again
    hole::Input::InjectMouseMove({300, 390});
    StepFrames(1);
    ReleaseAt({300, 390});
    // Exactly this drag's 30 pixels: the refused drag neither blocks the next one nor leaves a
    // remainder that is added to it.
    EXPECT_NEAR(rig().position().x, 30.0f, 1e-4f);
}

TEST_F(EditorCameraTest, WithThePanToggleOffADragLeavesTheRig) {
    // The second pass turns the toggle on and off again, which catches a pan that starts with the
    // toggle but does not stop with it.
    for (bool on : {false, true}) {
        Named("Pan").GetComponent<hole::Toggle>()->SetIsOn(on);
        Named("Pan").GetComponent<hole::Toggle>()->SetIsOn(false);
        PressAt({270, 400});
        hole::Input::InjectMouseMove({300, 390});
        StepFrames(1);
        ReleaseAt({300, 390});
        EXPECT_EQ(rig().position(), Vector3::Zero()) << (on ? "switched on and off again" : "never on");
    }
}

TEST_F(EditorCameraTest, AnOrbitButtonHeldForNFramesTurnsNPlusOneDegreesAboutTheRig) {
    for (int frames : {1, 10, 25}) {
        // The pose is put back for each count. Otherwise the swings would add up, and the 10 frame
        // case would start 2 degrees round instead of at 0.
        view().SetLocalPosition({0, 10, -10});
        view().SetLocalEulerAngles({45, 0, 0});
        const Quaternion before = view().rotation();
        HoldWidget({0, 800}, frames);
        EXPECT_NEAR(YawAboutRig({0, 0, -10}), frames + 1.0f, 1e-2f) << frames << " frames held";
        EXPECT_NEAR(Quaternion::Angle(before, view().rotation()), frames + 1.0f, 1e-2f)
            << "the view turns by the same rotation";
        // The orbit keeps the distance to the rig: the square root of 10² + 10².
        EXPECT_NEAR(Vector3::Distance(view().position(), rig().position()), std::sqrt(200.0f), 1e-3f);
        // Five idle frames would add to the angle if the button still counted as held.
        StepFrames(5);
        EXPECT_NEAR(YawAboutRig({0, 0, -10}), frames + 1.0f, 1e-2f) << "released, it stays";
    }
}

TEST_F(EditorCameraTest, OrbitAxesFollowTheButtonsSide) {
    struct Case {
        CameraRotation::Side side;
        Vector3 axis;
    };
    const Case cases[] = {{CameraRotation::Side::Top, {-1, 0, 0}},
                          {CameraRotation::Side::Left, {0, 1, 0}},
                          {CameraRotation::Side::Right, {0, -1, 0}},
                          {CameraRotation::Side::Bottom, {1, 0, 0}}};
    // One button's component serves all four sides. UpdateSlider is called directly, so each case
    // is a single step of one degree with no frame counting.
    CameraRotation& orbit = *Named("OrbitLeft").GetComponent<CameraRotation>();
    for (const Case& c : cases) {
        EXPECT_EQ(CameraRotation::AxisOf(c.side), c.axis);
        view().SetLocalPosition({0, 10, -10});
        view().SetLocalEulerAngles({45, 0, 0});
        orbit.sides = c.side;
        orbit.UpdateSlider();
        // The rig stands at the origin, so turning the start position gives the expected one. One
        // degree moves the camera by about 0.17 to 0.25 units, so a step about a wrong axis or the
        // wrong way misses the 1e-4 tolerance by far.
        const Vector3 expected = Quaternion::AngleAxis(1.0f, c.axis) * Vector3{0, 10, -10};
        EXPECT_LT(Vector3::Distance(view().position(), expected), 1e-4f) << static_cast<int>(c.side);
    }
}

TEST_F(EditorCameraTest, TheRotationResetRestoresTheStartingRotationAndKeepsThePosition) {
    const Quaternion start = view().rotation();
    HoldWidget({0, 800}, 20);
    const Vector3 orbited = view().position();
    ButtonOf("ResetRotation").Click();
    EXPECT_LT(Quaternion::Angle(start, view().rotation()), 1e-2f);
    // Compared exactly and before the position reset is clicked, while the camera is still 21
    // degrees round from its start.
    EXPECT_EQ(view().position(), orbited) << "the position reset is a separate button";

    ButtonOf("ResetPosition").Click();
    EXPECT_LT(Vector3::Distance(view().position(), {0, 10, -10}), 1e-4f);
    EXPECT_EQ(rig().position(), Vector3::Zero());
}

TEST_F(EditorCameraTest, ResetButtonsInAHiddenPanelTakeTheViewAsItIsWhenFirstShown) {
    // Orbits 31 degrees before the panel is first shown. Buttons that had remembered the view at
    // load time would lead back to the unturned pose and fail the checks below.
    HoldWidget({0, 800}, 30);
    const Quaternion whenShown = view().rotation();
    const Vector3 shownAt = view().position();
    Named("HiddenPanel").SetActive(true);
    StepFrames(1);
    EXPECT_EQ(Named("LateResetRotation").GetComponent<CameraRotation>()->rotation, whenShown.EulerAngles());
    EXPECT_EQ(Named("LateResetPosition").GetComponent<CameraMovement>()->basePosition(), shownAt);

    // Turns a further 16 degrees, so that both resets have something to undo.
    HoldWidget({0, 800}, 15);
    ButtonOf("LateResetRotation").Click();
    ButtonOf("LateResetPosition").Click();
    EXPECT_LT(Quaternion::Angle(whenShown, view().rotation()), 1e-2f);
    EXPECT_LT(Vector3::Distance(view().position(), shownAt), 1e-4f);
}

TEST_F(EditorCameraTest, TheZoomSliderSetsTheFieldOfViewFromSixtyDegrees) {
    hole::Slider& zoom = *Named("Zoom").GetComponent<hole::Slider>();
    // The field of view is 60 plus the slider's value, so its range of 0 to 30 gives 60 to 90
    // degrees.
    const std::pair<float, float> cases[] = {{0, 60}, {15, 75}, {30, 90}, {7.5f, 67.5f}};
    for (auto [value, fov] : cases) {
        zoom.SetValue(value);
        EXPECT_FLOAT_EQ(MainCamera().fieldOfView, fov) << value;
    }
    // The slider runs from -300 to 300 in canvas units, so -150 is a quarter along: 7.5 of 30. One
    // screen pixel is worth 0.1 degrees, which the tolerance of 0.2 allows for.
    PressAt(ScreenAt({-150, -800}));  // a quarter of the way along the slider
    ReleaseAt(ScreenAt({-150, -800}));
    EXPECT_NEAR(MainCamera().fieldOfView, 60.0f + 7.5f, 0.2f) << "the designer's own drag zooms too";
}

}  // namespace

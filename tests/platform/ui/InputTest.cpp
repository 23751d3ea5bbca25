/*
 * Injects touches, mouse buttons and keys and reads them back through the polling calls after
 * stepping frames. Injected input is queued and shows up with the next frame, and down and up
 * flags last for one frame, so the number of frames stepped between checks matters.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace hole;

namespace {

using InputTest = test::UiFixture;

TEST_F(InputTest, FirstTouchIsThePrimaryButton) {
    Input::InjectPointerDown({10.0f, 20.0f});
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), (Vector3{10.0f, 20.0f, 0.0f}));

    // A second finger is a touch but not the primary button.
    Input::InjectPointerDown({300.0f, 300.0f}, 1);
    // Moves the first finger, since no finger index is given: from x 10 to 15, hence the delta of
    // 5 below.
    Input::InjectPointerMove({15.0f, 20.0f});
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5.0f, 0.0f}));
    EXPECT_EQ(Input::mousePosition().x, 15.0f);

    Input::InjectPointerUp({15.0f, 20.0f});
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A lifted finger stays in the touch list for the frame in which it ends and is gone one frame
    // later, when the count drops to 1.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 1);
    // The finger still down does not become the primary button.
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, DownAndUpInOneFrameAreBothSeen) {
    Input::InjectMouseDown({5.0f, 5.0f});
    Input::InjectMouseUp({5.0f, 5.0f});
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Both edges are reported for the frame, but the button does not count as held at its end.
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Mouse input does not add a touch.
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeyPressLastsOneFrameAndInjectedInputWaitsForTheFrame) {
    Input::InjectKeyPress(KeyCode::F2);
    EXPECT_FALSE(Input::GetKey(KeyCode::F2));
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F2));
    EXPECT_TRUE(Input::GetKey(KeyCode::F2));
    // No release is injected: the key goes up by itself in the following frame.
    StepFrames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::F2));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F2));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    // No touch exists here, so index 5 is out of range; the call still returns a touch, with
    // finger id 0.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
}

}  // namespace

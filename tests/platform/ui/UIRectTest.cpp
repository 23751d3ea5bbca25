/*
 * Checks where UIRect puts a widget's corners on the screen. A table of layouts is laid straight
 * under the canvas and compared with pixel values worked out by hand, then a child is measured
 * under a parent that is turned and scaled. Both tests build widgets with the fixture's Widget
 * helper, change fields or the transform afterwards, and read the result from GetScreenCorners
 * without stepping a frame.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace hole;

namespace {

using UIRectTest = test::UiFixture;

// On a 540×960 screen the 1080×1920 canvas scales by 0.5.
TEST_F(UIRectTest, PlacesByAnchorsPivotAndOffsetsScaledToTheScreen) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Vector2 lowerLeft, upperRight;  // screen pixels
    };
    // Worked for the corner row: the anchor is at (1080, 1920), the offset moves the pivot to
    // (1060, 1880), and the size puts the lower left at (860, 1780), which halves to (430, 890).
    // With stretched anchors the size is added to the anchor span, so -100 gives 1080 - 100 = 980
    // units of width.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455}, {320, 505}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -40},
         {200, 100},
         {430, 890},
         {530, 940}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {25, 50}, {515, 910}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 120}, {0, 15}, {540, 75}},
    };
    for (const Case& c : cases) {
        SceneObject* object = Widget(c.what, c.position, c.size);
        auto* rect = object->GetComponent<UIRect>();
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        Vector2 corners[4];
        rect->GetScreenCorners(corners);
        // Index 0 is the lower left corner and index 2 the upper right, so these two fix the whole
        // upright rectangle.
        EXPECT_NEAR(corners[0].x, c.lowerLeft.x, 1e-3f) << c.what;
        EXPECT_NEAR(corners[0].y, c.lowerLeft.y, 1e-3f) << c.what;
        EXPECT_NEAR(corners[2].x, c.upperRight.x, 1e-3f) << c.what;
        EXPECT_NEAR(corners[2].y, c.upperRight.y, 1e-3f) << c.what;
    }
}

TEST_F(UIRectTest, ChildrenFollowTheirParentsScaleAndTurn) {
    SceneObject* parent = Widget("Spinner", {0, 0}, {400, 400});
    SceneObject* child = Widget("Tip", {100, 0}, {20, 20}, &parent->transform());
    parent->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    parent->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    Vector2 corners[4];
    child->GetComponent<UIRect>()->GetScreenCorners(corners);
    // The midpoint of two opposite corners is the centre however the rectangle is turned, so the
    // check does not depend on which corner ends up where.
    const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    // 100 units right of the centre, turned a quarter anticlockwise and doubled: 200 units up.
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f + 100.0f, 1e-3f);
}

}  // namespace

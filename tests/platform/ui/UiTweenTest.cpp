/*
 * Runs widget and material tweens on a stepped engine and checks their halfway values, their exact
 * end values and their completion callbacks. A UiTween call only starts a tween; the TweenSystem
 * added by the fixture moves it on as StepFrames advances the engine. Tweens are tied to an
 * object, and destroying that object must end them without a completion call.
 */
#include <gtest/gtest.h>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTween.h"
#include "UiFixture.h"

using namespace hole;

namespace {

class UiTweenTest : public test::UiFixture {
protected:
    UiTweenTest() { engine->AddSystem(std::make_unique<TweenSystem>()); }
};

TEST_F(UiTweenTest, WidgetValuesReachTheirEndsAndStopWithTheirObject) {
    SceneObject* object = Widget("Bar", {0.0f, 0.0f}, {100.0f, 20.0f});
    auto* image = object->GetComponent<Image>();
    auto* rect = object->GetComponent<UIRect>();
    auto* text = object->AddComponent<Text>();
    int completed = 0;
    UiTween::Color(*image, Color::Red(), 0.5f).SetEase(Ease::Linear);
    UiTween::Fade(*text, 0.0f, 0.5f).SetEase(Ease::Linear);
    UiTween::FillAmount(*image, 0.25f, 0.5f).OnComplete([&] { ++completed; });
    UiTween::AnchorPos(*rect, {40.0f, -80.0f}, 0.5f);
    UiTween::Scale(*rect, {0.5f, 1.0f, 1.0f}, 0.5f);
    StepFrames(15);  // a quarter second: half way
    // Green runs from 1 down to 0, so linear easing gives 0.5 here; the tolerance allows for a
    // frame more or less.
    EXPECT_NEAR(image->color.g, 0.5f, 0.05f);
    EXPECT_NEAR(text->color.a, 0.5f, 0.05f);
    // This makes 35 frames against the 30 that half a second takes, so the tweens are over and the
    // ends can be compared exactly.
    StepFrames(20);
    EXPECT_EQ(image->color, Color::Red());
    EXPECT_EQ(text->color.a, 0.0f);
    EXPECT_EQ(image->fillAmount, 0.25f);
    EXPECT_EQ(rect->anchoredPosition, (Vector2{40.0f, -80.0f}));
    EXPECT_EQ(object->transform().localScale(), (Vector3{0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(completed, 1);

    UiTween::FillAmount(*image, 1.0f, 0.5f).OnComplete([&] { ++completed; });
    // Five frames leave the tween unfinished when its object goes. The 40 frames that follow would
    // be enough to complete it, so a count still at 1 shows that it was dropped.
    StepFrames(5);
    engine->Destroy(object);
    StepFrames(40);
    EXPECT_EQ(completed, 1);
}

TEST_F(UiTweenTest, MaterialColourTweensTheSharedMaterial) {
    SceneObject* owner = engine->CreateObject("Owner");
    auto material = std::make_shared<Material>();
    // The material is no component, so an object is passed along to own the tween.
    UiTween::Fade(*owner, material, 0.2f, 0.5f);
    StepFrames(40);
    EXPECT_FLOAT_EQ(material->color.a, 0.2f);
}

}  // namespace

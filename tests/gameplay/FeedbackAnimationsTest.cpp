/*
 * Builds small scenes from JSON text, lets simulated frames run and checks what the feedback
 * animations have done to colours, positions, scales and text by then. The shared fixture
 * registers the component types and adds the tween system before a scene is loaded, since the JSON
 * names its components by type. Time passes through StepFrames at 60 frames a second (9 frames are
 * 0.15 s), so an expectation depends on the frames stepped before it in the same test. The frame
 * counts are chosen to land clearly before or after the moment at which an animation changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameplay/EffectUp.h"
#include "gameplay/HandAnimation.h"
#include "gameplay/RegisterFeedbackTypes.h"
#include "gameplay/RenderQ.h"
#include "gameplay/WastedAnimation.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiTypes.h"
#include "support/EngineFixture.h"

using namespace hole;

namespace {

class FeedbackAnimations : public test::EngineFixture {
protected:
    // The registry is a singleton, so this registration runs again for each test in the process;
    // the tween system belongs to this test's own engine and has to be added each time.
    FeedbackAnimations() {
        TypeRegistry& registry = TypeRegistry::Instance();
        RegisterRenderTypes(registry);
        RegisterUiTypes(registry);
        RegisterFeedbackTypes(registry);
        engine->AddSystem(std::make_unique<TweenSystem>());
    }
    SceneObject* Named(const char* name) const { return engine->Find(name); }
};

// A tolerance of 0 demands the exact value, which the tests use for colours that are set outright;
// the default of 1e-4 allows for rounding in colours that a tween has computed.
void ExpectColor(Color actual, Color expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// --- fail screen ----------------------------------------------------------------------------------

class WastedAnimationTest : public FeedbackAnimations {
protected:
    void Build() {
        // The panel is loaded inactive so that the test picks the moment it is shown. Dim starts
        // white and Caption at (5, 5), unlike the values expected right after showing (clear and
        // (0, 30)), so a pass proves that the animation wrote its own start values. BackGround and
        // Wasted refer to the component ids 2 and 3, not to objects.
        LoadJson(R"({"objects": [{"name": "Failed", "active": false, "components": [
            {"type": "WastedAnimation", "BackGround": 2, "Wasted": 3}], "children": [
            {"name": "Dim", "components": [{"type": "UIRect"}, {"type": "Image", "id": 2, "color": [1, 1, 1, 1]}]},
            {"name": "Caption", "components": [{"type": "UIRect", "anchoredPosition": [5, 5]},
                                               {"type": "Text", "id": 3, "text": "WASTED"}]}]}]})");
        panel = engine->activeScene().rootObjects()[0];
    }
    // These accessors look the child up by name on each call and dereference the results
    // unchecked, so Build must have run first.
    Image& Dim() { return *panel->transform().Find("Dim")->gameObject().GetComponent<Image>(); }
    Text& Caption() { return *panel->transform().Find("Caption")->gameObject().GetComponent<Text>(); }
    UIRect& CaptionRect() { return *panel->transform().Find("Caption")->gameObject().GetComponent<UIRect>(); }
    SceneObject* panel = nullptr;
};

TEST_F(WastedAnimationTest, ShowingTheScreenDimsItAndDropsTheCaptionIn) {
    Build();
    panel->SetActive(true);
    // No frame has run yet: the start values must be in place as soon as SetActive returns, or the
    // panel could be drawn once with its loaded colours.
    ExpectColor(Dim().color, Color::Clear(), 0.0f);
    EXPECT_EQ(CaptionRect().anchoredPosition, (Vector2{0.0f, 30.0f}));
    ExpectColor(Caption().color, {1.0f, 1.0f, 1.0f, 0.0f}, 0.0f);

    StepFrames(9);  // 0.15 s: every tween half way or less, none done
    EXPECT_GT(Dim().color.a, 0.0f);
    EXPECT_LT(Dim().color.a, 0.5f);
    EXPECT_GT(CaptionRect().anchoredPosition.y, 0.0f);
    EXPECT_LT(CaptionRect().anchoredPosition.y, 30.0f);

    StepFrames(30);  // 0.65 s: all three are done
    ExpectColor(Dim().color, {0.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_EQ(CaptionRect().anchoredPosition, (Vector2{0.0f, 0.0f}));
    ExpectColor(Caption().color, Color::White());
}

TEST_F(WastedAnimationTest, ShowingItAgainRestartsAllThreeFromTheirStartValues) {
    Build();
    panel->SetActive(true);
    // 12 frames are 0.2 s. The test above finds no tween past half way at 0.15 s, so none is
    // shorter than 0.3 s and the panel is hidden with all three under way.
    StepFrames(12);
    panel->SetActive(false);
    panel->SetActive(true);
    ExpectColor(Dim().color, Color::Clear(), 0.0f);
    EXPECT_EQ(CaptionRect().anchoredPosition, (Vector2{0.0f, 30.0f}));
    ExpectColor(Caption().color, {1.0f, 1.0f, 1.0f, 0.0f}, 0.0f);
    // The first showing's tweens are gone: after the second's full length everything sits at its end.
    StepFrames(31);
    ExpectColor(Dim().color, {0.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_EQ(CaptionRect().anchoredPosition, (Vector2{0.0f, 0.0f}));
}

// --- tutorial hand --------------------------------------------------------------------------------

class HandAnimationTest : public FeedbackAnimations {
protected:
    void Build() {
        // The two text colours here equal kEnabled and kDisabled below; change them together.
        LoadJson(R"({"objects": [{"name": "Tutorial", "components": [{"type": "HandAnimation",
            "ImageHand": 2, "ImageRound": 3, "TapAndHold": 4, "Release": 5,
            "ColorTextEnabled": [1, 1, 0, 1], "ColorTextDisabled": [0.5, 0.5, 0.5, 1]}], "children": [
            {"name": "Hand", "components": [{"type": "Image", "id": 2}]},
            {"name": "Round", "components": [{"type": "Image", "id": 3}]},
            {"name": "Tap", "components": [{"type": "Text", "id": 4}]},
            {"name": "Let", "components": [{"type": "Text", "id": 5}]}]}]})");
    }
    Transform& T(const char* name) { return Named(name)->transform(); }
    Color TextColor(const char* name) { return Named(name)->GetComponent<Text>()->color; }
    static constexpr Color kEnabled{1.0f, 1.0f, 0.0f, 1.0f};
    static constexpr Color kDisabled{0.5f, 0.5f, 0.5f, 1.0f};
};

// The steps add up from the start of the cycle: 1, 3, 63, 125, 185 and 248 frames are about 0.02,
// 0.05, 1.05, 2.08, 3.08 and 4.13 s. The checks thus fall in the press, twice in the hold, after
// the release, in the pause and in the second hold. An extra step anywhere shifts the checks that
// follow it.
TEST_F(HandAnimationTest, CyclesPressHoldAndReleaseEvery4Point01Seconds) {
    Build();
    StepFrames(1);  // started: press
    EXPECT_EQ(T("Round").localScale(), Vector3::Zero());
    StepFrames(2);  // the 0.01 s squeeze is over: holding
    EXPECT_EQ(T("Hand").localScale(), (Vector3{1.0f, 0.85f, 1.0f}));
    ExpectColor(TextColor("Tap"), kEnabled, 0.0f);
    ExpectColor(TextColor("Let"), kDisabled, 0.0f);

    StepFrames(60);  // about a second into the hold: the ring grows and fades in
    EXPECT_GT(T("Round").localScale().x, 0.5f);
    EXPECT_GT(Named("Round")->GetComponent<Image>()->color.a, 0.0f);

    StepFrames(62);  // past 2.01 s: released
    EXPECT_EQ(T("Hand").localScale(), Vector3::One());
    EXPECT_EQ(T("Round").localScale(), Vector3::Zero());
    ExpectColor(TextColor("Tap"), kDisabled, 0.0f);
    ExpectColor(TextColor("Let"), kEnabled, 0.0f);

    StepFrames(60);  // the pause: nothing changes
    EXPECT_EQ(T("Hand").localScale(), Vector3::One());
    StepFrames(63);  // past 4.01 s the next cycle has pressed and is holding again
    EXPECT_EQ(T("Hand").localScale(), (Vector3{1.0f, 0.85f, 1.0f}));
    ExpectColor(TextColor("Tap"), kEnabled, 0.0f);
}

// Three frames bring the hand into its squeezed hold and 130 more reach about 2.2 s, beyond the
// release due at 2.01 s. A hand that is still squeezed then shows that the cycle ended with its
// component.
TEST_F(HandAnimationTest, StopsWhenDestroyed) {
    Build();
    StepFrames(3);
    // Just the component is destroyed; the Hand object stays and can still be inspected
    // afterwards.
    Engine::Get().Destroy(Named("Tutorial")->GetComponent<HandAnimation>());
    StepFrames(130);
    EXPECT_EQ(T("Hand").localScale(), (Vector3{1.0f, 0.85f, 1.0f}));  // never released
}

// --- floating text --------------------------------------------------------------------------------

TEST_F(FeedbackAnimations, EffectUpRisesFadesAndRemovesItselfAfter0Point75Seconds) {
    LoadJson(R"({"objects": [{"name": "Effect", "position": [1, 2, 3], "components": [
        {"type": "TextMesh", "id": 2, "color": [1, 0, 0, 1]}, {"type": "EffectUp", "text": 2}]}]})");
    // A Ref and not a raw pointer, because the object removes itself during the test and the
    // handle then turns false.
    Ref<SceneObject> effect(Named("Effect"));
    effect->GetComponent<EffectUp>()->Init("+5");
    // This plain reference is good only while the object lives, so it is read before the final 16
    // frames and not after them.
    TextMesh& text = *effect->GetComponent<TextMesh>();
    EXPECT_EQ(text.text, "+5");
    // 30 frames are 0.5 s of the 0.75 s: the text has risen from its loaded y of 2 and is partly
    // faded, but still exists.
    StepFrames(30);
    EXPECT_GT(effect->transform().position().y, 2.0f);
    EXPECT_LT(effect->transform().position().y, 5.0f);
    EXPECT_LT(text.color.a, 1.0f);
    EXPECT_EQ(text.color.r, 1.0f);  // only the opacity fades
    // 46 frames in all are about 0.77 s, just past the end.
    StepFrames(16);
    EXPECT_FALSE(effect);
}

// --- render order ---------------------------------------------------------------------------------

TEST_F(FeedbackAnimations, RenderQGivesTheObjectsOwnMaterialCopyItsQueue) {
    auto objects = LoadJson(R"({"objects": [
        {"name": "Ring", "components": [{"type": "MeshRenderer"}, {"type": "RenderQ", "RenderQint": 3100}]},
        {"name": "Other", "components": [{"type": "MeshRenderer"}]}]})");
    MaterialRef shared = Material::FromJson(nlohmann::json::object(), "shared");
    auto* ring = objects[0]->GetComponent<MeshRenderer>();
    auto* other = objects[1]->GetComponent<MeshRenderer>();
    // Both renderers get the same material before the first frame, so a queue written to the
    // shared one would show on Other as well.
    ring->SetSharedMaterial(shared);
    other->SetSharedMaterial(shared);
    StepFrames(1);
    EXPECT_TRUE(ring->hasOwnMaterial());
    // The number must sit on the copy alone; the two checks after this one would find 3100 if it
    // had been written to the shared material.
    EXPECT_EQ(ring->material()->renderQueue, 3100);
    EXPECT_EQ(shared->renderQueue, Material::kOpaqueQueue);
    EXPECT_EQ(other->sharedMaterial()->renderQueue, Material::kOpaqueQueue);
}

}  // namespace

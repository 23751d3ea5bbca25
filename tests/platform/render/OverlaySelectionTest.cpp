/*
 * Checks who gets a pointer press: the overlays' selection or game code. The fixture builds a
 * scene with input and physics systems, a tilted camera, a bare marker, a ground box and a
 * component that counts the button events it sees. Tests turn world points into screen points,
 * inject presses and releases there, step frames to process them, then compare the selection with
 * the running counts, which are not reset between clicks.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Gizmos.h"
#include "platform/render/OverlaySelection.h"
#include "platform/render/Screen.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputSystem.h"
#include "support/EngineFixture.h"

using namespace hole;

namespace {

// Counts what game code sees of the primary button, as the game's start and the editor's brushes do.
class PointerWatcher : public Component {
public:
    void Update() override {
        if (Input::GetMouseButtonDown(0)) ++downs;
        if (Input::GetMouseButton(0)) ++heldFrames;
        if (Input::GetMouseButtonUp(0)) ++ups;
        for (const PointerChange& change : Input::pointerChanges())
            if (change.kind != PointerChange::Kind::Move) ++changes;
    }
    int downs = 0, heldFrames = 0, ups = 0, changes = 0;
};

class OverlaySelectionTest : public test::EngineFixture {
protected:
    OverlaySelectionTest() {
        Screen::SetSize(540, 960);
        engine->AddSystem(std::make_unique<InputSystem>());
        engine->AddSystem(std::make_unique<PhysicsWorld>());
        SceneObject* cam = engine->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0.0f, 10.0f, -6.0f});
        cam->transform().SetEulerAngles({60.0f, 0.0f, 0.0f});
        camera = cam->AddComponent<Camera>();
        // The marker gets no collider, so a physics ray can't hit it; it can only be picked by
        // where its origin falls on screen.
        marker = engine->CreateObject("Marker");
        marker->transform().SetPosition({-2.0f, 0.0f, 1.0f});
        ground = engine->CreateObject("Ground");
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->transform().SetLocalScale({20.0f, 1.0f, 20.0f});
        ground->AddComponent<BoxCollider>();
        watcher = engine->CreateObject("Watcher")->AddComponent<PointerWatcher>();
        StepFrames(1);
    }
    // The selection and the switch are static and outlive the fixture; the selection may point at
    // an object of this engine, so it is dropped before the base fixture is destroyed.
    ~OverlaySelectionTest() override {
        Gizmos::SetSelected(nullptr);
        Gizmos::SetEnabled(false);
    }
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Press and release go into separate frames, so game code can see one frame with the press,
    // one held and one with the release.
    void Click(Vector2 at) {
        Input::InjectMouseDown(at);
        StepFrames(1);
        StepFrames(1);  // held for a frame
        Input::InjectMouseUp(at);
        StepFrames(1);
    }

    Camera* camera = nullptr;
    SceneObject* marker = nullptr;
    SceneObject* ground = nullptr;
    PointerWatcher* watcher = nullptr;
};

TEST_F(OverlaySelectionTest, AClickWithOverlaysOnSelectsWhatIsUnderThePointerAndGoesNoFurther) {
    Gizmos::SetEnabled(true);
    // Aims 5 pixels off the marker's origin (4 across, 3 down), so a near miss must still select
    // it.
    Click(ScreenOf(marker->transform().position()) + Vector2{4.0f, -3.0f});
    EXPECT_EQ(Gizmos::selected(), marker) << "an object without a volume, by its origin";
    Click(ScreenOf({3.0f, 0.0f, 4.0f}));
    EXPECT_EQ(Gizmos::selected(), ground) << "else the volume the pointer's ray meets";
    Click({5.0f, 955.0f});  // the sky
    EXPECT_EQ(Gizmos::selected(), nullptr);
    EXPECT_EQ(watcher->downs + watcher->heldFrames + watcher->ups + watcher->changes, 0)
        << "selection never starts play or paints";

    Gizmos::SetEnabled(false);
    Click(ScreenOf(marker->transform().position()));
    EXPECT_EQ(Gizmos::selected(), nullptr) << "overlays off: no selection";
    EXPECT_EQ(watcher->downs, 1);
    EXPECT_EQ(watcher->ups, 1);
}

TEST_F(OverlaySelectionTest, TouchesAndClicksWithinOneFrameAreHandledCleanly) {
    Gizmos::SetEnabled(true);
    // A touch (a phone, the autopilot) keeps playing with overlays on.
    Input::InjectPointerDown(ScreenOf(marker->transform().position()));
    StepFrames(1);
    Input::InjectPointerUp(ScreenOf(marker->transform().position()));
    StepFrames(1);
    EXPECT_EQ(Gizmos::selected(), nullptr);
    EXPECT_EQ(watcher->downs, 1);
    EXPECT_EQ(watcher->ups, 1);

    // A click that goes down and up within one frame selects and leaves the next click alone.
    Input::InjectMouseDown(ScreenOf(marker->transform().position()));
    // Releasing before any frame runs puts both edges into the next one; the count of 1 below is
    // still the touch's.
    Input::InjectMouseUp(ScreenOf(marker->transform().position()));
    StepFrames(1);
    EXPECT_EQ(Gizmos::selected(), marker);
    EXPECT_EQ(watcher->downs, 1);
    Gizmos::SetEnabled(false);
    Click({5.0f, 955.0f});
    // One from the touch and one from this click: had the selecting click left a press still being
    // withheld, this would stay at 1.
    EXPECT_EQ(watcher->downs, 2) << "the next press is seen whole";
    EXPECT_EQ(watcher->ups, 2);
}

}  // namespace

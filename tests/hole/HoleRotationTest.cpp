/*
 * Checks that HoleRotation turns its object and colours two renderers with the values of a
 * DebugPanel, and that it changes nothing when there is no panel. Build writes the scene as JSON,
 * links components by id and puts one shared material on both renderers. The tests then step
 * physics and inspect the rotation and the materials.
 */
#include <gtest/gtest.h>

#include "debug/DebugField.h"
#include "debug/DebugPanel.h"
#include "debug/RegisterDebugTypes.h"
#include "hole/HoleRotation.h"
#include "hole/HoleTestScene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiTypes.h"

using namespace hole;

namespace {

class HoleRotationTest : public test::HoleTestScene {
protected:
    static constexpr const char* kTitle = "ring turn (hole rotation test)";

    HoleRotationTest() {
        RegisterUiTypes(TypeRegistry::Instance());
        RegisterDebugTypes(TypeRegistry::Instance());
        // The values are static and keyed by title, so an entry left by an earlier test in the
        // same process must not replace the "3" in this scene.
        DebugField::values.erase(kTitle);
    }
    ~HoleRotationTest() override {
        DebugField::values.erase(kTitle);
        // This runs before the base destructor resets the engine, so the static reference is
        // dropped while the engine still exists.
        DebugPanel::Instance.reset();
    }

    // The ring with two renderers sharing one material; with `panel`, a tuning panel turning it by
    // 3 degrees a step and giving it red and blue.
    void Build(bool panel) {
        std::string json = R"({"objects": [
            {"name": "Ring", "components": [{"type": "HoleRotation", "RenderFirst": 2, "RenderSecond": 3}],
             "children": [{"name": "First", "components": [{"type": "MeshRenderer", "id": 2}]},
                          {"name": "Second", "components": [{"type": "MeshRenderer", "id": 3}]}]})";
        if (panel) {
            json += R"(, {"name": "Panel", "components": [{"type": "DebugPanel", "HoleRotationItSelf": 11,
                "FirstColor": [1, 0, 0, 1], "SecondColor": [0, 0, 1, 0.5]}], "children": [
                {"name": "Field", "components": [{"type": "DebugField", "id": 11, "TitleText": 12,
                                                  "ValueText": 13}],
                 "children": [{"name": "Title", "components": [{"type": "Text", "id": 12, "text": ")" +
                    std::string(kTitle) + R"("}]},
                              {"name": "Value", "components": [{"type": "InputField", "id": 13, "text": "3"}]}]}]})";
        }
        // Closes the array and the root object left open above, which lets the panel be appended
        // or left out.
        LoadJson(json + "]}");
        shared = Material::FromJson(nlohmann::json::object(), "ring");
        for (const char* name : {"First", "Second"})
            Named(name)->GetComponent<MeshRenderer>()->SetSharedMaterial(shared);
    }
    MaterialRef shared;
};

TEST_F(HoleRotationTest, TurnsAboutItsOwnDownAxisByThePanelsAnglePerStepAndTakesItsColours) {
    Build(true);
    Transform& ring = Named("Ring")->transform();
    ring.SetLocalEulerAngles({20.0f, 0.0f, 0.0f});  // tilted: its own down is not the world's
    const Quaternion start = ring.localRotation();
    StepPhysics(10);
    // Ten steps of 3 degrees make 30. Multiplying start on the left turns about the ring's own
    // axis; the reverse order would turn about the world's down, and the 20 degree tilt makes the
    // two differ.
    const Quaternion expected = start * Quaternion::AngleAxis(30.0f, Vector3::Down());
    EXPECT_NEAR(Quaternion::Angle(ring.localRotation(), expected), 0.0f, 0.01f);

    const MeshRenderer& first = *Named("First")->GetComponent<MeshRenderer>();
    const MeshRenderer& second = *Named("Second")->GetComponent<MeshRenderer>();
    EXPECT_EQ(const_cast<MeshRenderer&>(first).material()->color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(const_cast<MeshRenderer&>(second).material()->color, (Color{0.0f, 0.0f, 1.0f, 0.5f}));
    EXPECT_EQ(shared->color, Color::White());  // each renderer coloured its own copy
}

TEST_F(HoleRotationTest, WithoutATuningPanelTheRingStandsStill) {
    Build(false);
    Transform& ring = Named("Ring")->transform();
    StepPhysics(10);
    EXPECT_EQ(ring.localRotation(), Quaternion::Identity());
    // A renderer still on the shared material shows that no colour of its own was given to it.
    EXPECT_FALSE(Named("First")->GetComponent<MeshRenderer>()->hasOwnMaterial());
}

}  // namespace

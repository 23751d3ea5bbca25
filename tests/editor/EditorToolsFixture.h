#pragma once
// A headless editor area for the tools' tests: real physics, input, the GUI pass (null renderer),
// a camera 20 units above the origin looking straight down (screen up is world +z), a 40×40 ground
// on the default layer with its top at y = 0, an empty registry and hole path, a private data folder, and
// helpers that press, drag and release the mouse over world points.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/RegisterTypes.h"
#include "editor/DrawHolePathHandler.h"
#include "editor/SaveHandler.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"
#include "platform/storage/TempDataFolder.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputSystem.h"
#include "platform/ui/UiTypes.h"
#include "support/EngineFixture.h"

namespace editortest {

using hole::Vector2;
using hole::Vector3;

inline constexpr const char* kCameraAndGround = R"({"objects": [
  {"id": 1, "name": "CameraRig", "children": [
     {"id": 2, "name": "Main Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
      "components": [{"type": "Camera"}]}]},
  {"id": 3, "name": "Ground", "layer": 0, "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]}]})";

class EditorToolsFixture : public hole::test::EngineFixture {
protected:
    EditorToolsFixture() {
        hole_app::RegisterAllTypes();
        hole::RegisterPhysicsTypes(hole::TypeRegistry::Instance());
        hole::RegisterRenderTypes(hole::TypeRegistry::Instance());
        hole::RegisterUiTypes(hole::TypeRegistry::Instance());
        hole::Screen::SetSize(540, 960);
        hole::Input::Reset();
        DrawHolePathHandler::path.clear();
        SaveHandler::objects.clear();
        engine->AddSystem(std::make_unique<hole::InputSystem>());
        engine->AddSystem(std::make_unique<hole::PhysicsWorld>());
        engine->AddSystem(std::make_unique<hole::NullRenderer>());
        LoadJson(kCameraAndGround, "area.json");
        StepFrames(1);
    }
    ~EditorToolsFixture() override {
        engine.reset();
        hole::Input::Reset();
        DrawHolePathHandler::path.clear();
        SaveHandler::objects.clear();
    }

    hole::Camera& MainCamera() const { return *hole::Camera::main(); }
    hole::SceneObject& Named(const std::string& name) const {
        hole::SceneObject* found = engine->Find(name);
        for (const hole::Ref<hole::SceneObject>& object : loaded_) {
            if (!found && object && object->name() == name) found = object.get();
        }
        if (!found) throw std::runtime_error("no object named " + name);
        return *found;
    }

    // Builds scene text into the area; Named finds its objects, hidden ones too.
    void Load(const std::string& text) {
        for (hole::SceneObject* object : LoadJson(text)) loaded_.emplace_back(object);
    }

    // The screen pixel over a point of the ground.
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 s = MainCamera().WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // Each helper injects one pointer change and runs one frame.
    void Press(Vector3 world) {
        hole::Input::InjectMouseDown(ScreenOf(world));
        StepFrames(1);
    }
    void MoveTo(Vector3 world) {
        hole::Input::InjectMouseMove(ScreenOf(world));
        StepFrames(1);
    }
    void Release(Vector3 world) {
        hole::Input::InjectMouseUp(ScreenOf(world));
        StepFrames(1);
    }
    void PressAt(Vector2 screen) {
        hole::Input::InjectMouseDown(screen);
        StepFrames(1);
    }
    void ReleaseAt(Vector2 screen) {
        hole::Input::InjectMouseUp(screen);
        StepFrames(1);
    }
    void Click(Vector3 world) {
        Press(world);
        Release(world);
    }
    // Press at `from`, move in `steps` equal steps to `to` (one frame each), release there.
    void Stroke(Vector3 from, Vector3 to, int steps) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(Vector3::Lerp(from, to, static_cast<float>(i) / steps));
        Release(to);
    }

    hole::testsupport::TempDataFolder folder;

private:
    std::vector<hole::Ref<hole::SceneObject>> loaded_;
};

}  // namespace editortest

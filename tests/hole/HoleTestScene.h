#pragma once
// A small game scene for the hole's tests: real physics (Bullet) and tweens, the project's layer
// settings, the game controller with its hole and vibration manager, recorded haptics and recorded
// progression events, in a data folder of its own.

#include "support/BuildPaths.h"
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/RegisterTypes.h"
#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "gameplay/VibrationManager.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Application.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/GameAnalyticsClient.h"
#include "platform/services/LocalHapticFeedback.h"
#include "platform/services/Services.h"
#include "platform/storage/TempDataFolder.h"
#include "platform/tween/TweenSystem.h"
#include "support/EngineFixture.h"

namespace hole::test {

// The hole's swallowing parts, as in the hole template: a wide catch volume for blocks, a small inner
// one that also takes danger objects, and the shredder 3 units below the ground.
inline constexpr const char* kHoleVolumes = R"([
    {"name": "Catch", "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 1.0},
        {"type": "HandleHoleTrigger", "LayerOnEnter": 12, "LayerOnExit": 0, "ForEnemy": false}]},
    {"name": "Inner", "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.4},
        {"type": "HandleHoleTrigger", "LayerOnEnter": 12, "LayerOnExit": 0, "ForEnemy": true}]},
    {"name": "Shredder", "position": [0, -3, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4]}, {"type": "HoleShredder"}]}])";

// Ground on its layer, its top at y = 0.
inline constexpr const char* kGround = R"({"name": "Ground", "layer": 10, "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})";

// Progression events as the game controller sends them.
class RecordingGameAnalytics : public GameAnalyticsClient {
public:
    void Initialize() override { initialized = true; }
    bool IsInitialized() const override { return initialized; }
    void AddProgressionEvent(ProgressionStatus status, std::string_view) override {
        events.push_back(status);
    }
    int Count(ProgressionStatus status) const {
        int n = 0;
        for (ProgressionStatus s : events) n += s == status ? 1 : 0;
        return n;
    }
    bool initialized = false;
    std::vector<ProgressionStatus> events;
};

class HoleTestScene : public EngineFixture {
protected:
    // Layers of the project settings the hole relies on.
    static constexpr int kDefaultLayer = 0;
    static constexpr int kGroundLayer = 10;
    static constexpr int kInHoleLayer = 12;

    HoleTestScene() {
        hole_app::RegisterAllTypes();
        RegisterPhysicsTypes(TypeRegistry::Instance());
        RegisterRenderTypes(TypeRegistry::Instance());
        engine->AddSystem(std::make_unique<PhysicsWorld>());
        engine->AddSystem(std::make_unique<TweenSystem>());
        std::string error;
        EXPECT_TRUE(
            PhysicsLayers::Project().LoadFile(hole::test::SourceDir() / "assets/physics_layers.json", error))
            << error;
        haptics = std::make_shared<LocalHapticFeedback>(Services::Clock());
        analytics = std::make_shared<RecordingGameAnalytics>();
        Services::SetHaptics(haptics);
        Services::SetGameAnalytics(analytics);
        VibrationManager::_lastVabrate = -std::numeric_limits<double>::infinity();
    }
    ~HoleTestScene() override {
        engine.reset();
        Services::Reset();
        PhysicsLayers::Project().Reset();
        Application::SetTargetFrameRate(0);  // the game controller asked for 60
    }

    // The game controller, its vibration manager and the hole at the origin: `playerFields` are added
    // to its Player, `components` (", {...}" items) after it, `children` (a JSON array) below it. The
    // frames run past the vibration manager's start window.
    void LoadGame(const std::string& playerFields = "", const std::string& components = "",
                  const std::string& children = "[]") {
        LoadJson(R"({"objects": [
            {"id": 1, "name": "GameManager",
             "components": [{"type": "GameManager", "player": 10, "vibration": 20}]},
            {"id": 20, "name": "Vibration", "components": [{"type": "VibrationManager"}]},
            {"id": 10, "name": "Hole", "components": [{"type": "Player")" +
                     playerFields + "}" + components + R"(], "children": )" + children + "}]}",
                 "game.json");
        StepPhysics(4);
        manager = GameManager::Instance.get();
        player = manager ? manager->player.get() : nullptr;
        ASSERT_NE(player, nullptr);
    }

    SceneObject* Named(const std::string& name) const { return engine->Find(name); }

    testsupport::TempDataFolder folder;
    std::shared_ptr<LocalHapticFeedback> haptics;
    std::shared_ptr<RecordingGameAnalytics> analytics;
    GameManager* manager = nullptr;
    Player* player = nullptr;
};

}  // namespace hole::test

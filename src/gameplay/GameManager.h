#pragma once
// GameManager: the scene's single game controller. It starts the level (through the level generator
// and the hole), turns touches into the hole's movement states and ends the level with a win or a
// fail, after which it reloads the scene. It also starts the ad-mediation and attribution clients
// that belong to the game scene and logs the level's progression events.
//
// It keeps no state beyond the scene: every level ends with a reload, and what must outlive it (the
// level counters) is stored by LevelGenerator. The reload delays are tweens of the manager's own
// object, so a delay of a scene that is already gone never reloads the next one.

#include <cstdint>
#include <string>
#include <vector>

#include "levels/SceneDataCheck.h"
#include "platform/assets/Template.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
}  // namespace hole

class Player;
class LevelGenerator;
class VibrationManager;
class Sprites;

class GameManager : public hole::Component, public SceneDataCheck {
public:
    // The kinds of level objects the editor places; nothing branches on it.
    enum class ObjectType : std::int32_t {
        Cube = 0,
        MovingCube = 1,
        Enemy = 2,
        MovingEnemy = 3,
        Train = 4,
        None = 5
    };

    // The scene's manager, set at creation.
    static inline hole::Ref<GameManager> Instance;

    // --- stored with the scene ---------------------------------------------------------------------
    hole::Ref<hole::SceneObject> failed;  // the fail panel, inactive until a fail shows it
    hole::Ref<hole::SceneObject> Win;     // the win panel, inactive until a win
    hole::Ref<VibrationManager> vibration;
    hole::Ref<Player> player;
    hole::Ref<::LevelGenerator> LevelGenerator;
    bool IsEditor = false;  // a scene flag; no behaviour reads it
    // Arms the hole as soon as the level is initialised; a fail then also stops it and shows `failed`.
    bool IsBrannocLevels = false;

private:
    bool _isGameStarted = false;

public:
    // The Sprites component on the manager's own object (fetched at creation).
    hole::Ref<::Sprites> Sprites;
    // Effects spawned at the hole when the level is won, the i-th raised by i units.
    std::vector<hole::TemplateRef> WinEffect;

    // --- engine hooks ------------------------------------------------------------------------------
    // Creation: registers the instance, 60 fps, starts the level and the publisher services.
    void Awake() override;
    // First activation: hands the level to the hole and loads an interstitial.
    void Start() override;
    void OnApplicationPause(bool isPaused) override;

    // --- input -------------------------------------------------------------------------------------
    // The first touch: in-game menu, hole moving, moving obstacles released.
    void StartGame();
    void HandleInputDown();
    void HandleInputUp();

    // --- level events ------------------------------------------------------------------------------
    // A pick-up was taken (Collectable::ItemType as its integer: 0 Default, 1 Invincible): the collect
    // haptic, the hole's pop and, for Invincible, the invincibility period.
    void HandleCollect(std::int32_t itemType);
    static constexpr std::int32_t kInvincibleItem = 1;
    void HandleFail();
    void HandleWin();
    // An entry point scene data may bind; the same as HandleFail.
    void TriggerNoInputFail() { HandleFail(); }
    // Does nothing.
    void UpdateUI() {}

    bool IsGameStarted() const { return _isGameStarted; }

    // --- snapshots ---------------------------------------------------------------------------------
    // Writes the scene's snapshot to the log as two messages: a compact JSON array of the nodes of
    // every active IJsonSerializable component (in the engine's order), then the same text in
    // Base64. Bound for the scene's controls and the console's `snapshot` command.
    void DebugSave();
    // The UTF-8 bytes of `plainText` in standard Base64 ('=' padding, no line breaks).
    static std::string Base64Encode(const std::string& plainText);
    // The reverse. Text that is not strict Base64, or whose bytes are not UTF-8 text, throws
    // std::invalid_argument (a format error) naming the fault.
    static std::string Base64Decode(const std::string& base64EncodedData);

    // Loads the active scene again by its name (replacing it at the end of the frame).
    static void ReloadActiveScene();

    static void Reflect(hole::TypeBuilder<GameManager>& t);

    // Without the hole (`player`) or the level generator (`LevelGenerator`) no level starts or ends:
    // a scene lacking either is refused with the missing fields named.
    void Validate(const std::string& file) const override;

private:
    // Starts a move tween of the manager's object to the origin whose completion reloads the scene.
    void ReloadAfter(float seconds);
};

#pragma once
// DebugPanel: the tuning panel. Its number fields and colour sliders hold the gameplay values of the
// hole and of the moving obstacles; every edit is pushed into the running game at once. It is also
// where the game reads some of these values: moving obstacles take their speed from `EnemySpeed`
// when they start, and the hole's ring reads `HoleRotationItSelf` and the two colours every physics
// step, all through `Instance`.
//
// The values themselves live in DebugField's class-wide table, so they outlive scene reloads; the
// panel only knows which field means what.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hole {
template <class T>
class TypeBuilder;
class Slider;
}  // namespace hole

class DebugField;

class DebugPanel : public hole::Component {
public:
    // A preset of tuning values (set on a preset button in the scene). Only the first seven numbers
    // are applied by ApplyConfig; the rest are carried along as designers wrote them.
    struct GameDebugConfig {
        float DefaultSpeed = 0.0f;
        float DefaultSize = 0.0f;
        float TransitionInTime = 0.0f;
        float HoldSpeed = 0.0f;
        float HoldSize = 0.0f;
        float EnemySpeed = 0.0f;
        float EnemyTrainSpeed = 0.0f;
        float EnemyTrainFreq = 0.0f;
        float EnemyTrainSize = 0.0f;
        hole::Color FirstColor = hole::Color::White();
        hole::Color SecondColor = hole::Color::White();
        float RotationSpeed = 0.0f;

        static void Reflect(hole::TypeBuilder<GameDebugConfig>& t);
    };

    // --- stored with the scene ---------------------------------------------------------------------
    hole::Ref<DebugField> DefaultSpeed;      // the hole's DefaultSpeed
    hole::Ref<DebugField> DefaultSize;       // the hole's DefaultSize and BoostSize
    hole::Ref<DebugField> TransitionInTime;  // the hole's TransitionInTime
    hole::Ref<DebugField> HoldSpeed;         // the hole's BoostSpeed
    hole::Ref<DebugField> EnemySpeed;        // the speed of every moving obstacle
    hole::Ref<DebugField> EnemyTrainSpeed;   // read by the trains
    hole::Ref<DebugField> EnemyTrainFreq;
    hole::Ref<DebugField> EnemyTrainSize;
    hole::Ref<hole::Slider> FirstRSlider, FirstGSlider, FirstBSlider;     // r, g, b of FirstColor
    hole::Ref<hole::Slider> SecondRSlider, SecondGSlider, SecondBSlider;  // r, g, b of SecondColor
    // Degrees per physics step of the hole's ring.
    hole::Ref<DebugField> HoleRotationItSelf;

    // The scene's panel, set at creation (empty while no panel has been created).
    static inline hole::Ref<DebugPanel> Instance;

    // The two colours of the hole's ring: r, g, b from the sliders, a as the scene stores it.
    hole::Color FirstColor = hole::Color::White();
    hole::Color SecondColor = hole::Color::White();

    // --- engine hooks ------------------------------------------------------------------------------
    // Creation: becomes Instance, then applies the values.
    void Awake() override;
    // First activation: applies the values again, then lets the scene's first active panel switch
    // bring its panels in line with its flag.
    void Start() override;

    // --- applying ----------------------------------------------------------------------------------
    // Pushes the values into the game: the hole's speeds, size and transition times, every active
    // moving obstacle's speed, the two colours. A field that is not wired in changes nothing.
    void ApplyValues();
    // For the scene's controls: the same as ApplyValues.
    void OnValueChange();
    // Writes a preset's first seven values into their fields, then applies.
    void ApplyConfig(const GameDebugConfig& config);

    static void Reflect(hole::TypeBuilder<DebugPanel>& t);
};

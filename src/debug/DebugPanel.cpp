/*
 * Copies the tuning panel's fields and sliders into the player, the moving items and the panel's
 * own colours. ApplyValues is the central step: Awake, Start, edits and presets all end there. A
 * preset travels the other way first, as ApplyConfig writes it into the fields, whose SetValue
 * stores each number and applies the panel above. Reading a field does not call back into the
 * panel, so this circle ends.
 */
#include "debug/DebugPanel.h"

#include "debug/DebugField.h"
#include "debug/SwitchDebug.h"
#include "gameplay/GameManager.h"
#include "gameplay/Player.h"
#include "paths/MovingItem.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/ui/Slider.h"

namespace {

// The field's value into `target`; a field that is not wired in leaves the target as it is.
void Read(const hole::Ref<DebugField>& field, float& target) {
    // A wired field whose text is not a number and has no stored value still overwrites the
    // target, with 0.
    if (const DebugField* f = field.get()) target = f->GetValue();
}

void Read(const hole::Ref<hole::Slider>& slider, float& target) {
    if (const hole::Slider* s = slider.get()) target = s->value();
}

void Write(const hole::Ref<DebugField>& field, float value) {
    if (DebugField* f = field.get()) f->SetValue(value);
}

// The hole's boost speed has no ease back on the panel: it always leaves the boost in 0.1 s.
constexpr float kTransitionOutTime = 0.1f;

}  // namespace

// If GameManager::Instance or its player is not set yet, the player part is skipped here; Start
// applies the values once more.
void DebugPanel::Awake() {
    Instance = this;
    ApplyValues();
}

void DebugPanel::Start() {
    ApplyValues();
    // Comes after ApplyValues, so the switch updates with the current values already in place.
    if (SwitchDebug* panelSwitch = hole::Engine::Get().FindObjectOfType<SwitchDebug>())
        panelSwitch->UpdatePanel();
}

void DebugPanel::OnValueChange() {
    ApplyValues();
}

// Can be called at any time and repeatedly: it only copies values, and a missing manager, player
// or field skips just its own part.
void DebugPanel::ApplyValues() {
    GameManager* manager = GameManager::Instance.get();
    if (Player* player = manager ? manager->player.get() : nullptr) {
        Read(DefaultSpeed, player->DefaultSpeed);
        Read(HoldSpeed, player->BoostSpeed);
        Read(TransitionInTime, player->TransitionInTime);
        // Set on every pass, so a different value stored in the player lasts only until the next
        // call.
        player->TransitionOutTime = kTransitionOutTime;
        Read(DefaultSize, player->DefaultSize);
        // One field feeds both sizes, so a boost does not change the size: 1.5 in the field gives
        // DefaultSize 1.5 and BoostSize 1.5.
        Read(DefaultSize, player->BoostSize);
    }
    // Every active obstacle, DontUpdateSpeed or not: that flag only guards the item's own start.
    if (EnemySpeed) {
        for (MovingItem* item : hole::Engine::Get().FindObjectsOfType<MovingItem>())
            Read(EnemySpeed, item->Speed);
    }
    // Only r, g and b are written; any other part of the colour keeps its value.
    Read(FirstRSlider, FirstColor.r);
    Read(FirstGSlider, FirstColor.g);
    Read(FirstBSlider, FirstColor.b);
    Read(SecondRSlider, SecondColor.r);
    Read(SecondGSlider, SecondColor.g);
    Read(SecondBSlider, SecondColor.b);
}

// Each write already applies the panel when the field sits below it, so the player passes through
// mixed states: with DefaultSpeed 5 and HoldSpeed 9, the first write applies 5 beside the old
// boost speed, and the fourth brings in 9.
void DebugPanel::ApplyConfig(const GameDebugConfig& config) {
    Write(DefaultSpeed, config.DefaultSpeed);
    Write(DefaultSize, config.DefaultSize);
    Write(TransitionInTime, config.TransitionInTime);
    Write(HoldSpeed, config.HoldSpeed);
    Write(EnemySpeed, config.EnemySpeed);
    Write(EnemyTrainSpeed, config.EnemyTrainSpeed);
    Write(EnemyTrainFreq, config.EnemyTrainFreq);
    // Needed for fields that do not sit below this panel, since their SetValue stores the number
    // without applying it here.
    ApplyValues();
}

void DebugPanel::GameDebugConfig::Reflect(hole::TypeBuilder<GameDebugConfig>& t) {
    t.Field("DefaultSpeed", &GameDebugConfig::DefaultSpeed)
        .Field("DefaultSize", &GameDebugConfig::DefaultSize)
        .Field("TransitionInTime", &GameDebugConfig::TransitionInTime)
        .Field("HoldSpeed", &GameDebugConfig::HoldSpeed)
        .Field("HoldSize", &GameDebugConfig::HoldSize)
        .Field("EnemySpeed", &GameDebugConfig::EnemySpeed)
        .Field("EnemyTrainSpeed", &GameDebugConfig::EnemyTrainSpeed)
        .Field("EnemyTrainFreq", &GameDebugConfig::EnemyTrainFreq)
        .Field("EnemyTrainSize", &GameDebugConfig::EnemyTrainSize)
        .Field("FirstColor", &GameDebugConfig::FirstColor)
        .Field("SecondColor", &GameDebugConfig::SecondColor)
        .Field("RotationSpeed", &GameDebugConfig::RotationSpeed);
}

// OnValueChange and ApplyValues are registered by name beside the fields; ApplyConfig is not, and
// DebugConfigButton calls it directly.
void DebugPanel::Reflect(hole::TypeBuilder<DebugPanel>& t) {
    t.Field("DefaultSpeed", &DebugPanel::DefaultSpeed)
        .Field("DefaultSize", &DebugPanel::DefaultSize)
        .Field("TransitionInTime", &DebugPanel::TransitionInTime)
        .Field("HoldSpeed", &DebugPanel::HoldSpeed)
        .Field("EnemySpeed", &DebugPanel::EnemySpeed)
        .Field("EnemyTrainSpeed", &DebugPanel::EnemyTrainSpeed)
        .Field("EnemyTrainFreq", &DebugPanel::EnemyTrainFreq)
        .Field("EnemyTrainSize", &DebugPanel::EnemyTrainSize)
        .Field("FirstRSlider", &DebugPanel::FirstRSlider)
        .Field("FirstGSlider", &DebugPanel::FirstGSlider)
        .Field("FirstBSlider", &DebugPanel::FirstBSlider)
        .Field("SecondRSlider", &DebugPanel::SecondRSlider)
        .Field("SecondGSlider", &DebugPanel::SecondGSlider)
        .Field("SecondBSlider", &DebugPanel::SecondBSlider)
        .Field("HoleRotationItSelf", &DebugPanel::HoleRotationItSelf)
        .Field("FirstColor", &DebugPanel::FirstColor)
        .Field("SecondColor", &DebugPanel::SecondColor)
        .Method("OnValueChange", &DebugPanel::OnValueChange)
        .Method("ApplyValues", &DebugPanel::ApplyValues);
}

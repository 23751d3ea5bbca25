#include "levels/LevelGenerator.h"

#include <algorithm>
#include <cstdint>

#include "gameplay/UI.h"
#include "gameplay/UIProgression.h"
#include "levels/LevelTemplateCheck.h"
#include "paths/DrawMovePath.h"
#include "platform/assets/LoadError.h"
#include "paths/MovePath.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/services/Services.h"
#include "platform/storage/Settings.h"

namespace {

void LogProgression(hole::ProgressionStatus status) {
    try {
        hole::Services::GameAnalytics().AddProgressionEvent(status, LevelGenerator::ProgressionName());
    } catch (const std::exception& e) {
        hole::Log::Warning(std::string("LevelGenerator: progression event dropped: ") + e.what());
    }
}

}  // namespace

void LevelGenerator::ColorSheme::Reflect(hole::TypeBuilder<ColorSheme>& t) {
    t.Field("BackGround", &ColorSheme::BackGround)
        .Field("ForeGround", &ColorSheme::ForeGround)
        .Field("BackgroundCam", &ColorSheme::BackgroundCam)
        .Field("CameraBackGroundColor", &ColorSheme::CameraBackGroundColor)
        .Field("EnemyColor", &ColorSheme::EnemyColor)
        .Field("EnemyPathColor", &ColorSheme::EnemyPathColor)
        .Field("ForegroundCam", &ColorSheme::ForegroundCam);
}

void LevelGenerator::Validate(const std::string& file) const {
    const std::string object = file + ": object '" + gameObject().name() + "': ";
    if (Levels.empty()) throw hole::LoadError(object + "field 'Levels': the level list is empty");
    if (Colors.empty()) throw hole::LoadError(object + "field 'Colors': the colour scheme list is empty");
    const std::size_t lights = LightCount();
    for (std::size_t i = 0; i < Colors.size(); ++i) {
        if (Colors[i].ForegroundCam.size() < lights) {
            throw hole::LoadError(object + "field 'Colors': scheme " + std::to_string(i) + " has " +
                                  std::to_string(Colors[i].ForegroundCam.size()) + " light colours for " +
                                  std::to_string(lights) + " lights in 'ForeGroundCams'");
        }
    }
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        CheckLevelTemplate(Levels[i], file,
                           "level " + std::to_string(i) + " of LevelGenerator '" + gameObject().name() + "'");
    }
}

std::size_t LevelGenerator::LightCount() const {
    return ForeGroundCams.size();
}

void LevelGenerator::ApplyScheme(const ColorSheme& scheme) {
    if (Background) Background->color = scheme.BackGround;
    if (Foreground) Foreground->color = scheme.ForeGround;
    if (Foreground2) Foreground2->color = scheme.ForeGround;
    if (hole::Light* light = BackgroundCam.get()) light->color = scheme.BackgroundCam;
    if (hole::Camera* camera = MainCam.get()) camera->backgroundColor = scheme.CameraBackGroundColor;
    if (EnemyMaterial) EnemyMaterial->color = scheme.EnemyColor;
    if (LineRenderMaterial) LineRenderMaterial->color = scheme.EnemyPathColor;
    // The load refuses schemes with too few colours; a scheme changed at run time is applied as far
    // as it goes.
    const std::size_t count = std::min(ForeGroundCams.size(), scheme.ForegroundCam.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (hole::Light* light = ForeGroundCams[i].get()) light->color = scheme.ForegroundCam[i];
    }
}

std::string LevelGenerator::ProgressionName() {
    return "lvl_" + std::to_string(_currentLevelDisplay);
}

int LevelGenerator::InRange(int index, int count) {
    if (count <= 0) return 0;
    const int wrapped = index % count;
    return wrapped < 0 ? wrapped + count : wrapped;
}

void LevelGenerator::OnStart() {
    _currentLevel = hole::Settings::GetInt(kCurrentLevelKey);
    _currentLevelDisplay = hole::Settings::GetInt(kCurrentLevelDisplayKey);
    if (OnlyLevel.IsSet()) {
        Levels = {OnlyLevel};
        _currentLevel = 0;
    }
    // A list that shrank between versions leaves a stored index past its end: wrap it into range.
    const int count = static_cast<int>(Levels.size());
    if (count > 0 && (_currentLevel < 0 || _currentLevel >= count)) {
        hole::Log::Warning("LevelGenerator: stored level " + std::to_string(_currentLevel) +
                           " is outside the " + std::to_string(count) + " levels; playing level " +
                           std::to_string(InRange(_currentLevel, count)));
        _currentLevel = InRange(_currentLevel, count);
    }
    if (UI* ui = UI::Instance.get()) {
        if (UIProgression* progression = ui->Progression.get()) progression->SetUp(_currentLevelDisplay + 1);
    }
    DrawMovePath::Points.clear();
    GenerateLevel(_currentLevel);
    LogProgression(hole::ProgressionStatus::Start);
    hole::Random::InitState(_currentLevel);
    if (!Colors.empty()) SetColor(hole::Random::Range(0, static_cast<int>(Colors.size())));
}

void LevelGenerator::GenerateLevel(int /*index*/) {
    if (_currentLevel < 0 || _currentLevel >= static_cast<int>(Levels.size())) return;
    const hole::TemplateRef& level = Levels[static_cast<std::size_t>(_currentLevel)];
    hole::SceneObject* copy = level.IsSet() ? hole::Instantiate(level) : nullptr;
    if (!copy) return;
    copy->transform().SetParent(&transform(), true);
    CurrentLevel = copy->GetComponent<MovePath>();
}

void LevelGenerator::SetColor(int index) {
    if (index < 0 || index >= static_cast<int>(Colors.size())) return;
    CurrentSheme = Colors[static_cast<std::size_t>(index)];
    ApplyScheme(CurrentSheme);
}

void LevelGenerator::OnLevelComplete() {
    LogProgression(hole::ProgressionStatus::Complete);
    _currentLevel += 1;
    _currentLevelDisplay += 1;
    const int count = static_cast<int>(Levels.size());
    if (_currentLevel >= count) _isRandom = true;
    if (_isRandom) _currentLevel = DrawNextTemplate(count);
    // Said before the commit, so a process killed at any moment has stored either this pair or the
    // one before it; the save soak (scripts/soak-saves.py) holds the game to that.
    hole::Log::Message("LevelGenerator: storing the level counters " + std::string(kCurrentLevelKey) + "=" +
                       std::to_string(_currentLevel) + " " + kCurrentLevelDisplayKey + "=" +
                       std::to_string(_currentLevelDisplay));
    // Both counters in one transaction: a crash never leaves the index and the number apart.
    if (!hole::Settings::SetInts(
            {{kCurrentLevelKey, _currentLevel}, {kCurrentLevelDisplayKey, _currentLevelDisplay}})) {
        hole::Log::Error("LevelGenerator: the level counters could not be stored");
    }
}

int LevelGenerator::DrawNextTemplate(int count) const {
    // Every level seeds the engine's generator with its template index, so a level played the same
    // way leaves the generator in the same state: a draw from that state alone gives the same next
    // template after every win of that template, and a template that draws itself would come back
    // forever. The completed-level count mixed into the draw makes each win draw anew while a run
    // stays repeatable.
    const std::uint32_t mixed =
        hole::Random::Engine().NextUInt() ^ (static_cast<std::uint32_t>(_currentLevelDisplay) * 0x9E3779B9u);
    hole::RandomGenerator draw(static_cast<int>(mixed));
    return draw.Range(0, count);
}

void LevelGenerator::ResetLevel() {
    _currentLevel = 0;
    hole::Settings::SetInt(kCurrentLevelKey, 0);
}

void LevelGenerator::ResetLevels() {
    hole::Settings::SetInt(kCurrentLevelKey, 0);
}

void LevelGenerator::Reflect(hole::TypeBuilder<LevelGenerator>& t) {
    t.Field("Levels", &LevelGenerator::Levels)
        .Field("Background", &LevelGenerator::Background)
        .Field("Foreground", &LevelGenerator::Foreground)
        .Field("Foreground2", &LevelGenerator::Foreground2)
        .Field("EnemyMaterial", &LevelGenerator::EnemyMaterial)
        .Field("LineRenderMaterial", &LevelGenerator::LineRenderMaterial)
        .Field("BackgroundCam", &LevelGenerator::BackgroundCam)
        .Field("ForeGroundCams", &LevelGenerator::ForeGroundCams)
        .Field("MainCam", &LevelGenerator::MainCam)
        .Field("Colors", &LevelGenerator::Colors)
        .Field("PlayerModel", &LevelGenerator::PlayerModel)
        .Method("ResetLevels", &LevelGenerator::ResetLevels);
}

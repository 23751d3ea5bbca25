#include "levels/LevelGenerator.h"

#include "platform/assets/TypeRegistry.h"

void LevelGenerator::ColorSheme::Reflect(hole::TypeBuilder<ColorSheme>& t) {
    t.Field("BackGround", &ColorSheme::BackGround)
        .Field("ForeGround", &ColorSheme::ForeGround)
        .Field("BackgroundCam", &ColorSheme::BackgroundCam)
        .Field("CameraBackGroundColor", &ColorSheme::CameraBackGroundColor)
        .Field("EnemyColor", &ColorSheme::EnemyColor)
        .Field("EnemyPathColor", &ColorSheme::EnemyPathColor)
        .Field("ForegroundCam", &ColorSheme::ForegroundCam);
}

std::string LevelGenerator::ProgressionName() {
    return "lvl_" + std::to_string(_currentLevelDisplay);
}

void LevelGenerator::OnStart() {}
void LevelGenerator::GenerateLevel(int) {}
void LevelGenerator::SetColor(int) {}
void LevelGenerator::OnLevelComplete() {}
void LevelGenerator::ResetLevel() {}
void LevelGenerator::ResetLevels() {}

void LevelGenerator::Reflect(hole::TypeBuilder<LevelGenerator>& t) {
    t.Field("Levels", &LevelGenerator::Levels)
        .Field("Colors", &LevelGenerator::Colors)
        .Field("PlayerModel", &LevelGenerator::PlayerModel)
        .Method("ResetLevels", &LevelGenerator::ResetLevels);
}

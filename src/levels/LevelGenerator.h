#pragma once
// LevelGenerator: decides which level is played and how it looks. The levels are an ordered list of
// level templates (MovePath roots). Two counters kept in the persistent settings record the progress:
// the index of the next template ("_currentLevel") and the number of completed levels
// ("_currentLevelDisplay"), which keeps counting past the end of the list. Each game scene start
// copies the current template, shows the level numbers, logs the level start and recolours the scene
// with a scheme drawn from the engine's random generator seeded with the template index, so a template
// always shows the same colours. Once the list is exhausted, templates are drawn at random.

#include <string>
#include <vector>

#include "platform/assets/Template.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include "levels/SceneDataCheck.h"

#include "platform/render/Material.h"

namespace hole {
template <class T>
class TypeBuilder;
class SceneObject;
class Light;
class Camera;
}  // namespace hole

class MovePath;

class LevelGenerator : public hole::Component, public SceneDataCheck {
public:
    // One colour scheme of the level.
    struct ColorSheme {
        hole::Color BackGround;
        hole::Color ForeGround;
        hole::Color BackgroundCam;
        hole::Color CameraBackGroundColor;
        hole::Color EnemyColor;
        hole::Color EnemyPathColor;
        std::vector<hole::Color> ForegroundCam;  // one per light in ForeGroundCams

        static void Reflect(hole::TypeBuilder<ColorSheme>& t);
    };

    // The persistent keys of the two counters.
    static constexpr const char* kCurrentLevelKey = "_currentLevel";
    static constexpr const char* kCurrentLevelDisplayKey = "_currentLevelDisplay";

    // --- class-wide state (outlives scene reloads) --------------------------------------------------
    static inline int _currentLevel = 0;         // the template index in use
    static inline int _currentLevelDisplay = 0;  // the completed-level counter
    // Whether a level was won since the completed-level counter read `completedMark`: a win is the
    // one level end that advances it.
    static bool WonSince(int completedMark) { return _currentLevelDisplay > completedMark; }
    // When set (the --level-file option), every game scene plays this template in place of Levels.
    static inline hole::TemplateRef OnlyLevel;

private:
    static inline bool _isRandom = false;  // set once the list was exhausted; memory only

public:
    // --- stored with the scene ---------------------------------------------------------------------
    std::vector<hole::TemplateRef> Levels;
    // The copy of the current template made for this scene.
    hole::Ref<MovePath> CurrentLevel;
    // Shared materials and the lights and camera the scheme colours.
    hole::MaterialRef Background;                        // BackGround
    hole::MaterialRef Foreground;                        // ForeGround
    hole::MaterialRef Foreground2;                       // ForeGround as well
    hole::MaterialRef EnemyMaterial;                     // EnemyColor
    hole::MaterialRef LineRenderMaterial;                // EnemyPathColor
    hole::Ref<hole::Light> BackgroundCam;                // BackgroundCam
    std::vector<hole::Ref<hole::Light>> ForeGroundCams;  // light i takes ForegroundCam[i]
    hole::Ref<hole::Camera> MainCam;                     // background colour: CameraBackGroundColor
    std::vector<ColorSheme> Colors;
    // The scheme in force.
    static inline ColorSheme CurrentSheme;
    hole::Ref<hole::SceneObject> PlayerModel;  // nothing reads it

    // --- operations --------------------------------------------------------------------------------
    // Loads the counters, then builds and colours the level (called by GameManager at creation).
    void OnStart();
    // Copies Levels[_currentLevel] under the generator's object (`index` selects nothing).
    void GenerateLevel(int index);
    // Applies Colors[index] to the materials, lights and camera.
    void SetColor(int index);
    // Logs the completion, advances the counters and stores both in one transaction.
    void OnLevelComplete();
    // Template index back to 0, in memory and in the settings.
    void ResetLevel();
    // Stored template index back to 0; memory unchanged.
    void ResetLevels();

    static bool IsRandom() { return _isRandom; }
    // Forgets random mode, as a restart of the application does (tests and tools).
    static void ResetRandomMode() { _isRandom = false; }
    // The progression name of the completed-level counter: "lvl_" + decimal.
    static std::string ProgressionName();

    // Refuses an empty level or scheme list, a scheme with fewer light colours than lights, and a
    // level whose player path has no points or no length.
    void Validate(const std::string& file) const override;

    // `index` brought into [0, count) by wrapping (0 for an empty list).
    static int InRange(int index, int count);

    static void Reflect(hole::TypeBuilder<LevelGenerator>& t);

private:
    // Colours the materials, lights and camera.
    void ApplyScheme(const ColorSheme& scheme);
    // The number of lights in ForeGroundCams.
    std::size_t LightCount() const;
    // The template after a win in random mode, in [0, count).
    int DrawNextTemplate(int count) const;
};

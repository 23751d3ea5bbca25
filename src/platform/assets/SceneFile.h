#pragma once
// A scene of the build list made from a scene file in assets/.

#include <memory>
#include <mutex>
#include <string>

#include "platform/assets/SceneDocument.h"
#include "platform/core/SceneManager.h"

namespace hole {

class SceneFile : public SceneSource {
public:
    // `assetPath` relative to the assets folder, e.g. "scenes/game.json".
    explicit SceneFile(std::string assetPath) : assetPath_(std::move(assetPath)) {}
    // A scene given as text (tests); `name` stands for the file in errors.
    static std::shared_ptr<SceneFile> FromText(std::string name, std::string text);

    bool Prepare(std::string& error, const std::function<void(float)>& progress) override;
    bool Populate(Scene& scene, std::vector<SceneObject*>& created, std::string& error) override;
    // One object, or the fields of one component, per piece.
    std::unique_ptr<SceneBuild> BeginPopulate(Scene& scene, std::vector<SceneObject*>& created) override;
    const std::string& assetPath() const { return assetPath_; }

private:
    std::string assetPath_;
    std::string text_;  // for scenes given as text
    std::shared_ptr<const SceneDocument> document_;
    std::mutex mutex_;
};

}  // namespace hole

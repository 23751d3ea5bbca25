#pragma once
// ValidatedScene: a scene of the build list whose level data is checked when it loads. It builds the
// scene through the wrapped source, then runs Validate on every SceneDataCheck component; a problem
// fails the load (the engine removes what was built and logs the error), so a broken level list or
// colour scheme never reaches play.

#include <memory>
#include <string>

#include "platform/assets/SceneFile.h"
#include "platform/core/SceneManager.h"

class ValidatedScene : public hole::SceneSource {
public:
    explicit ValidatedScene(std::shared_ptr<hole::SceneFile> file) : file_(std::move(file)) {}

    bool Prepare(std::string& error, const std::function<void(float)>& progress) override {
        return file_->Prepare(error, progress);
    }
    bool Populate(hole::Scene& scene, std::vector<hole::SceneObject*>& created, std::string& error) override;
    // The file's build in pieces, then the checks once every object is built.
    std::unique_ptr<hole::SceneBuild> BeginPopulate(hole::Scene& scene,
                                                    std::vector<hole::SceneObject*>& created) override;

    // Runs every check of the built objects; throws hole::LoadError.
    static void Check(const std::vector<hole::SceneObject*>& created, const std::string& file);

private:
    std::shared_ptr<hole::SceneFile> file_;
};

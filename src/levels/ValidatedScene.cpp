/*
 * Wraps another scene source and adds a data check once its objects are built. The direct route
 * builds and checks in one call; the stepwise route wraps the inner build in a CheckedBuild, which
 * checks after the last step. Both turn a LoadError into the error string; other exceptions pass
 * through.
 */
#include "levels/ValidatedScene.h"

#include "levels/SceneDataCheck.h"
#include "platform/assets/LoadError.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

bool ValidatedScene::Populate(hole::Scene& scene, std::vector<hole::SceneObject*>& created,
                              std::string& error) {
    // Marks where this build's objects begin: with 3 entries already in the list and 5 added, only
    // indices 3 to 7 are checked.
    const std::size_t first = created.size();
    if (!file_->Populate(scene, created, error)) return false;
    try {
        Check(std::vector<hole::SceneObject*>(created.begin() + static_cast<std::ptrdiff_t>(first),
                                              created.end()),
              file_->assetPath());
        return true;
    } catch (const hole::LoadError& e) {
        error = e.what();
        return false;
    }
}

namespace {

// Holds references to the scene and the object list, so both must outlive the build.
class CheckedBuild : public hole::SceneBuild {
public:
    CheckedBuild(std::unique_ptr<hole::SceneBuild> inner, hole::Scene& scene,
                 std::vector<hole::SceneObject*>& created, std::string file)
        : inner_(std::move(inner)),
          scene_(scene),
          created_(created),
          first_(created.size()),
          file_(std::move(file)) {}

    bool Step(const std::function<bool()>& keepGoing, std::string& error) override {
        // False means the inner build has more to do, so the check waits for a complete scene.
        if (!inner_->Step(keepGoing, error)) return false;
        // An inner build that ended with an error is passed on unchecked, its message kept.
        if (!error.empty()) return true;
        try {
            ValidatedScene::Check(std::vector<hole::SceneObject*>(
                                      created_.begin() + static_cast<std::ptrdiff_t>(first_), created_.end()),
                                  file_);
        } catch (const hole::LoadError& e) {
            error = e.what();
            // Nothing of a scene that fails its checks stays built.
            for (hole::SceneObject* root : std::vector<hole::SceneObject*>(scene_.rootObjects()))
                scene_.engine().DestroyImmediate(root);
            // Drops the pointers to the objects just destroyed and keeps the entries that were
            // there before.
            created_.resize(first_);
        }
        return true;
    }

private:
    std::unique_ptr<hole::SceneBuild> inner_;
    hole::Scene& scene_;
    std::vector<hole::SceneObject*>& created_;
    std::size_t first_;
    std::string file_;
};

}  // namespace

std::unique_ptr<hole::SceneBuild> ValidatedScene::BeginPopulate(hole::Scene& scene,
                                                                std::vector<hole::SceneObject*>& created) {
    return std::make_unique<CheckedBuild>(file_->BeginPopulate(scene, created), scene, created,
                                          file_->assetPath());
}

void ValidatedScene::Check(const std::vector<hole::SceneObject*>& created, const std::string& file) {
    for (hole::SceneObject* object : created) {
        for (const auto& component : object->components()) {
            // A cross-cast: SceneDataCheck is a separate base beside Component, so only a run-time
            // cast finds it. The first component that throws ends the whole check.
            if (const auto* check = dynamic_cast<const SceneDataCheck*>(component.get()))
                check->Validate(file);
        }
    }
}

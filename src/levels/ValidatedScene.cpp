#include "levels/ValidatedScene.h"

#include "levels/SceneDataCheck.h"
#include "platform/assets/LoadError.h"
#include "platform/core/SceneObject.h"

bool ValidatedScene::Populate(hole::Scene& scene, std::vector<hole::SceneObject*>& created,
                              std::string& error) {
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

void ValidatedScene::Check(const std::vector<hole::SceneObject*>& created, const std::string& file) {
    for (hole::SceneObject* object : created) {
        for (const auto& component : object->components()) {
            if (const auto* check = dynamic_cast<const SceneDataCheck*>(component.get()))
                check->Validate(file);
        }
    }
}

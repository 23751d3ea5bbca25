#include "platform/assets/SceneFile.h"

#include "platform/assets/LoadError.h"
#include "platform/assets/SceneBuilder.h"

namespace hole {

std::shared_ptr<SceneFile> SceneFile::FromText(std::string name, std::string text) {
    auto file = std::make_shared<SceneFile>(std::move(name));
    file->text_ = std::move(text);
    return file;
}

bool SceneFile::Prepare(std::string& error, const std::function<void(float)>& progress) {
    std::lock_guard lock(mutex_);
    if (document_) return true;
    try {
        progress(0.1f);
        document_ =
            text_.empty() ? SceneDocuments::Get(assetPath_) : SceneDocuments::FromText(assetPath_, text_);
        progress(1.0f);
        return true;
    } catch (const LoadError& e) {
        error = e.what();
        return false;
    }
}

bool SceneFile::Populate(Scene& scene, std::vector<SceneObject*>& created, std::string& error) {
    std::shared_ptr<const SceneDocument> document;
    {
        std::lock_guard lock(mutex_);
        document = document_;
    }
    if (!document) {
        error = assetPath_ + ": not prepared";
        return false;
    }
    try {
        SceneBuilder::Build(*document, scene, nullptr, created);
        return true;
    } catch (const LoadError& e) {
        error = e.what();
        return false;
    }
}

}  // namespace hole

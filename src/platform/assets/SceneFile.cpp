/*
 * Loads a scene in two stages: Prepare obtains the parsed document, then Populate builds it in one
 * call or BeginPopulate returns a build that advances by Step. The stages share document_, which
 * is touched under mutex_. LoadErrors from parsing and building are turned into error strings
 * here.
 */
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
    // Repeated calls return at once without reporting progress; after a failure document_ is still
    // null, so the next call tries again.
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

namespace {

class FileBuild : public SceneBuild {
public:
    FileBuild(std::shared_ptr<const SceneDocument> document, Scene& scene, std::vector<SceneObject*>& created)
        : document_(std::move(document)), scene_(scene), created_(created) {}

    bool Step(const std::function<bool()>& keepGoing, std::string& error) override {
        try {
            // Created on the first Step because the constructor can itself throw LoadError, which
            // the catch below turns into `error`.
            if (!build_)
                build_ = std::make_unique<SceneBuilder::Incremental>(*document_, scene_, nullptr, created_);
            return build_->Step(keepGoing);
        } catch (const LoadError& e) {
            error = e.what();
            // True means there is nothing left to do, not that it worked: the caller must look at
            // `error`.
            return true;
        }
    }

private:
    // Keeps the document alive for build_, which refers into it; being declared earlier, it is
    // destroyed later.
    std::shared_ptr<const SceneDocument> document_;
    Scene& scene_;
    std::vector<SceneObject*>& created_;
    std::unique_ptr<SceneBuilder::Incremental> build_;
};

class FailedBuild : public SceneBuild {
public:
    explicit FailedBuild(std::string error) : error_(std::move(error)) {}
    bool Step(const std::function<bool()>&, std::string& error) override {
        error = error_;
        return true;
    }

private:
    std::string error_;
};

}  // namespace

std::unique_ptr<SceneBuild> SceneFile::BeginPopulate(Scene& scene, std::vector<SceneObject*>& created) {
    std::shared_ptr<const SceneDocument> document;
    {
        std::lock_guard lock(mutex_);
        // Copying the pointer lets the build run without holding the mutex.
        document = document_;
    }
    // The failure is delivered by the first Step, so callers handle it like any other build error.
    if (!document) return std::make_unique<FailedBuild>(assetPath_ + ": not prepared");
    return std::make_unique<FileBuild>(std::move(document), scene, created);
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
        // On an error the builder has already removed its objects from `scene` and `created`
        // before the exception arrives here.
        SceneBuilder::Build(*document, scene, nullptr, created);
        return true;
    } catch (const LoadError& e) {
        error = e.what();
        return false;
    }
}

}  // namespace hole

#pragma once
// A template (prefab): a file holding one tree of scene objects, or an object of the scene to copy.
//
// In scene files a template field is the asset path of a template file ("templates/hole.json") or
// the id of an object in the same file. A template file is checked completely the first time it is
// referenced, so a broken template fails the load of the scene that names it.

#include <memory>
#include <string>

#include "platform/assets/FieldTraits.h"
#include "platform/assets/SceneDocument.h"
#include "platform/core/Ref.h"

namespace hole {

class SceneObject;

// Throws LoadError unless the document holds exactly one root object, as a template file must (an
// instance of a file with several would leave the others beside it, unlike any template).
void RequireTemplateRoot(const SceneDocument& document);

struct TemplateRef {
    std::string path;                               // set for template files
    std::shared_ptr<const SceneDocument> document;  // the parsed file
    Ref<SceneObject> object;                        // set for objects of the scene

    bool IsSet() const { return document != nullptr || static_cast<bool>(object); }
    // The template's root object name (for messages and lists).
    std::string RootName() const;
    // A reference to a template file; throws LoadError when it does not load.
    static TemplateRef FromFile(const std::string& assetPath);
};

template <>
struct FieldTraits<TemplateRef> {
    static void Read(const nlohmann::json& j, TemplateRef& v, const LoadContext& ctx);
    static void Copy(const TemplateRef& from, TemplateRef& to, const CopyContext& ctx) {
        to = from;
        to.object = Ref<SceneObject>(ctx.Map(from.object.get()));
    }
    // A template file by its path; an object of the scene by its id (null when it is not written).
    static nlohmann::ordered_json Write(const TemplateRef& v, const SaveContext& ctx);
};

}  // namespace hole

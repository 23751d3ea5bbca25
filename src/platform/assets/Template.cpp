/*
 * Turns template references into JSON and back, in two forms: the path of a template file, or the
 * id of an object in the same file. A path is loaded, checked for its single root and validated
 * before the field is assigned, so a failed load leaves the old value in place.
 */
#include "platform/assets/Template.h"

#include "platform/assets/SceneBuilder.h"
#include "platform/core/SceneObject.h"

namespace hole {

std::string TemplateRef::RootName() const {
    if (object) return object->name();
    if (document && !document->json["objects"].empty()) {
        const auto& root = document->json["objects"][0];
        if (root.contains("name") && root["name"].is_string()) return root["name"].get<std::string>();
    }
    return {};
}

void RequireTemplateRoot(const SceneDocument& document) {
    if (document.json["objects"].size() != 1)
        throw LoadError(document.file + ": a template holds exactly one root object");
}

TemplateRef TemplateRef::FromFile(const std::string& assetPath) {
    TemplateRef ref;
    ref.path = assetPath;
    ref.document = SceneDocuments::Get(assetPath);
    RequireTemplateRoot(*ref.document);
    SceneBuilder::Validate(ref.document);
    return ref;
}

nlohmann::ordered_json FieldTraits<TemplateRef>::Write(const TemplateRef& v, const SaveContext& ctx) {
    // The path goes first, since reading it brings the document back. An object outside the
    // written trees has no id and ends as null.
    if (!v.path.empty()) return v.path;
    if (v.object) {
        if (const std::optional<long long> id = ctx.IdOf(v.object.get())) return *id;
    }
    return nullptr;
}

void FieldTraits<TemplateRef>::Read(const nlohmann::json& j, TemplateRef& v, const LoadContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (j.is_number_integer()) {
        const long long id = detail::WholeNumber(j, ctx);
        SceneObject* object = ctx.ObjectById(id);
        if (!object) ctx.Fail("no object with id " + std::to_string(id) + " in this file");
        // Drops any old path and document first: Write prefers a path, so one left behind would
        // hide the new object.
        v = {};
        v.object = Ref<SceneObject>(object);
        return;
    }
    if (!j.is_string()) ctx.Fail("expected the path of a template file or an object id");
    try {
        v = TemplateRef::FromFile(j.get<std::string>());
    } catch (const LoadError& e) {
        ctx.Fail(std::string("template does not load: ") + e.what());
    }
}

}  // namespace hole

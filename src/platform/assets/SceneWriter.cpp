#include "platform/assets/SceneWriter.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/assets/JsonText.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/AtomicFile.h"

namespace hole {
namespace {

// Everything the written trees hold, in the order they are walked (an object, its components, then
// its children).
struct TreeIndex {
    std::unordered_map<const void*, std::size_t> order;

    void Add(const SceneObject& object) {
        if (object.IsDestroyed()) return;
        order.emplace(&object, order.size());
        // A template instance is written as its entry: what lies inside it comes from the template.
        if (!object.templatePath().empty()) return;
        for (const auto& component : object.components()) {
            if (!component->IsDestroyed()) order.emplace(component.get(), order.size());
        }
        for (const Transform* child : object.transform().children()) Add(child->gameObject());
    }
    bool Contains(const void* target) const { return target && order.count(target) != 0; }
};

// A component on the root of a template instance is referred to by the instance's id (the loader
// finds the component of the asked type on the object).
const void* Referable(const Component* component) {
    if (component && !component->gameObject().templatePath().empty()) return &component->gameObject();
    return component;
}

// First pass: notes which targets inside the trees are referenced.
class ReferenceCollector : public SaveContext {
public:
    explicit ReferenceCollector(const TreeIndex& index) : index_(index) {}
    std::optional<long long> IdOf(const SceneObject* object) const override { return Note(object); }
    std::optional<long long> IdOf(const Component* component) const override {
        return Note(Referable(component));
    }
    std::unordered_set<const void*> referenced;

private:
    std::optional<long long> Note(const void* target) const {
        if (!index_.Contains(target)) return std::nullopt;
        const_cast<ReferenceCollector*>(this)->referenced.insert(target);
        return 0;
    }
    const TreeIndex& index_;
};

// Second pass: the referenced targets numbered from 1 in walk order.
class IdTable : public SaveContext {
public:
    IdTable(const TreeIndex& index, const std::unordered_set<const void*>& referenced) {
        std::vector<std::pair<std::size_t, const void*>> sorted;
        for (const void* target : referenced) sorted.emplace_back(index.order.at(target), target);
        std::sort(sorted.begin(), sorted.end());
        long long next = 1;
        for (const auto& entry : sorted) ids_[entry.second] = next++;
    }
    std::optional<long long> IdOf(const SceneObject* object) const override { return Find(object); }
    std::optional<long long> IdOf(const Component* component) const override {
        return Find(Referable(component));
    }

private:
    std::optional<long long> Find(const void* target) const {
        auto it = ids_.find(target);
        if (it == ids_.end()) return std::nullopt;
        return it->second;
    }
    std::unordered_map<const void*, long long> ids_;
};

// Asking the collector would count the object's own id as a reference, so the first pass skips it.
void PutId(nlohmann::ordered_json& out, const SaveContext& ctx, bool numbering, const SceneObject* object,
           const Component* component) {
    if (!numbering) return;
    const std::optional<long long> id = object ? ctx.IdOf(object) : ctx.IdOf(component);
    if (id) out["id"] = *id;
}

// An object's rotation: the Euler angles it was set from while they still hold, so a file's angles
// are written back as they were read; otherwise the angles taken apart from the rotation.
nlohmann::ordered_json RotationJson(const Transform& t, const SaveContext& ctx) {
    if (const std::optional<Vector3>& given = t.localEulerHint()) return detail::EulerJson(*given);
    return FieldTraits<Quaternion>::Write(t.localRotation(), ctx);
}

// The entry of a template instance: the template's path and the root's own values, all of them (the
// template's root may differ from the defaults).
nlohmann::ordered_json WriteInstance(const SceneObject& object, const SaveContext& ctx, bool numbering) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    PutId(out, ctx, numbering, &object, nullptr);
    out["template"] = object.templatePath();
    out["name"] = object.name();
    out["tag"] = object.tag();
    out["layer"] = object.layer();
    out["active"] = object.activeSelf();
    const Transform& t = object.transform();
    out["position"] = FieldTraits<Vector3>::Write(t.localPosition(), ctx);
    out["rotation"] = RotationJson(t, ctx);
    out["scale"] = FieldTraits<Vector3>::Write(t.localScale(), ctx);
    return out;
}

nlohmann::ordered_json WriteObject(const SceneObject& object, const SaveContext& ctx, bool numbering) {
    if (!object.templatePath().empty()) return WriteInstance(object, ctx, numbering);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    PutId(out, ctx, numbering, &object, nullptr);
    out["name"] = object.name();
    if (object.tag() != "Untagged") out["tag"] = object.tag();
    if (object.layer() != 0) out["layer"] = object.layer();
    if (!object.activeSelf()) out["active"] = false;
    const Transform& t = object.transform();
    out["position"] = FieldTraits<Vector3>::Write(t.localPosition(), ctx);
    const nlohmann::ordered_json rotation = RotationJson(t, ctx);
    if (rotation != nlohmann::ordered_json::array({0.0, 0.0, 0.0})) out["rotation"] = rotation;
    if (t.localScale() != Vector3::One()) out["scale"] = FieldTraits<Vector3>::Write(t.localScale(), ctx);

    nlohmann::ordered_json components = nlohmann::ordered_json::array();
    for (const auto& component : object.components()) {
        if (component->IsDestroyed()) continue;
        const TypeInfo* info = TypeRegistry::Instance().Find(*component);
        if (!info || !info->create) continue;
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["type"] = info->name;
        PutId(entry, ctx, numbering, nullptr, component.get());
        if (!component->enabled()) entry["enabled"] = false;
        info->WriteFields(component.get(), entry, ctx);
        components.push_back(std::move(entry));
    }
    if (!components.empty()) out["components"] = std::move(components);

    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const Transform* child : t.children()) {
        if (!child->gameObject().IsDestroyed())
            children.push_back(WriteObject(child->gameObject(), ctx, numbering));
    }
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

nlohmann::ordered_json WriteAll(const std::vector<const SceneObject*>& roots, const SaveContext& ctx,
                                bool numbering) {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const SceneObject* root : roots) {
        if (root && !root->IsDestroyed()) objects.push_back(WriteObject(*root, ctx, numbering));
    }
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["objects"] = std::move(objects);
    return document;
}

}  // namespace

nlohmann::ordered_json SceneWriter::Write(const std::vector<const SceneObject*>& roots) {
    TreeIndex index;
    for (const SceneObject* root : roots) {
        if (root) index.Add(*root);
    }
    ReferenceCollector collector(index);
    WriteAll(roots, collector, false);
    return WriteAll(roots, IdTable(index, collector.referenced), true);
}

std::string SceneWriter::ToText(const std::vector<const SceneObject*>& roots) {
    return JsonText::Dump(Write(roots));
}

std::string SceneWriter::SceneText(const Scene& scene) {
    std::vector<const SceneObject*> roots(scene.rootObjects().begin(), scene.rootObjects().end());
    return ToText(roots);
}

bool SceneWriter::WriteFile(const std::filesystem::path& path, const std::vector<const SceneObject*>& roots,
                            std::string* error) {
    return AtomicFile::Write(path, ToText(roots), error);
}

}  // namespace hole

#include "platform/assets/SceneBuilder.h"

#include <mutex>
#include <set>
#include <string_view>
#include <unordered_map>

#include "platform/assets/LoadError.h"
#include "platform/assets/Template.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"

namespace hole {
namespace {

bool IsObjectKey(std::string_view key) {
    static constexpr std::string_view kKeys[] = {"id",         "name",     "tag",      "layer",
                                                 "active",     "position", "rotation", "scale",
                                                 "components", "children", "template"};
    for (std::string_view k : kKeys) {
        if (k == key) return true;
    }
    return false;
}
bool IsComponentKey(std::string_view key) {
    return key == "type" || key == "id" || key == "enabled";
}

// One id space: a file, or one template instance inside it.
class BuildContext : public LoadContext {
public:
    BuildContext(const SceneDocument& document, Scene& scene) : document_(document), scene_(scene) {}

    SceneObject* ObjectById(long long id) const override {
        auto it = objects_.find(id);
        return it == objects_.end() ? nullptr : it->second;
    }
    Component* ComponentById(long long id) const override {
        auto it = components_.find(id);
        return it == components_.end() ? nullptr : it->second;
    }
    const std::string& file() const override { return document_.file; }
    std::string Describe(const std::string& problem) const override {
        std::string message = document_.file + ": object '" + objectName_ + "'";
        if (!fieldName_.empty()) message += ": field '" + fieldName_ + "'";
        return message + ": " + problem;
    }

    void BuildObjects(const nlohmann::json& list, Transform* parent, std::vector<SceneObject*>& created) {
        for (const nlohmann::json& entry : list) BuildObject(entry, parent, created);
    }

    // Second pass: fields, now that every id of this file is known.
    void ReadFields() {
        for (const PendingComponent& pending : pending_) {
            objectName_ = pending.component->gameObject().name();
            const TypeInfo& info = *pending.info;
            for (auto it = pending.json->begin(); it != pending.json->end(); ++it) {
                if (IsComponentKey(it.key())) continue;
                fieldName_ = it.key();
                const FieldInfo* field = info.FindField(it.key());
                if (!field) Fail("no such field in " + info.name);
                field->read(pending.component, it.value(), *this);
            }
            fieldName_.clear();
        }
    }

private:
    struct PendingComponent {
        Component* component;
        const TypeInfo* info;
        const nlohmann::json* json;
    };

    void Remember(long long id, SceneObject* object, Component* component) {
        if (objects_.count(id) || components_.count(id))
            Fail("the id " + std::to_string(id) + " is used twice");
        if (object) objects_[id] = object;
        if (component) components_[id] = component;
    }

    static long long ReadId(const nlohmann::json& entry, const BuildContext& ctx) {
        const nlohmann::json& id = entry["id"];
        if (!id.is_number_integer()) ctx.Fail("an id must be a whole number");
        return id.get<long long>();
    }

    void ApplyObjectValues(const nlohmann::json& entry, SceneObject& object) {
        for (const char* key : {"position", "rotation", "scale"}) {
            if (!entry.contains(key)) continue;
            fieldName_ = key;
            Vector3 value;
            detail::ReadFloats(entry[key], &value.x, 3, *this);
            Transform& t = object.transform();
            if (key[0] == 'p') t.SetLocalPosition(value);
            if (key[0] == 'r') t.SetLocalEulerAngles(value);
            if (key[0] == 's') t.SetLocalScale(value);
        }
        if (entry.contains("tag")) {
            fieldName_ = "tag";
            std::string tag;
            FieldTraits<std::string>::Read(entry["tag"], tag, *this);
            object.SetTag(std::move(tag));
        }
        if (entry.contains("layer")) {
            fieldName_ = "layer";
            int layer = 0;
            FieldTraits<int>::Read(entry["layer"], layer, *this);
            if (layer < 0 || layer > 31) Fail("a layer is 0..31");
            object.SetLayer(layer);
        }
        if (entry.contains("active")) {
            fieldName_ = "active";
            bool active = true;
            FieldTraits<bool>::Read(entry["active"], active, *this);
            object.SetActive(active);
        }
        fieldName_.clear();
    }

    void BuildObject(const nlohmann::json& entry, Transform* parent, std::vector<SceneObject*>& created) {
        // Copied from a string, not assigned from a literal: GCC 12 reports a false -Wrestrict for that.
        static const std::string kUnnamed = "?";
        objectName_ = kUnnamed;
        fieldName_.clear();
        if (!entry.is_object()) Fail("expected an object, found " + std::string(entry.type_name()));
        if (entry.contains("name")) {
            if (!entry["name"].is_string()) Fail("a name must be a string");
            objectName_ = entry["name"].get<std::string>();
        }
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (!IsObjectKey(it.key())) {
                fieldName_ = it.key();
                Fail("unknown object key");
            }
        }
        if (entry.contains("template")) {
            BuildTemplateInstance(entry, parent, created);
            return;
        }
        SceneObject* object = scene_.NewObject(objectName_, parent);
        created.push_back(object);
        if (entry.contains("id")) Remember(ReadId(entry, *this), object, nullptr);
        ApplyObjectValues(entry, *object);

        if (entry.contains("components")) {
            const nlohmann::json& components = entry["components"];
            if (!components.is_array()) Fail("\"components\" must be an array");
            for (const nlohmann::json& c : components) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    Fail("a component needs a \"type\" name");
                }
                const std::string type = c["type"].get<std::string>();
                const TypeInfo* info = TypeRegistry::Instance().Find(type);
                if (!info || !info->create) Fail("unknown component type '" + type + "'");
                Component* component = object->Attach(info->create(), false);
                if (c.contains("enabled")) {
                    fieldName_ = "enabled";
                    bool enabled = true;
                    FieldTraits<bool>::Read(c["enabled"], enabled, *this);
                    component->SetEnabled(enabled);
                    fieldName_.clear();
                }
                if (c.contains("id")) Remember(ReadId(c, *this), nullptr, component);
                pending_.push_back({component, info, &c});
            }
        }
        if (entry.contains("children")) {
            const nlohmann::json& children = entry["children"];
            if (!children.is_array()) Fail("\"children\" must be an array");
            const std::string name = objectName_;
            for (const nlohmann::json& child : children) BuildObject(child, &object->transform(), created);
            objectName_ = name;
        }
    }

    void BuildTemplateInstance(const nlohmann::json& entry, Transform* parent,
                               std::vector<SceneObject*>& created) {
        fieldName_ = "template";
        if (!entry["template"].is_string()) Fail("a template is the path of a template file");
        std::shared_ptr<const SceneDocument> document;
        try {
            document = SceneDocuments::Get(entry["template"].get<std::string>());
        } catch (const LoadError& e) {
            Fail(e.what());
        }
        fieldName_.clear();
        const std::size_t first = created.size();
        BuildContext inner(*document, scene_);
        inner.BuildObjects(document->json["objects"], parent, created);
        inner.ReadFields();
        if (created.size() == first) Fail("the template has no objects");
        SceneObject* root = created[first];
        if (entry.contains("name")) root->SetName(objectName_);
        if (entry.contains("id")) Remember(ReadId(entry, *this), root, nullptr);
        ApplyObjectValues(entry, *root);
    }

    const SceneDocument& document_;
    Scene& scene_;
    std::unordered_map<long long, SceneObject*> objects_;
    std::unordered_map<long long, Component*> components_;
    std::vector<PendingComponent> pending_;
    std::string objectName_ = "?";
    std::string fieldName_;
};

}  // namespace

void SceneBuilder::Build(const SceneDocument& document, Scene& scene, Transform* parent,
                         std::vector<SceneObject*>& created) {
    const std::size_t first = created.size();
    try {
        BuildContext context(document, scene);
        context.BuildObjects(document.json["objects"], parent, created);
        context.ReadFields();
    } catch (...) {
        // Remove what was built (no hook has run on it), then report.
        Engine& engine = scene.engine();
        // Pick the tops first: destroying one frees its children, which the list also holds.
        std::vector<SceneObject*> tops;
        for (auto it = created.begin() + static_cast<std::ptrdiff_t>(first); it != created.end(); ++it) {
            Transform* up = (*it)->transform().parent();
            if (up == parent || !up) tops.push_back(*it);
        }
        created.resize(first);
        for (SceneObject* top : tops) engine.DestroyImmediate(top);
        throw;
    }
}

void SceneBuilder::Validate(const SceneDocument& document) {
    static std::mutex mutex;
    static std::set<const SceneDocument*> validated;
    {
        std::lock_guard lock(mutex);
        if (validated.count(&document)) return;
    }
    Engine& engine = Engine::Get();
    Scene scratch(engine, "template check", -1);
    std::vector<SceneObject*> created;
    Build(document, scratch, nullptr, created);
    for (SceneObject* root : std::vector<SceneObject*>(scratch.rootObjects())) engine.DestroyImmediate(root);
    std::lock_guard lock(mutex);
    validated.insert(&document);
}

}  // namespace hole

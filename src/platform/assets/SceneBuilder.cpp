#include "platform/assets/SceneBuilder.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

#include "platform/assets/LoadError.h"
#include "platform/assets/Template.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"

namespace hole {
namespace {

// The files being built on this thread, outermost first: a file met again inside itself (an instance
// of itself, two templates that instance each other, a template field naming its own file) would be
// built without end, so it is refused with the whole chain.
class FileChain {
public:
    explicit FileChain(const std::string& file) {
        std::vector<std::string>& chain = Files();
        for (const std::string& open : chain) {
            if (open != file) continue;
            std::string text;
            for (const std::string& f : chain) text += f + " -> ";
            throw LoadError("templates form a cycle: " + text + file);
        }
        if (chain.size() >= SceneBuilder::kMaxTemplateChain)
            throw LoadError(file + ": templates nest more than " +
                            std::to_string(SceneBuilder::kMaxTemplateChain) + " files deep");
        chain.push_back(file);
    }
    ~FileChain() { Files().pop_back(); }
    FileChain(const FileChain&) = delete;
    FileChain& operator=(const FileChain&) = delete;

private:
    static std::vector<std::string>& Files() {
        thread_local std::vector<std::string> files;
        return files;
    }
};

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
    // `depth`: how deep in the object tree this file's top objects lie (a template instance's own
    // objects lie as deep as the instance).
    BuildContext(const SceneDocument& document, Scene& scene, std::size_t depth = 0)
        : document_(document), scene_(scene), depth_(depth) {}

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
        BeginObjects(list, parent);
        while (BuildNextObject(created)) {
        }
    }

    // Second pass: fields, now that every id of this file is known.
    void ReadFields() {
        while (ReadNextFields()) {
        }
    }

    // --- one piece at a time: objects depth first in file order, then the fields ---------------
    void BeginObjects(const nlohmann::json& list, Transform* parent) {
        if (!list.is_array()) Fail("\"objects\" must be an array");
        open_.push_back({&list, 0, parent, depth_});
    }
    // Builds the next object (a template instance counts as one); false when none is left.
    bool BuildNextObject(std::vector<SceneObject*>& created) {
        while (!open_.empty() && open_.back().next >= open_.back().list->size()) open_.pop_back();
        if (open_.empty()) return false;
        OpenList& level = open_.back();
        const nlohmann::json& entry = (*level.list)[level.next++];
        BuildObject(entry, level.parent, created, level.depth);  // may open its children's list
        return true;
    }
    // Reads the fields of the next component; false when all are read.
    bool ReadNextFields() {
        if (fieldsRead_ >= pending_.size()) return false;
        const PendingComponent& pending = pending_[fieldsRead_++];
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
        return true;
    }

private:
    struct PendingComponent {
        Component* component;
        const TypeInfo* info;
        const nlohmann::json* json;
    };
    // A list of objects being built, and where it has got to.
    struct OpenList {
        const nlohmann::json* list;
        std::size_t next;
        Transform* parent;
        std::size_t depth;  // how deep in the object tree the list's objects lie
    };

    void Remember(long long id, SceneObject* object, Component* component) {
        if (objects_.count(id) || components_.count(id))
            Fail("the id " + std::to_string(id) + " is used twice");
        if (object) objects_[id] = object;
        if (component) components_[id] = component;
    }

    long long ReadId(const nlohmann::json& entry) {
        const std::string field = fieldName_;
        fieldName_ = "id";
        const nlohmann::json& id = entry["id"];
        if (!id.is_number_integer()) Fail("an id must be a whole number");
        const long long value = detail::WholeNumber(id, *this);
        fieldName_ = field;
        return value;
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

    void BuildObject(const nlohmann::json& entry, Transform* parent, std::vector<SceneObject*>& created,
                     std::size_t depth) {
        // Not `= "?"`: GCC 12 warns falsely (-Wrestrict) on that assignment once inlined here.
        objectName_.assign(1, '?');
        fieldName_.clear();
        if (depth >= SceneBuilder::kMaxDepth) {
            if (entry.is_object() && entry.contains("name") && entry["name"].is_string())
                objectName_ = entry["name"].get<std::string>();
            Fail("objects nest more than " + std::to_string(SceneBuilder::kMaxDepth) + " levels deep");
        }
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
            BuildTemplateInstance(entry, parent, created, depth);
            return;
        }
        SceneObject* object = scene_.NewObject(objectName_, parent);
        created.push_back(object);
        if (entry.contains("id")) Remember(ReadId(entry), object, nullptr);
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
                if (c.contains("id")) Remember(ReadId(c), nullptr, component);
                pending_.push_back({component, info, &c});
            }
        }
        if (entry.contains("children")) {
            const nlohmann::json& children = entry["children"];
            if (!children.is_array()) Fail("\"children\" must be an array");
            // Built next, before this object's later siblings: depth first, in file order, without
            // recursion (the depth limit is checked as each child is built).
            open_.push_back({&children, 0, &object->transform(), depth + 1});
        }
    }

    void BuildTemplateInstance(const nlohmann::json& entry, Transform* parent,
                               std::vector<SceneObject*>& created, std::size_t depth) {
        // What lies inside an instance comes from its file: components or children given here
        // would be dropped without a word, and the load would pass with objects missing.
        for (const char* key : {"components", "children"}) {
            if (!entry.contains(key)) continue;
            fieldName_ = key;
            Fail("a template instance takes its components and children from its file");
        }
        fieldName_ = "template";
        if (!entry["template"].is_string()) Fail("a template is the path of a template file");
        std::shared_ptr<const SceneDocument> document;
        try {
            document = SceneDocuments::Get(entry["template"].get<std::string>());
            RequireTemplateRoot(*document);
        } catch (const LoadError& e) {
            Fail(e.what());
        }
        std::optional<FileChain> chain;
        try {
            chain.emplace(document->file);
        } catch (const LoadError& e) {
            Fail(e.what());
        }
        fieldName_.clear();
        const std::size_t first = created.size();
        BuildContext inner(*document, scene_, depth);
        inner.BuildObjects(document->json["objects"], parent, created);
        inner.ReadFields();
        if (created.size() == first) Fail("the template has no objects");
        SceneObject* root = created[first];
        root->SetTemplatePath(entry["template"].get<std::string>());
        if (entry.contains("name")) root->SetName(objectName_);
        if (entry.contains("id")) Remember(ReadId(entry), root, nullptr);
        ApplyObjectValues(entry, *root);
    }

    const SceneDocument& document_;
    Scene& scene_;
    std::size_t depth_;
    std::unordered_map<long long, SceneObject*> objects_;
    std::unordered_map<long long, Component*> components_;
    std::vector<PendingComponent> pending_;
    std::vector<OpenList> open_;
    std::size_t fieldsRead_ = 0;
    std::string objectName_ = "?";
    std::string fieldName_;
};

}  // namespace

namespace {

// Removes what a failed build made (no hook has run on it).
void RemoveBuilt(Scene& scene, Transform* parent, std::vector<SceneObject*>& created, std::size_t first) {
    Engine& engine = scene.engine();
    // Pick the tops first: destroying one frees its children, which the list also holds.
    std::vector<SceneObject*> tops;
    for (auto it = created.begin() + static_cast<std::ptrdiff_t>(first); it != created.end(); ++it) {
        Transform* up = (*it)->transform().parent();
        if (up == parent || !up) tops.push_back(*it);
    }
    created.resize(first);
    for (SceneObject* top : tops) engine.DestroyImmediate(top);
}

}  // namespace

struct SceneBuilder::Incremental::State {
    State(const SceneDocument& document, Scene& scene) : context(document, scene), scene(scene) {}
    BuildContext context;
    Scene& scene;
};

SceneBuilder::Incremental::Incremental(const SceneDocument& document, Scene& scene, Transform* parent,
                                       std::vector<SceneObject*>& created)
    : state_(std::make_unique<State>(document, scene)),
      parent_(parent),
      created_(created),
      first_(created.size()) {
    state_->context.BeginObjects(document.json["objects"], parent);
}

SceneBuilder::Incremental::~Incremental() = default;

bool SceneBuilder::Incremental::Step(const std::function<bool()>& keepGoing) {
    if (finished_ || failed_) return true;
    try {
        // The file is open on this thread's chain only while a piece of it is being built.
        FileChain chain(state_->context.file());
        do {
            if (!buildingFields_) {
                if (state_->context.BuildNextObject(created_)) continue;
                buildingFields_ = true;
            }
            if (!state_->context.ReadNextFields()) {
                finished_ = true;
                return true;
            }
        } while (keepGoing());
        return false;
    } catch (...) {
        failed_ = true;
        RemoveBuilt(state_->scene, parent_, created_, first_);
        throw;
    }
}

void SceneBuilder::Build(const SceneDocument& document, Scene& scene, Transform* parent,
                         std::vector<SceneObject*>& created) {
    Incremental build(document, scene, parent, created);
    build.Step([] { return true; });
}

void SceneBuilder::Validate(const std::shared_ptr<const SceneDocument>& document) {
    static std::mutex mutex;
    // Held weakly, so a freed document's address is never taken for the new one's.
    static std::set<std::weak_ptr<const SceneDocument>, std::owner_less<>> validated;
    {
        std::lock_guard lock(mutex);
        if (validated.count(document)) return;
    }
    Engine& engine = Engine::Get();
    Scene scratch(engine, "template check", -1);
    std::vector<SceneObject*> created;
    Build(*document, scratch, nullptr, created);
    for (SceneObject* root : std::vector<SceneObject*>(scratch.rootObjects())) engine.DestroyImmediate(root);
    std::lock_guard lock(mutex);
    std::erase_if(validated, [](const auto& checked) { return checked.expired(); });
    validated.insert(document);
}

}  // namespace hole

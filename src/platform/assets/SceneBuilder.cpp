#include "platform/assets/SceneBuilder.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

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

// The members of one object entry, found in a single walk over its keys (a lookup per key would
// walk the entry's map again for each of them).
struct ObjectEntry {
    const nlohmann::json* id = nullptr;
    const nlohmann::json* name = nullptr;
    const nlohmann::json* tag = nullptr;
    const nlohmann::json* layer = nullptr;
    const nlohmann::json* active = nullptr;
    const nlohmann::json* position = nullptr;
    const nlohmann::json* rotation = nullptr;
    const nlohmann::json* scale = nullptr;
    const nlohmann::json* components = nullptr;
    const nlohmann::json* children = nullptr;
    const nlohmann::json* templatePath = nullptr;
    const std::string* unknownKey = nullptr;  // the first key that is none of these, in key order

    explicit ObjectEntry(const nlohmann::json& entry) {
        static constexpr std::pair<std::string_view, const nlohmann::json * ObjectEntry::*> kKeys[] = {
            {"id", &ObjectEntry::id},
            {"name", &ObjectEntry::name},
            {"tag", &ObjectEntry::tag},
            {"layer", &ObjectEntry::layer},
            {"active", &ObjectEntry::active},
            {"position", &ObjectEntry::position},
            {"rotation", &ObjectEntry::rotation},
            {"scale", &ObjectEntry::scale},
            {"components", &ObjectEntry::components},
            {"children", &ObjectEntry::children},
            {"template", &ObjectEntry::templatePath}};
        for (const auto& [key, value] : entry.get_ref<const nlohmann::json::object_t&>()) {
            bool known = false;
            for (const auto& [name, member] : kKeys) {
                if (name != key) continue;
                this->*member = &value;
                known = true;
                break;
            }
            if (!known && !unknownKey) unknownKey = &key;
        }
    }
};

// The keys of a component entry that are not stored fields.
struct ComponentEntry {
    const nlohmann::json* type = nullptr;
    const nlohmann::json* id = nullptr;
    const nlohmann::json* enabled = nullptr;

    explicit ComponentEntry(const nlohmann::json& entry) {
        for (const auto& [key, value] : entry.get_ref<const nlohmann::json::object_t&>()) {
            if (key == "type") type = &value;
            if (key == "id") id = &value;
            if (key == "enabled") enabled = &value;
        }
    }
};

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
        auto it = ids_.find(id);
        return it == ids_.end() ? nullptr : it->second.object;
    }
    Component* ComponentById(long long id) const override {
        auto it = ids_.find(id);
        return it == ids_.end() ? nullptr : it->second.component;
    }
    const std::string& file() const override { return document_.file; }
    std::string Describe(const std::string& problem) const override {
        std::string message = document_.file;
        message.append(": object '").append(objectName_).append("'");
        if (!fieldName_.empty()) message.append(": field '").append(fieldName_).append("'");
        return message.append(": ").append(problem);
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
        // Most files give each top object an id and a component or more.
        ids_.reserve(list.size());
        pending_.reserve(list.size());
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
        for (const auto& [key, value] : pending.json->get_ref<const nlohmann::json::object_t&>()) {
            if (IsComponentKey(key)) continue;
            fieldName_ = key;
            const FieldInfo* field = info.FindField(key);
            if (!field) Fail("no such field in " + info.name);
            field->read(pending.component, value, *this);
        }
        fieldName_ = {};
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
    // What an id of this file names: an object or a component.
    struct Named {
        SceneObject* object;
        Component* component;
    };

    // Files list many components of one type in a row (blocks, path points): the last type found
    // is kept.
    const TypeInfo* FindType(std::string_view type) {
        if (!lastTypeInfo_ || type != lastTypeName_) {
            lastTypeInfo_ = TypeRegistry::Instance().Find(type);
            lastTypeName_ = type;
        }
        return lastTypeInfo_;
    }

    void Remember(long long id, SceneObject* object, Component* component) {
        if (!ids_.try_emplace(id, Named{object, component}).second)
            Fail("the id " + std::to_string(id) + " is used twice");
    }

    long long ReadId(const nlohmann::json& id) {
        fieldName_ = "id";
        if (!id.is_number_integer()) Fail("an id must be a whole number");
        const long long value = detail::WholeNumber(id, *this);
        fieldName_ = {};
        return value;
    }

    void ApplyObjectValues(const ObjectEntry& entry, SceneObject& object) {
        Transform& t = object.transform();
        Vector3 value;
        if (entry.position) {
            fieldName_ = "position";
            detail::ReadFloats(*entry.position, &value.x, 3, *this);
            t.SetLocalPosition(value);
        }
        if (entry.rotation) {
            fieldName_ = "rotation";
            detail::ReadFloats(*entry.rotation, &value.x, 3, *this);
            t.SetLocalEulerAngles(value);
        }
        if (entry.scale) {
            fieldName_ = "scale";
            detail::ReadFloats(*entry.scale, &value.x, 3, *this);
            t.SetLocalScale(value);
        }
        if (entry.tag) {
            fieldName_ = "tag";
            std::string tag;
            FieldTraits<std::string>::Read(*entry.tag, tag, *this);
            object.SetTag(std::move(tag));
        }
        if (entry.layer) {
            fieldName_ = "layer";
            int layer = 0;
            FieldTraits<int>::Read(*entry.layer, layer, *this);
            if (layer < 0 || layer > 31) Fail("a layer is 0..31");
            object.SetLayer(layer);
        }
        if (entry.active) {
            fieldName_ = "active";
            bool active = true;
            FieldTraits<bool>::Read(*entry.active, active, *this);
            object.SetActive(active);
        }
        fieldName_ = {};
    }

    void BuildObject(const nlohmann::json& json, Transform* parent, std::vector<SceneObject*>& created,
                     std::size_t depth) {
        objectName_ = "?";
        fieldName_ = {};
        if (depth >= SceneBuilder::kMaxDepth) {
            if (json.is_object() && json.contains("name") && json["name"].is_string())
                objectName_ = json["name"].get_ref<const std::string&>();
            Fail("objects nest more than " + std::to_string(SceneBuilder::kMaxDepth) + " levels deep");
        }
        if (!json.is_object()) Fail("expected an object, found " + std::string(json.type_name()));
        const ObjectEntry entry(json);
        if (entry.name) {
            if (!entry.name->is_string()) Fail("a name must be a string");
            objectName_ = entry.name->get_ref<const std::string&>();
        }
        if (entry.unknownKey) {
            fieldName_ = *entry.unknownKey;
            Fail("unknown object key");
        }
        if (entry.templatePath) {
            BuildTemplateInstance(entry, parent, created, depth);
            return;
        }
        SceneObject* object = scene_.NewObject(std::string(objectName_), parent);
        created.push_back(object);
        if (entry.id) Remember(ReadId(*entry.id), object, nullptr);
        ApplyObjectValues(entry, *object);

        if (entry.components) {
            const nlohmann::json& components = *entry.components;
            if (!components.is_array()) Fail("\"components\" must be an array");
            for (const nlohmann::json& c : components) {
                if (!c.is_object()) Fail("a component needs a \"type\" name");
                const ComponentEntry component(c);
                if (!component.type || !component.type->is_string())
                    Fail("a component needs a \"type\" name");
                const std::string& type = component.type->get_ref<const std::string&>();
                const TypeInfo* info = FindType(type);
                if (!info || !info->create) Fail("unknown component type '" + type + "'");
                Component* attached = object->Attach(info->create(), false);
                if (component.enabled) {
                    fieldName_ = "enabled";
                    bool enabled = true;
                    FieldTraits<bool>::Read(*component.enabled, enabled, *this);
                    attached->SetEnabled(enabled);
                    fieldName_ = {};
                }
                if (component.id) Remember(ReadId(*component.id), nullptr, attached);
                pending_.push_back({attached, info, &c});
            }
        }
        if (entry.children) {
            const nlohmann::json& children = *entry.children;
            if (!children.is_array()) Fail("\"children\" must be an array");
            // Built next, before this object's later siblings: depth first, in file order, without
            // recursion (the depth limit is checked as each child is built).
            open_.push_back({&children, 0, &object->transform(), depth + 1});
        }
    }

    void BuildTemplateInstance(const ObjectEntry& entry, Transform* parent,
                               std::vector<SceneObject*>& created, std::size_t depth) {
        // What lies inside an instance comes from its file: components or children given here
        // would be dropped without a word, and the load would pass with objects missing.
        if (entry.components || entry.children) {
            fieldName_ = entry.components ? "components" : "children";
            Fail("a template instance takes its components and children from its file");
        }
        fieldName_ = "template";
        if (!entry.templatePath->is_string()) Fail("a template is the path of a template file");
        const std::string& path = entry.templatePath->get_ref<const std::string&>();
        std::shared_ptr<const SceneDocument> document;
        try {
            document = SceneDocuments::Get(path);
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
        fieldName_ = {};
        const std::size_t first = created.size();
        BuildContext inner(*document, scene_, depth);
        inner.BuildObjects(document->json["objects"], parent, created);
        inner.ReadFields();
        if (created.size() == first) Fail("the template has no objects");
        SceneObject* root = created[first];
        root->SetTemplatePath(path);
        if (entry.name) root->SetName(std::string(objectName_));
        if (entry.id) Remember(ReadId(*entry.id), root, nullptr);
        ApplyObjectValues(entry, *root);
    }

    const SceneDocument& document_;
    Scene& scene_;
    std::size_t depth_;
    std::unordered_map<long long, Named> ids_;
    std::vector<PendingComponent> pending_;
    std::vector<OpenList> open_;
    std::size_t fieldsRead_ = 0;
    std::string_view lastTypeName_;  // a text of the document
    const TypeInfo* lastTypeInfo_ = nullptr;
    // What Describe names: texts of the document, of a built object or literals, which all outlive
    // the message built from them.
    std::string_view objectName_ = "?";
    std::string_view fieldName_;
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
    const nlohmann::json& objects = document.json["objects"];
    state_->context.BeginObjects(objects, parent);
    created.reserve(created.size() + objects.size());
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

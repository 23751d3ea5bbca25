/*
 * Makes live objects from an existing object tree or from a template document. Copying takes two
 * passes: CopyTree builds the objects and components and records each original with its copy, then
 * CopyFields fills the stored fields using that finished map. The pose is set before the fields
 * are copied, and ActivateCreated comes last, so activation meets a tree that is complete.
 */
#include "platform/assets/Instantiate.h"

#include "platform/assets/SceneBuilder.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hole {
namespace {

// A component whose fields are still to be copied, with the type info already found for it.
struct CopyPair {
    const Component* original;
    Component* copy;
    const TypeInfo* info;
};

// Copies parents before their children, so the root comes first in `created`. Local pose values
// are taken over unchanged; fields are left to the caller.
SceneObject* CopyTree(const SceneObject& original, Scene& scene, Transform* parent, CopyContext& ctx,
                      std::vector<SceneObject*>& created, std::vector<CopyPair>& pairs) {
    SceneObject* copy = scene.NewObject(original.name(), parent);
    created.push_back(copy);
    ctx.remap[&original] = copy;
    copy->SetTag(original.tag());
    copy->SetTemplatePath(original.templatePath());
    copy->SetLayer(original.layer());
    copy->SetActive(original.activeSelf());
    const Transform& from = original.transform();
    Transform& to = copy->transform();
    to.SetLocalPosition(from.localPosition());
    // A rotation alone cannot tell which angles were given: 270 and -90 degrees about one axis are
    // the same. The given angles are therefore passed on when there are any.
    if (const std::optional<Vector3>& given = from.localEulerHint()) {
        to.SetLocalEulerAngles(*given);
    } else {
        to.SetLocalRotation(from.localRotation());
    }
    to.SetLocalScale(from.localScale());
    for (const auto& component : original.components()) {
        // A component left out here or below gets no entry in the map, so a copied reference to it
        // still points to the original.
        if (component->IsDestroyed()) continue;
        const TypeInfo* info = TypeRegistry::Instance().Find(*component);
        if (!info || !info->create) {
            Log::Error("Cannot copy a " + component->TypeName() + " on '" + original.name() +
                       "': the type is not registered");
            continue;
        }
        Component* made = copy->Attach(info->create(), false);
        made->SetEnabled(component->enabled());
        ctx.remap[component.get()] = made;
        pairs.push_back({component.get(), made, info});
    }
    for (const Transform* child : from.children()) {
        if (child->gameObject().IsDestroyed()) continue;
        CopyTree(child->gameObject(), scene, &to, ctx, created, pairs);
    }
    return copy;
}

}  // namespace

SceneObject* Instantiate(SceneObject& original, Transform* parent) {
    Engine& engine = Engine::Get();
    Scene& scene = parent ? parent->gameObject().scene() : engine.activeScene();
    CopyContext ctx;
    std::vector<SceneObject*> created;
    std::vector<CopyPair> pairs;
    SceneObject* root = CopyTree(original, scene, parent, ctx, created, pairs);
    // A root copy keeps the original's world pose.
    if (!parent) {
        // CopyTree took over local values, which mean something else without the parent: an
        // original at local x 2 under an unrotated, unscaled parent at x 10 stands at 12, but its
        // copy would stand at 2.
        root->transform().SetPosition(original.transform().position());
        root->transform().SetRotation(original.transform().rotation());
        root->transform().SetLocalScale(original.transform().lossyScale());
    }
    // Only now is the map complete. Done during the walk, a reference to a component further down
    // the tree would keep pointing to the original.
    for (const CopyPair& pair : pairs) pair.info->CopyFields(pair.original, pair.copy, ctx);
    engine.ActivateCreated(created);
    return root;
}

// The given pose is in world space, with or without a parent. The scale stays the original's local
// scale, unlike the overload above, which gives a parentless copy the world scale.
SceneObject* Instantiate(SceneObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    Engine& engine = Engine::Get();
    Scene& scene = parent ? parent->gameObject().scene() : engine.activeScene();
    CopyContext ctx;
    std::vector<SceneObject*> created;
    std::vector<CopyPair> pairs;
    SceneObject* root = CopyTree(original, scene, parent, ctx, created, pairs);
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    for (const CopyPair& pair : pairs) pair.info->CopyFields(pair.original, pair.copy, ctx);
    engine.ActivateCreated(created);
    return root;
}

namespace {
// `position` and `rotation` must be both null or both set, as only `position` is tested. A source
// object takes precedence over a document; the result is null when the source has neither or the
// document builds nothing.
SceneObject* BuildTemplate(const TemplateRef& source, Transform* parent, const Vector3* position,
                           const Quaternion* rotation) {
    if (source.object) {
        if (position) return Instantiate(*source.object, *position, *rotation, parent);
        return Instantiate(*source.object, parent);
    }
    if (!source.document) {
        Log::Error("Instantiate: the template reference is empty");
        return nullptr;
    }
    Engine& engine = Engine::Get();
    Scene& scene = parent ? parent->gameObject().scene() : engine.activeScene();
    std::vector<SceneObject*> created;
    SceneBuilder::Build(*source.document, scene, parent, created);
    if (created.empty()) return nullptr;
    // The first object built is taken as the root: it alone is posed and returned, while all that
    // were created are activated.
    SceneObject* root = created.front();
    if (position) {
        root->transform().SetPosition(*position);
        root->transform().SetRotation(*rotation);
    }
    engine.ActivateCreated(created);
    return root;
}
}  // namespace

SceneObject* Instantiate(const TemplateRef& source, Transform* parent) {
    return BuildTemplate(source, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const TemplateRef& source, Vector3 position, Quaternion rotation,
                         Transform* parent) {
    // These pointers lead to this call's own parameters, so BuildTemplate must not keep them after
    // it returns.
    return BuildTemplate(source, parent, &position, &rotation);
}

}  // namespace hole

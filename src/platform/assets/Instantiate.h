#pragma once
// Copies of objects and templates.
//
// Copying deep-copies the tree: every registered (stored) field is copied, and references that point
// inside the copied tree are remapped to the copies while references outside it are kept. Runtime-only
// members start at their defaults. The copy's creation and enable hooks run at once, before the call
// returns.

#include "platform/assets/Template.h"
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace hole {

// Copies `original` (with its descendants) under `parent`, or as a root of the active scene.
SceneObject* Instantiate(SceneObject& original, Transform* parent = nullptr);
SceneObject* Instantiate(SceneObject& original, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);
// Builds a template. Returns nullptr (with an error on the log) for an empty reference.
SceneObject* Instantiate(const TemplateRef& source, Transform* parent = nullptr);
SceneObject* Instantiate(const TemplateRef& source, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);

// A typed copy: the component of the same type on the copy of the original's object.
template <class T>
T* Instantiate(T& originalComponent, Transform* parent = nullptr) requires std::is_base_of_v<Component, T> {
    SceneObject* copy = Instantiate(originalComponent.gameObject(), parent);
    return copy ? copy->GetComponent<T>() : nullptr;
}

}  // namespace hole

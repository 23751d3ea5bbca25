#pragma once
// What a field reader, copier or writer needs besides the value: id lookups while loading, the
// mapping from originals to copies while copying a tree, and the ids of the file being written.

#include <optional>
#include <string>
#include <unordered_map>

#include "platform/assets/LoadError.h"

namespace hole {

class SceneObject;
class Component;
class RefTarget;

class LoadContext {
public:
    virtual ~LoadContext() = default;
    // The object or component with this id in the file being loaded, or nullptr.
    virtual SceneObject* ObjectById(long long id) const = 0;
    virtual Component* ComponentById(long long id) const = 0;
    // The file being loaded (template paths resolve relative to the assets folder).
    virtual const std::string& file() const = 0;
    // Throws the load error for the field being read.
    [[noreturn]] void Fail(const std::string& problem) const { throw LoadError(Describe(problem)); }
    // The full message for a problem: file, object and field.
    virtual std::string Describe(const std::string& problem) const = 0;
};

class CopyContext {
public:
    // The copy of `original` when it lies inside the copied tree, else `original` itself.
    template <class T>
    T* Map(T* original) const {
        if (!original) return nullptr;
        auto it = remap.find(static_cast<const void*>(original));
        return it == remap.end() ? original : static_cast<T*>(const_cast<void*>(it->second));
    }
    std::unordered_map<const void*, const void*> remap;
};

class SaveContext {
public:
    virtual ~SaveContext() = default;
    // The id the file being written gives this object or component, or nothing when it lies outside
    // the written trees (such a reference is written as null).
    virtual std::optional<long long> IdOf(const SceneObject* object) const = 0;
    virtual std::optional<long long> IdOf(const Component* component) const = 0;
};

}  // namespace hole

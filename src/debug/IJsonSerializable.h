#pragma once
// IJsonSerializable: a component whose state joins the scene's debug snapshot
// (GameManager::DebugSave) as one JSON node.

#include <nlohmann/json.hpp>

#include "gameplay/GameManager.h"

class IJsonSerializable {
public:
    virtual ~IJsonSerializable() = default;
    // The component's state as a JSON node.
    virtual nlohmann::json SerializeClass() = 0;
    // Restores the state from a node written by SerializeClass.
    virtual void DeSerializaClass(const nlohmann::json& node) = 0;
    // The kind of level object the component stands for.
    virtual GameManager::ObjectType GetObjectType() = 0;
};

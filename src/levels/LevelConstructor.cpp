#include "levels/LevelConstructor.h"

#include <map>
#include <memory>

#include "levels/LevelChunk.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/LoadError.h"
#include "platform/assets/SceneBuilder.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace {

// The key of a chunk template. A template file is built once into a scratch scene to read its
// chunk (documents never change once parsed: a file edited on disk is a new document).
std::string KeyOf(const hole::TemplateRef& chunk) {
    if (hole::SceneObject* object = chunk.object.get()) {
        const LevelChunk* own = object->GetComponent<LevelChunk>();
        return own ? own->Key : std::string();
    }
    if (!chunk.document) return {};
    static std::map<std::shared_ptr<const hole::SceneDocument>, std::string> keys;
    if (auto it = keys.find(chunk.document); it != keys.end()) return it->second;
    hole::Engine& engine = hole::Engine::Get();
    hole::Scene scratch(engine, "chunk key", -1);
    std::vector<hole::SceneObject*> created;
    std::string key;
    try {
        hole::SceneBuilder::Build(*chunk.document, scratch, nullptr, created);
        if (!created.empty()) {
            if (const LevelChunk* own = created.front()->GetComponent<LevelChunk>()) key = own->Key;
        }
    } catch (const hole::LoadError& e) {
        hole::Log::Error(e.what());
    }
    for (hole::SceneObject* root : std::vector<hole::SceneObject*>(scratch.rootObjects()))
        engine.DestroyImmediate(root);
    return keys.emplace(chunk.document, key).first->second;
}

// Every template must be a chunk: the constructor needs its key and its NextBind.
std::string AllChunks(const std::vector<hole::TemplateRef>& templates) {
    for (const hole::TemplateRef& chunk : templates) {
        if (hole::SceneObject* object = chunk.object.get(); object && !object->GetComponent<LevelChunk>())
            return "the template '" + object->name() + "' has no LevelChunk on its root";
    }
    return {};
}

}  // namespace

const std::vector<std::string>& LevelConstructor::ParseKeys(const std::string& keysString) {
    auto it = parsedKeys.find(keysString);
    if (it != parsedKeys.end()) return it->second;
    // Split at every comma, keeping empty pieces: a getline-style split would drop the last one.
    std::vector<std::string> keys;
    std::string::size_type begin = 0;
    while (true) {
        const std::string::size_type comma = keysString.find(',', begin);
        if (comma == std::string::npos) {
            keys.push_back(keysString.substr(begin));
            break;
        }
        keys.push_back(keysString.substr(begin, comma - begin));
        begin = comma + 1;
    }
    return parsedKeys.emplace(keysString, std::move(keys)).first->second;
}

const hole::TemplateRef* LevelConstructor::GetTemplateByKey(const std::string& key) const {
    for (const hole::TemplateRef& chunk : chunkTemplates) {
        if (chunk.IsSet() && KeyOf(chunk) == key) return &chunk;
    }
    hole::Log::Warning("Chunk not found with key: " + key);
    return nullptr;
}

void LevelConstructor::Start() {
    const std::vector<std::string>& keys = ParseKeys(chunksSequence);
    hole::Vector3 pos;  // the first chunk goes to the world origin, not to this object
    for (const std::string& key : keys) {
        const hole::TemplateRef* chunk = GetTemplateByKey(key);
        if (!chunk) continue;
        hole::SceneObject* copy = hole::Instantiate(*chunk, pos, hole::Quaternion::Identity(), &transform());
        if (!copy) continue;
        const LevelChunk* placed = copy->GetComponent<LevelChunk>();
        hole::SceneObject* bind = placed ? placed->NextBind.get() : nullptr;
        if (!bind) {
            hole::Log::Warning("Chunk '" + key +
                               "' has no NextBind: the next chunk starts at the same place");
            continue;
        }
        pos = bind->transform().position();
    }
}

void LevelConstructor::Reflect(hole::TypeBuilder<LevelConstructor>& t) {
    t.Field("chunkTemplates", &LevelConstructor::chunkTemplates, AllChunks)
        .Field("chunksSequence", &LevelConstructor::chunksSequence);
}

#pragma once
// LevelConstructor: assembles a level from chunks. At its first activation it reads the
// comma-separated keys of `chunksSequence` and places a copy of the matching chunk template for each,
// one after another: the first at the world origin, each next one at the previous copy's NextBind.
// A key without a chunk is logged ("Chunk not found with key: ...") and skipped. Parsed sequences
// are cached for the application's lifetime and shared by every constructor.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/Template.h"
#include "platform/core/Component.h"

namespace hole {
template <class T>
class TypeBuilder;
}

class LevelChunk;

class LevelConstructor : public hole::Component {
public:
    // --- stored with the scene ---------------------------------------------------------------------
    std::vector<hole::TemplateRef> chunkTemplates;  // searched in this order; roots carry a LevelChunk
    std::string chunksSequence;                     // keys separated by ","

    // --- operations --------------------------------------------------------------------------------
    // The keys of `keysString`, split at every ",": not trimmed, empty pieces kept ("A,,B" has an
    // empty key, "" is one empty key). The array returned is the cached one.
    static const std::vector<std::string>& ParseKeys(const std::string& keysString);
    // The first chunk template whose Key equals `key` (its LevelChunk; for a template file the
    // chunk of a checking build), or nullptr with a warning on the log.
    const hole::TemplateRef* GetTemplateByKey(const std::string& key) const;

    // First activation: places the chunks of the sequence.
    void Start() override;

    static void Reflect(hole::TypeBuilder<LevelConstructor>& t);

private:
    static inline std::unordered_map<std::string, std::vector<std::string>> parsedKeys;
};

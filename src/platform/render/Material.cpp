/*
 * Turns JSON material files into shared Material objects. A scene field's path goes through Load,
 * which answers from the cache or parses the file and hands it to FromJson. Errors inside a file
 * travel as exceptions up to Load, which turns them into a null result and a message, and the
 * field reader passes that message to its context.
 */
#include "platform/render/Material.h"

#include <fstream>
#include <stdexcept>
#include <unordered_map>

#include "platform/assets/AssetPaths.h"

namespace hole {
namespace {

std::unordered_map<std::string, MaterialRef>& Cache() {
    // The cache holds strong references, so a loaded material lives until ClearCache even when no
    // renderer uses it.
    static std::unordered_map<std::string, MaterialRef> cache;
    return cache;
}

// Reads values with the scene files' own readers; their errors come back as runtime errors.
class MaterialFileContext : public LoadContext {
public:
    MaterialFileContext(std::string file, std::string key) : file_(std::move(file)), key_(std::move(key)) {}
    SceneObject* ObjectById(long long) const override { return nullptr; }
    Component* ComponentById(long long) const override { return nullptr; }
    const std::string& file() const override { return file_; }
    std::string Describe(const std::string& problem) const override {
        return file_ + ": key '" + key_ + "': " + problem;
    }

private:
    std::string file_;
    std::string key_;
};

template <class T>
void ReadKey(const nlohmann::json& j, const char* key, T& value, const std::string& file) {
    // A missing key leaves the value as it was, which is how the defaults in Material survive.
    if (!j.contains(key)) return;
    MaterialFileContext ctx(file, key);
    FieldTraits<T>::Read(j[key], value, ctx);
}

}  // namespace

std::shared_ptr<Material> Material::Clone() const {
    // The copy never enters the cache, so changing it leaves the shared material alone.
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& j, const std::string& name) {
    if (!j.is_object()) throw std::runtime_error(name + ": a material file holds one JSON object");
    static const char* const kKeys[] = {"color",   "renderQueue", "transparent",   "lit",
                                        "texture", "isGround",    "isHoleOpening", "name"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* key : kKeys) known = known || it.key() == key;
        // Unknown keys are refused rather than skipped, so a misspelling such as "colour" is
        // reported instead of silently giving white.
        if (!known) throw std::runtime_error(name + ": unknown key '" + it.key() + "'");
    }
    auto material = std::make_shared<Material>();
    material->name = name;
    try {
        ReadKey(j, "name", material->name, name);
        ReadKey(j, "color", material->color, name);
        ReadKey(j, "transparent", material->transparent, name);
        // Must come after "transparent" and before "renderQueue": a transparent material gets 3000
        // by default, but an explicit 2500 still wins.
        material->renderQueue = material->transparent ? kTransparentQueue : kOpaqueQueue;
        ReadKey(j, "renderQueue", material->renderQueue, name);
        ReadKey(j, "lit", material->lit, name);
        ReadKey(j, "texture", material->texture, name);
        ReadKey(j, "isGround", material->isGround, name);
        ReadKey(j, "isHoleOpening", material->isHoleOpening, name);
    } catch (const LoadError& e) {
        throw std::runtime_error(e.what());
    }
    return material;
}

std::shared_ptr<Material> Material::Load(const std::string& assetPath, std::string* error) {
    const std::string resolved = AssetPaths::Resolve(assetPath).string();
    auto& cache = Cache();
    // Keyed by the resolved path, so different spellings that resolve alike share one material.
    // Only successes are stored, and a failed load is tried again next time.
    if (auto it = cache.find(resolved); it != cache.end()) return it->second;
    std::ifstream in(resolved);
    if (!in) {
        if (error) *error = "cannot open material '" + assetPath + "'";
        return nullptr;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        MaterialRef material = FromJson(j, assetPath);
        // Keeps the path as the caller wrote it, not the resolved one, because this is what gets
        // written back to scene files.
        material->assetPath = assetPath;
        cache[resolved] = material;
        return material;
    } catch (const std::exception& e) {
        if (error) *error = std::string("broken material: ") + e.what();
        return nullptr;
    }
}

void Material::ClearCache() {
    // Renderers that hold a material keep it; the next Load of that path makes a separate object.
    Cache().clear();
}

void FieldTraits<MaterialRef>::Read(const nlohmann::json& j, MaterialRef& v, const LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("a material is the asset path of a material file");
    std::string error;
    MaterialRef material = Material::Load(j.get<std::string>(), &error);
    if (!material) ctx.Fail(error);
    v = std::move(material);
}

}  // namespace hole

#pragma once
// Materials: how a renderer's surface looks. Shared materials are asset files in assets/materials/
// (JSON), loaded once and shared by every renderer that names them, so recolouring a shared material
// recolours all of them. A renderer takes its own copy on request (Renderable::material()).
//
// File format (every key optional):
//   {"color": [r, g, b, a] or "#RRGGBB[AA]", "renderQueue": 2000, "transparent": false,
//    "lit": true, "texture": "sprites/x.png", "isGround": false, "isHoleOpening": false}
// Render queues: lower draws first; opaque materials default to 2000, transparent ones to 3000.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/FieldTraits.h"
#include "platform/core/Color.h"
#include "platform/render/Texture.h"

namespace hole {

class Material {
public:
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    std::string name;
    Color color = Color::White();
    int renderQueue = kOpaqueQueue;
    // Transparent materials blend with what lies behind and do not write depth.
    bool transparent = false;
    // Lit materials are shaded by the scene's directional lights; unlit ones show their colour as is.
    bool lit = true;
    TextureRef texture;
    // Ground is not drawn where a hole opening was drawn (see Renderer).
    bool isGround = false;
    // A hole opening draws nothing visible: it only masks the ground out.
    bool isHoleOpening = false;
    // The asset file it was loaded from ("" for materials made by code); copies keep it.
    std::string assetPath;

    // A copy with " (Instance)" appended to the name.
    std::shared_ptr<Material> Clone() const;

    // Loads (once, then shared) a material file from the assets folder; nullptr and `error` when
    // the file is missing or broken.
    static std::shared_ptr<Material> Load(const std::string& assetPath, std::string* error = nullptr);
    // A material from a parsed file; throws std::runtime_error naming the bad key.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& j, const std::string& name);
    // Forgets the loaded files (tests).
    static void ClearCache();
};

using MaterialRef = std::shared_ptr<Material>;

// In scene files a material is the asset path of its file ("materials/ground.json"), or null.
template <>
struct FieldTraits<MaterialRef> {
    static void Read(const nlohmann::json& j, MaterialRef& v, const LoadContext& ctx);
    static void Copy(const MaterialRef& from, MaterialRef& to, const CopyContext&) { to = from; }
    // The file it came from (a renderer's own copy too); a material made by code is written as null.
    static nlohmann::ordered_json Write(const MaterialRef& v, const SaveContext&) {
        if (!v || v->assetPath.empty()) return nullptr;
        return v->assetPath;
    }
};

}  // namespace hole

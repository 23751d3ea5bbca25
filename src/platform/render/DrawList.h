#pragma once
// What one frame draws, gathered from the renderers and sorted into batches, without any GL: the GL
// renderer uploads and draws the batches, the null renderer only counts them.
//
// Order: hole openings first (into the stencil only), then everything else by render queue. Within
// a queue, opaque draws of the same mesh and material state merge into one instanced batch (one
// draw call however many objects); transparent draws go far to near and merge only when neighbours
// share their state. Geometry made per frame (lines, sprites, text, particles) is world-space
// triangles; neighbours with the same state share one batch.

#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace hole {

enum class MaskRole : std::uint8_t { None, Ground, HoleOpening };

struct DrawState {
    const Mesh* mesh = nullptr;  // nullptr: per-frame geometry
    const Texture* texture = nullptr;
    bool lit = true;
    bool transparent = false;
    bool cullBackFaces = true;
    int queue = Material::kOpaqueQueue;
    MaskRole role = MaskRole::None;
    bool operator==(const DrawState&) const = default;
};

struct InstanceData {
    glm::mat4 model;
    Color color;
    glm::mat3 normal{1.0f};  // the inverse transpose of the model's rotation and scale
};

struct DrawBatch {
    DrawState state;
    MeshRef mesh;
    TextureRef texture;
    std::vector<InstanceData> instances;  // instanced meshes
    std::vector<MeshVertex> vertices;     // per-frame geometry, world space
    std::vector<std::uint32_t> indices;
};

// Per-frame geometry under construction: world-space vertices and triangles.
struct Geometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Adds a quad from four corners (counter-clockwise) with the full texture on it.
    void AddQuad(const Vector3 corners[4], Color color, Vector2 uvMin = {0.0f, 0.0f},
                 Vector2 uvMax = {1.0f, 1.0f});
};

class DrawList {
public:
    void Clear();
    // A mesh drawn with `material` (coloured `color`) under `model`, its normals turned by `normal`
    // (the inverse transpose of the model's rotation and scale). `distance` is the camera distance
    // used to sort transparent draws.
    void AddMesh(const MeshRef& mesh, const glm::mat4& model, const glm::mat3& normal,
                 const Material& material, Color color, MaskRole role, float distance);
    // An empty geometry to build the next AddGeometry's triangles in. It is the list's own, reused
    // from one call to the next (its storage kept), so build one at a time.
    Geometry& NewGeometry();
    // Per-frame geometry drawn with `material`'s state, its colour multiplied into the vertices. The
    // triangles are copied: `geometry` may be built anew at once.
    void AddGeometry(const Geometry& geometry, const Material& material, MaskRole role, float distance);
    // Sorts and merges what was added into batches.
    void Finish();

    const std::vector<DrawBatch>& batches() const { return batches_; }
    std::size_t itemCount() const { return items_.size(); }

private:
    struct Item {
        DrawState state;
        MeshRef mesh;
        TextureRef texture;
        InstanceData instance;
        // Per-frame geometry: its range of the list's vertices and indices (indices count from the
        // item's first vertex).
        std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        float distance = 0.0f;
    };
    static DrawState StateOf(const Material& material, const Mesh* mesh, MaskRole role);
    void Append(const Item& item);
    // Adds an item's instance or triangles to a batch of its state.
    void Merge(const Item& item, DrawBatch& batch) const;
    // Empties the batches into the spares, whose arrays keep their storage.
    void RecycleBatches();

    std::vector<Item> items_;
    std::vector<DrawBatch> batches_;
    std::vector<DrawBatch> spareBatches_;
    // Finish's sorting and grouping, kept for their storage.
    std::vector<Item*> order_;
    std::vector<DrawState> runStates_;
    // The triangles of every per-frame geometry added this frame, one after the other: a frame of
    // sprites costs no allocation per sprite once these have grown.
    std::vector<MeshVertex> geometryVertices_;
    std::vector<std::uint32_t> geometryIndices_;
    Geometry scratch_;
};

}  // namespace hole

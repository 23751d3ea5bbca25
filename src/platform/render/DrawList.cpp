/*
 * Collects a frame's meshes and loose triangles as items, then sorts and merges them into batches.
 * AddMesh and AddGeometry each append one item; the triangles of geometry items go into two shared
 * arrays, of which the item records its range. Finish orders pointers to the items, cuts them into
 * runs and fills the batches through Append and Merge. Clear starts the next frame, and batch
 * storage circulates through the spares.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace hole {

void Geometry::AddQuad(const Vector3 corners[4], Color color, Vector2 uvMin, Vector2 uvMax) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The operand order suits the left-handed world: corners (0,0,0), (1,0,0), (1,1,0) give
    // (0,0,-1), towards a viewer looking along +z.
    const Vector3 normal = Vector3::Cross(corners[2] - corners[0], corners[1] - corners[0]).Normalized();
    const Vector2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], normal, uvs[i], color});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

void DrawList::Clear() {
    items_.clear();
    geometryVertices_.clear();
    geometryIndices_.clear();
    RecycleBatches();
}

void DrawList::RecycleBatches() {
    // The batches' arrays keep their storage for the next frame's batches: a frame of a level fills
    // them to much the same sizes as the last, without growing each one again from nothing. Kept in
    // reverse, so that the next frame's first batch takes the storage of this frame's first.
    for (auto it = batches_.rbegin(); it != batches_.rend(); ++it) {
        DrawBatch& batch = *it;
        // Dropping the references here keeps a spare batch from holding a mesh or texture alive.
        batch.mesh.reset();
        batch.texture.reset();
        batch.instances.clear();
        batch.vertices.clear();
        batch.indices.clear();
        spareBatches_.push_back(std::move(batch));
    }
    batches_.clear();
}

DrawState DrawList::StateOf(const Material& material, const Mesh* mesh, MaskRole role) {
    DrawState state;
    state.mesh = mesh;
    state.texture = material.texture.get();
    state.lit = material.lit;
    state.transparent = material.transparent;
    // Per-frame geometry has no mesh and is drawn from both sides.
    state.cullBackFaces = mesh != nullptr;
    state.queue = material.renderQueue;
    // A role given by the caller wins; the material's flags count only when it is None, with hole
    // opening checked before ground.
    if (role == MaskRole::None) {
        if (material.isHoleOpening)
            role = MaskRole::HoleOpening;
        else if (material.isGround)
            role = MaskRole::Ground;
    }
    state.role = role;
    return state;
}

void DrawList::AddMesh(const MeshRef& mesh, const glm::mat4& model, const glm::mat3& normal,
                       const Material& material, Color color, MaskRole role, float distance) {
    if (!mesh || mesh->indices.empty()) return;
    Item item;
    item.state = StateOf(material, mesh.get(), role);
    item.mesh = mesh;
    item.texture = material.texture;
    // The instance takes the caller's colour as it is; material.color is not multiplied in here,
    // unlike in AddGeometry.
    item.instance = {model, color, normal};
    item.distance = distance;
    items_.push_back(std::move(item));
}

Geometry& DrawList::NewGeometry() {
    scratch_.vertices.clear();
    scratch_.indices.clear();
    return scratch_;
}

void DrawList::AddGeometry(const Geometry& geometry, const Material& material, MaskRole role,
                           float distance) {
    if (geometry.indices.empty()) return;
    Item item;
    item.state = StateOf(material, nullptr, role);
    item.texture = material.texture;
    item.firstVertex = static_cast<std::uint32_t>(geometryVertices_.size());
    item.vertexCount = static_cast<std::uint32_t>(geometry.vertices.size());
    item.firstIndex = static_cast<std::uint32_t>(geometryIndices_.size());
    item.indexCount = static_cast<std::uint32_t>(geometry.indices.size());
    // Each vertex is taken by value, so tinting leaves the caller's geometry unchanged.
    for (MeshVertex v : geometry.vertices) {
        v.color = {v.color.r * material.color.r, v.color.g * material.color.g, v.color.b * material.color.b,
                   v.color.a * material.color.a};
        geometryVertices_.push_back(v);
    }
    // Indices are stored still counting from the item's own first vertex; Merge shifts them once
    // their place in a batch is known.
    geometryIndices_.insert(geometryIndices_.end(), geometry.indices.begin(), geometry.indices.end());
    item.distance = distance;
    items_.push_back(std::move(item));
}

void DrawList::Merge(const Item& item, DrawBatch& batch) const {
    if (item.mesh) {
        batch.instances.push_back(item.instance);
        return;
    }
    const auto base = static_cast<std::uint32_t>(batch.vertices.size());
    const auto vertices = geometryVertices_.begin() + item.firstVertex;
    batch.vertices.insert(batch.vertices.end(), vertices, vertices + item.vertexCount);
    const auto indices = geometryIndices_.begin() + item.firstIndex;
    // A quad's indices 0,1,2,0,2,3 added to a batch that already holds 4 vertices become
    // 4,5,6,4,6,7.
    for (auto index = indices; index != indices + item.indexCount; ++index)
        batch.indices.push_back(base + *index);
}

void DrawList::Append(const Item& item) {
    DrawBatch batch;
    if (!spareBatches_.empty()) {
        // The last spare is the first batch of the frame before, because recycling stored them in
        // reverse.
        batch = std::move(spareBatches_.back());
        spareBatches_.pop_back();
    }
    batch.state = item.state;
    batch.mesh = item.mesh;
    batch.texture = item.texture;
    Merge(item, batch);
    batches_.push_back(std::move(batch));
}

void DrawList::Finish() {
    // Emptying the old batches first lets Finish run again on the same items without doubling
    // them.
    RecycleBatches();
    // Opaque draws of one queue group by state in the order their state first appeared; transparent
    // ones sort far to near. Hole openings (queue-independent) come before everything.
    auto rank = [](const Item& item) { return item.state.role == MaskRole::HoleOpening ? 0 : 1; };
    std::vector<Item*>& order = order_;
    order.clear();
    // These pointers hold only while items_ does not grow, so order_ is refilled on each Finish.
    for (Item& item : items_) order.push_back(&item);
    // Items that compare equal must keep the order they were added in, which the stable sort
    // guarantees; the grouping below relies on it for first appearance.
    std::stable_sort(order.begin(), order.end(), [&](const Item* a, const Item* b) {
        const int ra = rank(*a), rb = rank(*b);
        if (ra != rb) return ra < rb;
        if (ra == 0) return false;
        if (a->state.queue != b->state.queue) return a->state.queue < b->state.queue;
        // Within one queue, opaque items come before transparent ones, so the transparent ones
        // blend over them.
        if (a->state.transparent != b->state.transparent) return !a->state.transparent;
        if (a->state.transparent) return a->distance > b->distance;
        return false;
    });

    std::size_t i = 0;
    while (i < order.size()) {
        // One run: the same rank, queue and transparency.
        std::size_t end = i + 1;
        const Item& first = *order[i];
        while (end < order.size() && rank(*order[end]) == rank(first) &&
               (rank(first) == 0 || (order[end]->state.queue == first.state.queue &&
                                     order[end]->state.transparent == first.state.transparent))) {
            ++end;
        }
        const bool sorted = first.state.transparent && rank(first) == 1;
        if (sorted) {
            for (std::size_t k = i; k < end; ++k) {
                Item& item = *order[k];
                // Only the batch just before is a candidate, as merging further back would break
                // the far-to-near order: states A, A, B, A give three batches. At the start of a
                // run there is none, so runs stay apart.
                DrawBatch* last = batches_.empty() || k == i ? nullptr : &batches_.back();
                if (last && last->state == item.state) {
                    Merge(item, *last);
                } else {
                    Append(item);
                }
            }
        } else {
            // Group by state, keeping the order of first appearance.
            std::vector<DrawState>& states = runStates_;
            states.clear();
            // The state at index g belongs to the batch at firstBatch + g, because both lists grow
            // together. States A, B, A give two batches, the first holding both A items.
            const std::size_t firstBatch = batches_.size();
            for (std::size_t k = i; k < end; ++k) {
                Item& item = *order[k];
                std::size_t g = 0;
                while (g < states.size() && !(states[g] == item.state)) ++g;
                if (g == states.size()) {
                    states.push_back(item.state);
                    Append(item);
                    continue;
                }
                Merge(item, batches_[firstBatch + g]);
            }
        }
        i = end;
    }
}

}  // namespace hole

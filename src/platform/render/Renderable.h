#pragma once
// The base of every component the renderer draws: a shared material, the renderer's own copy of it
// on request, and the hole-mask role.
//
// `sharedMaterial()` is the material asset as named in the scene (changing it changes every renderer
// that shares it). `material()` gives this renderer's own copy, made from the shared one the first
// time it is asked for; later calls return the same copy.
//
// Mask roles: a renderer (or its material) marked `isHoleOpening` draws nothing visible but keeps
// ground-marked renderers (`isGround`) from being drawn over it, so objects falling into the hole
// are seen falling.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/RenderView.h"

namespace hole {

class Renderable : public Component {
public:
    ~Renderable() override { Unlist(); }

    // --- materials ------------------------------------------------------------------------------
    const MaterialRef& sharedMaterial() const { return material_; }
    // Sets the shared material (an own copy made earlier is dropped).
    void SetSharedMaterial(MaterialRef material);
    // This renderer's own copy of its material, made on first call.
    MaterialRef material();
    // Replaces the own copy (it stays this renderer's own).
    void SetMaterial(MaterialRef material);
    // Whether material() has made (or SetMaterial given) an own copy.
    bool hasOwnMaterial() const { return ownsMaterial_; }

    // --- hole mask ------------------------------------------------------------------------------
    bool isGround = false;
    bool isHoleOpening = false;
    // The role from this renderer's flags, else from its material's.
    MaskRole maskRole() const;

    // Adds this frame's draws. Called only while the renderer is active and enabled.
    virtual void CollectDraws(DrawList& list, const RenderView& view) = 0;

    // Every renderer that is enabled on an active object, in no particular order.
    static const std::vector<Renderable*>& AllEnabled() { return enabled_; }

    static void Reflect(TypeBuilder<Renderable>& t);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The material to draw with: own copy, else shared, else the default white lit material.
    const Material& DrawMaterial() const;
    // The local-to-world matrix, computed again only when the transform or an ancestor has changed.
    const glm::mat4& WorldMatrix();
    // The transform version the matrix WorldMatrix() returned last was made from: what is derived
    // from the matrix may be kept while this stays the same.
    std::uint64_t worldMatrixVersion() const { return worldMatrixVersion_; }
    // What turns the mesh's normals into world space (the inverse transpose of the world matrix's
    // rotation and scale) for the matrix WorldMatrix() returned last (so call that first in a frame),
    // kept like it: worked out once per change on the CPU rather than for every vertex of every frame
    // on the GPU.
    const glm::mat3& NormalMatrix();

private:
    void Unlist();

    MaterialRef material_;
    bool ownsMaterial_ = false;
    std::ptrdiff_t listIndex_ = -1;
    glm::mat4 worldMatrix_{1.0f};
    std::uint64_t worldMatrixVersion_ = 0;
    bool worldMatrixValid_ = false;
    glm::mat3 normalMatrix_{1.0f};
    std::uint64_t normalMatrixVersion_ = 0;
    bool normalMatrixValid_ = false;
    static inline std::vector<Renderable*> enabled_;
};

}  // namespace hole

/*
 * Keeps what drawn components have in common: the material and who owns it, a place in the static
 * list of enabled renderers, and cached matrices. OnEnable adds to the list, while OnDisable,
 * OnDestroy and the destructor all leave it through Unlist. The matrices are recomputed on request
 * when the transform's version has moved on.
 */
#include "platform/render/Renderable.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/Transform.h"
#include "platform/render/TransformMatrix.h"

namespace hole {

void Renderable::SetSharedMaterial(MaterialRef material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

MaterialRef Renderable::material() {
    if (!ownsMaterial_) {
        // The clone keeps edits away from other users of the shared material. With no material
        // set, a default one is made.
        material_ = material_ ? material_->Clone() : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return material_;
}

void Renderable::SetMaterial(MaterialRef material) {
    material_ = std::move(material);
    // Null counts as not owned, so the next material() call makes a fresh default.
    ownsMaterial_ = material_ != nullptr;
}

MaskRole Renderable::maskRole() const {
    // The renderer's flags come before the material's, and an opening before ground within each
    // pair: a renderer marked as ground stays ground even if its material is an opening.
    if (isHoleOpening) return MaskRole::HoleOpening;
    if (isGround) return MaskRole::Ground;
    if (material_ && material_->isHoleOpening) return MaskRole::HoleOpening;
    if (material_ && material_->isGround) return MaskRole::Ground;
    return MaskRole::None;
}

const Material& Renderable::DrawMaterial() const {
    static const Material fallback;
    return material_ ? *material_ : fallback;
}

void Renderable::Reflect(TypeBuilder<Renderable>& t) {
    t.Field("material", &Renderable::material_)
        .Field("isGround", &Renderable::isGround)
        .Field("isHoleOpening", &Renderable::isHoleOpening);
}

void Renderable::OnEnable() {
    // A second call must not list the renderer twice.
    if (listIndex_ >= 0) return;
    listIndex_ = static_cast<std::ptrdiff_t>(enabled_.size());
    enabled_.push_back(this);
}

void Renderable::OnDisable() {
    Unlist();
}

void Renderable::Unlist() {
    if (listIndex_ < 0) return;
    // The last entry fills the gap, so removal takes constant time: taking A out of [A, B, C]
    // leaves [C, B] with C at index 0. If this is the last entry it is moved onto itself, which is
    // why its index is reset at the very end.
    Renderable* last = enabled_.back();
    enabled_[static_cast<std::size_t>(listIndex_)] = last;
    last->listIndex_ = listIndex_;
    enabled_.pop_back();
    listIndex_ = -1;
}

void Renderable::OnDestroy() {
    Unlist();
}

const glm::mat4& Renderable::WorldMatrix() {
    // Every change of a transform takes a new number from one global counter, so an unchanged newest
    // number along the parent chain means an unchanged matrix: sleeping and static objects keep theirs.
    const std::uint64_t version = transform().WorldVersion();
    if (!worldMatrixValid_ || version != worldMatrixVersion_) {
        worldMatrix_ = LocalToWorldMatrix(transform());
        worldMatrixVersion_ = version;
        worldMatrixValid_ = true;
    }
    return worldMatrix_;
}

const glm::mat3& Renderable::NormalMatrix() {
    // Follows the matrix WorldMatrix() returned last, without walking the parent chain again.
    if (!worldMatrixValid_) WorldMatrix();
    if (!normalMatrixValid_ || normalMatrixVersion_ != worldMatrixVersion_) {
        // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1,
        // 1) halves their x. Lengths may change, so the result needs normalising.
        normalMatrix_ = glm::inverseTranspose(glm::mat3(worldMatrix_));
        normalMatrixVersion_ = worldMatrixVersion_;
        normalMatrixValid_ = true;
    }
    return normalMatrix_;
}

}  // namespace hole

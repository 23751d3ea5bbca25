#include "platform/render/Renderable.h"

namespace hole {

void Renderable::SetSharedMaterial(MaterialRef material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

MaterialRef Renderable::material() {
    if (!ownsMaterial_) {
        material_ = material_ ? material_->Clone() : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return material_;
}

void Renderable::SetMaterial(MaterialRef material) {
    material_ = std::move(material);
    ownsMaterial_ = material_ != nullptr;
}

MaskRole Renderable::maskRole() const {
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
    if (listIndex_ >= 0) return;
    listIndex_ = static_cast<std::ptrdiff_t>(enabled_.size());
    enabled_.push_back(this);
}

void Renderable::OnDisable() {
    Unlist();
}

void Renderable::Unlist() {
    if (listIndex_ < 0) return;
    Renderable* last = enabled_.back();
    enabled_[static_cast<std::size_t>(listIndex_)] = last;
    last->listIndex_ = listIndex_;
    enabled_.pop_back();
    listIndex_ = -1;
}

void Renderable::OnDestroy() {
    Unlist();
}

}  // namespace hole

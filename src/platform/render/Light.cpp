/*
 * Keeps one list of enabled lights without duplicates: enabling appends a light once, while
 * unlisting closes the gap and does nothing for a light already gone.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace hole {

Vector3 Light::direction() const {
    return transform().forward();
}

void Light::OnEnable() {
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void Light::Unlist() {
    enabled_.erase(std::remove(enabled_.begin(), enabled_.end(), this), enabled_.end());
}

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color).Field("intensity", &Light::intensity);
}

}  // namespace hole

#pragma once
// A directional light: it shines along its object's forward (+z) axis with a colour and intensity.
// The renderer uses up to Light::kMaxLights enabled lights (the first ones enabled).

#include <vector>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace hole {

class Light : public Component {
public:
    static constexpr int kMaxLights = 4;
    ~Light() override { Unlist(); }

    Color color = Color::White();
    float intensity = 1.0f;

    // The world direction the light travels in.
    Vector3 direction() const;

    // Enabled lights on active objects, in the order they were enabled.
    static const std::vector<Light*>& AllEnabled() { return enabled_; }

    void OnEnable() override;
    void OnDisable() override { Unlist(); }
    void OnDestroy() override { Unlist(); }
    static void Reflect(TypeBuilder<Light>& t);

private:
    void Unlist();
    static inline std::vector<Light*> enabled_;
};

}  // namespace hole

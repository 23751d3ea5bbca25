#pragma once
// Scene-wide lighting settings.

#include "platform/core/Color.h"

namespace hole {

class RenderSettings {
public:
    // Light that reaches every lit surface from all sides, added to the directional lights.
    static Color ambientLight() { return ambient_; }
    static void SetAmbientLight(Color color) { ambient_ = color; }

private:
    static inline Color ambient_{0.35f, 0.35f, 0.38f, 1.0f};
};

}  // namespace hole

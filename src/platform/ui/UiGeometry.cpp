/*
 * Does the matrix arithmetic for the UI's affine maps, where (a, b) and (c, d) are the images of
 * the x and y axes.
 */
#include "platform/ui/UiGeometry.h"

#include <cmath>

namespace hole {

Affine2 Affine2::Rotation(float radians) {
    const float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0.0f, 0.0f};
}

// The right operand applies first: Translation({10, 0}) * Scale({2, 2}) takes x = 3 to 2 * 3 + 10
// = 16.
Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse(bool* invertible) const {
    const float det = a * d - b * c;
    // Guards the division below; callers that must tell this fallback from a real inverse pass the
    // flag.
    if (std::abs(det) < 1e-12f) {
        if (invertible) *invertible = false;
        return {};
    }
    if (invertible) *invertible = true;
    const float inv = 1.0f / det;
    const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float Affine2::AverageScale() const {
    return std::sqrt(std::abs(a * d - b * c));
}

}  // namespace hole

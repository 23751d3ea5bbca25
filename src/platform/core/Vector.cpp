/*
 * Measures the angle between two vectors from their dot product.
 */
#include "platform/core/Vector.h"

#include <algorithm>

namespace hole {

float Vector3::Angle(Vector3 a, Vector3 b) {
    const float denominator = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    const float cosine = std::clamp(Dot(a, b) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * 57.29578f;
}

}  // namespace hole

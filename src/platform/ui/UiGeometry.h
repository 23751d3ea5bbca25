#pragma once
// 2D geometry of the UI: rectangles and affine maps from a widget's own space to screen pixels.

#include "platform/core/Vector.h"

namespace hole {

struct UiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;  // x, y: the lower-left corner
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const UiRect&) const = default;
};

// p' = (a·x + c·y + tx, b·x + d·y + ty).
struct Affine2 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static Affine2 Translation(Vector2 t) { return {1.0f, 0.0f, 0.0f, 1.0f, t.x, t.y}; }
    static Affine2 Scale(Vector2 s) { return {s.x, 0.0f, 0.0f, s.y, 0.0f, 0.0f}; }
    static Affine2 Rotation(float radians);

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Maps a direction (no translation).
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const;
    // The inverse map; the identity when this one is degenerate (a zero scale).
    Affine2 Inverse(bool* invertible = nullptr) const;
    // How much the map scales lengths (the square root of its area scale).
    float AverageScale() const;
};

}  // namespace hole

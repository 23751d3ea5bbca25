/*
 * Builds rotations from angles, axes and directions, blends and compares them, and turns them back
 * into Euler angles or applies them to vectors. Trigonometry works on half angles in radians,
 * while callers pass and receive degrees. The formulas for blending, comparing, extracting angles
 * and rotating vectors expect unit quaternions. Degenerate input such as a zero direction gives
 * the identity instead of a division by zero.
 */
#include "platform/core/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace hole {
namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

// fmod keeps the sign, so -30 becomes 330. A tiny negative such as -1e-6 rounds to exactly 360
// when 360 is added, and the last test turns that into 0.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}
}  // namespace

Quaternion Quaternion::Euler(Vector3 degrees) {
    const float hx = degrees.x * kDegToRad * 0.5f;
    const float hy = degrees.y * kDegToRad * 0.5f;
    const float hz = degrees.z * kDegToRad * 0.5f;
    const Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    const Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    const Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    // z is applied first, then x, then y.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    if (n == Vector3::Zero()) return Identity();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // The 0.9 test avoids crossing f with a nearly parallel axis, which would leave almost no
    // length to normalize.
    if (r == Vector3::Zero()) {
        // Looking straight along `up`: any right vector perpendicular to f will do.
        r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::Right() : Vector3::Forward(), f).Normalized();
        r = Vector3::Cross(f, r).Normalized();
        r = Vector3::Cross(r, f).Normalized();
    }
    const Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by a term built from the trace or the largest diagonal element, so `s`
    // stays well away from zero. Facing (0, 0, -1) with up (0, 1, 0) has diagonal (-1, 1, -1) and
    // trace -1: the m11 branch gets s = 4 and gives (0, 1, 0, 0), half a turn about y.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    const float d = Vector3::Dot(a, b);
    // Opposite directions have a cross product near zero and no unique axis, so any perpendicular
    // one serves for the half turn. Up replaces Right when `a` lies along x.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // Cross product and 1 + cosine are in the ratio of the half angle's sine and cosine, so
    // normalizing is enough. From +x to +y gives (0, 0, 1, 1), then (0, 0, 0.7071, 0.7071): 90
    // degrees about z.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float cosine = Dot(a, b);
    // q and -q are the same rotation; flipping b takes the shorter arc.
    if (cosine < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    // For nearly equal rotations sin(theta) approaches zero, so a normalized linear blend avoids
    // dividing by it.
    if (cosine > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(cosine);
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value makes q and -q compare as equal, and the cap keeps acos in its domain.
    // Differences below about 0.16 degrees read as 0.
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRadToDeg;
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length < 1e-12f) return Identity();
    return {x / length, y / length, z / length, w / length};
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz, so pitch comes from the matrix element m12.
    const float sinPitch = 2.0f * (w * x - y * z);
    float pitch, yaw, roll;
    // Near pitch ±90, yaw and roll turn about the same axis, so roll is set to 0 and yaw carries
    // both: Euler(90, 30, 10) reads back as about (90, 20, 0). Testing first also keeps rounding
    // from handing asin a value beyond 1.
    if (std::fabs(sinPitch) >= 0.99999f) {
        pitch = std::copysign(90.0f, sinPitch);
        yaw = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        roll = 0.0f;
    } else {
        pitch = std::asin(sinPitch) * kRadToDeg;
        yaw = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        roll = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q × v) + 2 q × (q × v)
    const Vector3 q{x, y, z};
    // Rotating (1, 0, 0) by 90 degrees about z: t is (0, 1.414, 0), t * w is (0, 1, 0) and q × t
    // is (-1, 0, 0), which sum to (0, 1, 0).
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

}  // namespace hole

/*
 * Simulates short-lived particles on the CPU and draws them as camera-facing quads. Play appends
 * particles to one vector, Update ages and moves them through Simulate, which also removes the
 * expired ones, and CollectDraws turns the survivors into a single piece of geometry. Bursts share
 * one generated dot texture, while each has its own random generator.
 */
#include "platform/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hole {
namespace {

// Each new burst takes the next number, so two bursts do not start from the same seed.
int NextBurstSeed() {
    static int seed = 0x5eed;
    return seed++;
}

// A soft white dot, so particles are round without an image file.
const TextureRef& DotTexture() {
    // Built on first use and then shared by the bursts.
    static const TextureRef dot = [] {
        constexpr int kSize = 32;
        auto texture = std::make_shared<Texture>(kSize, kSize, Color::White());
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Maps pixel centres to the range -1 to 1: x = 0 gives -0.96875 and x = 31 gives
                // 0.96875, so the dot is symmetric.
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Opaque up to two thirds of the radius, then fading to nothing at the rim: d =
                // 0.8 gives an alpha of 0.6. The corners, where d exceeds 1, are clamped to 0.
                texture->SetPixel(x, y, Color::White().WithAlpha(std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f)));
            }
        }
        return texture;
    }();
    return dot;
}

}  // namespace

ParticleBurst::ParticleBurst() : random_(NextBurstSeed()) {}

void ParticleBurst::Play() {
    const Transform& t = transform();
    const Vector3 origin = t.position();
    const Vector3 up = t.up();
    // The cross product with world up shrinks to nothing as the two directions align, so a nearly
    // vertical axis uses world right instead.
    const Vector3 side = std::abs(up.y) < 0.99f ? Vector3::Cross(up, Vector3::Up()).Normalized()
                                                : Vector3::Cross(up, Vector3::Right()).Normalized();
    const Vector3 other = Vector3::Cross(up, side);
    const float maxAngle = std::clamp(coneAngle, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f;
    // The area of a spherical cap grows evenly with its height, so an evenly drawn cosine spreads
    // directions evenly. A cone angle of 180 gives -1 and the whole sphere, 90 gives 0 and a half
    // sphere, 0 gives 1 and a straight line.
    const float minCos = std::cos(maxAngle);
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap around `up`.
        const float cosTheta = random_.Range(minCos, 1.0f);
        // Rounding could push the difference just below zero, and the root would then be NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random_.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        const Vector3 direction =
            up * cosTheta + side * (sinTheta * std::cos(phi)) + other * (sinTheta * std::sin(phi));
        Particle p;
        p.position = origin;
        p.velocity = direction * random_.Range(minSpeed, maxSpeed);
        // The lower limit keeps the division by the lifetime in CollectDraws away from zero.
        p.lifetime = std::max(random_.Range(minLifetime, maxLifetime), 1e-3f);
        particles_.push_back(p);
    }
}

void ParticleBurst::Simulate(float dt) {
    for (Particle& p : particles_) {
        // Velocity changes before position: from rest, with a gravity of 9.81 and a step of 0.1,
        // the particle reaches -0.981 and moves by -0.0981 in the same step.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

void ParticleBurst::Start() {
    if (playOnStart) Play();
}

void ParticleBurst::Update() {
    Simulate(Time::deltaTime());
}

void ParticleBurst::CollectDraws(DrawList& list, const RenderView& view) {
    if (particles_.empty()) return;
    Geometry& geometry = list.NewGeometry();
    Vector3 centre;
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float half = (startSize + (endSize - startSize) * t) * 0.5f;
        const Vector3 r = view.right * half, u = view.up * half;
        // Counter-clockwise from the lower left as the camera sees it.
        const Vector3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                    p.position - r + u};
        geometry.AddQuad(corners, Color::Lerp(startColor, endColor, t));
        centre += p.position;
    }
    Material look;
    look.texture = DotTexture();
    look.transparent = true;
    look.lit = false;
    // A shared material contributes its queue and colour; the texture, blending and missing
    // lighting stay the burst's own.
    look.renderQueue = sharedMaterial() ? sharedMaterial()->renderQueue : Material::kTransparentQueue;
    if (sharedMaterial()) look.color = sharedMaterial()->color;
    // The whole burst is sorted as one draw, by the mean position of its particles.
    list.AddGeometry(geometry, look, maskRole(), view.Depth(centre / static_cast<float>(particles_.size())));
}

void ParticleBurst::Reflect(TypeBuilder<ParticleBurst>& t) {
    t.Field("count", &ParticleBurst::count)
        .Field("minSpeed", &ParticleBurst::minSpeed)
        .Field("maxSpeed", &ParticleBurst::maxSpeed)
        .Field("minLifetime", &ParticleBurst::minLifetime)
        .Field("maxLifetime", &ParticleBurst::maxLifetime)
        .Field("startSize", &ParticleBurst::startSize)
        .Field("endSize", &ParticleBurst::endSize)
        .Field("startColor", &ParticleBurst::startColor)
        .Field("endColor", &ParticleBurst::endColor)
        .Field("gravity", &ParticleBurst::gravity)
        .Field("coneAngle", &ParticleBurst::coneAngle)
        .Field("playOnStart", &ParticleBurst::playOnStart)
        .Method("Play", &ParticleBurst::Play);
}

}  // namespace hole

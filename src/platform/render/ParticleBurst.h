#pragma once
// Simple particle bursts: Play() emits `count` soft round particles from the object's position.
// Each flies off in a random direction within `coneAngle` degrees of the object's up axis (180 =
// every direction) at a speed in [minSpeed, maxSpeed], falls with `gravity` (units/s², downwards),
// shrinks from `startSize` to `endSize` and fades from `startColor` to `endColor` over a lifetime in
// [minLifetime, maxLifetime]. Particles live in world space: moving the object does not drag them.
// The randomness is the burst's own generator, never the game's.

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Random.h"
#include "platform/core/Vector.h"
#include "platform/render/Renderable.h"

namespace hole {

class ParticleBurst : public Renderable {
public:
    ParticleBurst();

    int count = 20;
    float minSpeed = 2.0f;
    float maxSpeed = 4.0f;
    float minLifetime = 0.5f;
    float maxLifetime = 1.0f;
    float startSize = 0.15f;
    float endSize = 0.0f;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    float gravity = 9.81f;
    float coneAngle = 180.0f;
    // Plays once when the component starts.
    bool playOnStart = false;

    // Emits a burst (particles of earlier bursts keep flying).
    void Play();
    // Removes every particle at once.
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    // Moves the particles on by `dt` seconds (Update does this with the frame time).
    void Simulate(float dt);

    void Start() override;
    void Update() override;
    void CollectDraws(DrawList& list, const RenderView& view) override;
    static void Reflect(TypeBuilder<ParticleBurst>& t);

private:
    RandomGenerator random_;
    std::vector<Particle> particles_;
};

}  // namespace hole

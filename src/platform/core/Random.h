#pragma once
// Seedable pseudo-random numbers that give the same sequence on every platform.
//
// The generator is Marsaglia's xorshift128 over 32-bit integers; the seed is spread over the four words
// of state by a fixed integer mix. Float results are made from the integer state by exact float
// operations, so a seed yields bit-identical values on every machine and compiler.
//
// `Random` is the one engine-wide generator that game code draws from (the level generator seeds it and
// later draws continue its sequence). Engine-internal randomness (particles, the autopilot) uses
// `RandomGenerator` instances of its own so that it never shifts the game's sequence. Main thread only.

#include <cstdint>

namespace hole {

class RandomGenerator {
public:
    // A generator in the state InitState(seed) gives.
    explicit RandomGenerator(int seed = 0);

    // Restarts the sequence of `seed`.
    void InitState(int seed);

    // The next 32 raw bits.
    std::uint32_t NextUInt();
    // An integer in [minInclusive, maxExclusive); `minInclusive` when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float between the two bounds, both reachable (the bounds may come in either order).
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both ends reachable.
    float Value();

private:
    std::uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

class Random {
public:
    // Seeds the engine-wide generator (seed 0 until the first call).
    static void InitState(int seed);
    // An integer in [minInclusive, maxExclusive); `minInclusive` when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float between the two bounds, both reachable.
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both ends reachable.
    static float Value();
    // The engine-wide generator itself.
    static RandomGenerator& Engine();
};

}  // namespace hole

#include "platform/core/Random.h"

namespace hole {
namespace {

// The 32-bit finaliser of MurmurHash3: neighbouring seeds (level 0, 1, 2...) give unrelated states.
std::uint32_t Mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

}  // namespace

RandomGenerator::RandomGenerator(int seed) {
    InitState(seed);
}

void RandomGenerator::InitState(int seed) {
    std::uint32_t s = static_cast<std::uint32_t>(seed);
    s += 0x9E3779B9u;
    x_ = Mix(s);
    s += 0x9E3779B9u;
    y_ = Mix(s);
    s += 0x9E3779B9u;
    z_ = Mix(s);
    s += 0x9E3779B9u;
    w_ = Mix(s);
    // An all-zero state would only ever give zeros.
    if ((x_ | y_ | z_ | w_) == 0) w_ = 1;
}

std::uint32_t RandomGenerator::NextUInt() {
    std::uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ (t ^ (t >> 8));
    return w_;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-and-shift maps the 32 bits onto the span without a division and uses the high bits,
    // the better ones of xorshift.
    const std::uint64_t offset = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(offset));
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    if (t >= 1.0f) return maxInclusive;
    const float value = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding of the difference could step just past the far bound; keep the result between the two.
    const float low = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    const float high = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

float RandomGenerator::Value() {
    // 23 high bits over 2^23 - 1: exact in float, so 0 and 1 both come out.
    return static_cast<float>(NextUInt() >> 9) / 8388607.0f;
}

RandomGenerator& Random::Engine() {
    static RandomGenerator engine(0);
    return engine;
}

void Random::InitState(int seed) {
    Engine().InitState(seed);
}
int Random::Range(int minInclusive, int maxExclusive) {
    return Engine().Range(minInclusive, maxExclusive);
}
float Random::Range(float minInclusive, float maxInclusive) {
    return Engine().Range(minInclusive, maxInclusive);
}
float Random::Value() {
    return Engine().Value();
}

}  // namespace hole

#pragma once
// The samples both path trails (enemy dots and the hole's arrows) are laid on: a parameter s runs
// from 0 in steps of 1/length (accumulated in 32-bit floats) while it is below the number of points;
// sample s lies on segment i = floor(s) at parameter s - i, at the height of the trail. Every segment
// is thus sampled with the same parameter step, whatever its own length.

#include <cstddef>

#include "paths/MovePathEditor.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector.h"

namespace trail {

// Height of the trails' sprites: just above the ground, whatever the height of the path.
constexpr float kHeight = 0.01f;

// `pos` at the trail's height.
inline hole::Vector3 OnGround(hole::Vector3 pos) {
    pos.y = kHeight;
    return pos;
}

// Calls visit(i, q) for each sample q (on segment i) of `path`, whose length is `length`, until visit
// returns false. Segment 0 starts at the path object's current world position. A step too small to
// advance the parameter (a path hundreds of thousands of units long) ends the walk instead of
// looping for ever.
template <class Visit>
void ForEachSample(const MovePathEditor& path, float length, Visit&& visit) {
    const auto& points = path.Positions;
    const float count = static_cast<float>(points.size());
    const hole::Vector3 origin = path.transform().position();
    const float step = 1.0f / length;
    for (float s = 0.0f; s < count;) {
        const int i = static_cast<int>(s);
        const hole::Vector3 prev = i == 0 ? origin : points[static_cast<std::size_t>(i - 1)].EndPoint;
        const hole::Vector3 q = OnGround(
            points[static_cast<std::size_t>(i)].GetNextPointWithLinear(prev, s - static_cast<float>(i)));
        if (!visit(i, q)) return;
        const float next = s + step;
        if (!(next > s)) return;
        s = next;
    }
}

}  // namespace trail

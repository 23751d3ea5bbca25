#pragma once
// The index rule the path movers share on arriving at a point: one point on in the direction of
// travel, and turning forward again at the start.

namespace paths {

// Moves `index` one point on (towards higher indices while `side`); below 0 it becomes 0 and turns
// forward. True when it ran past the last of `count` points: the caller decides where it goes then.
inline bool StepPointIndex(int& index, bool& side, int count) {
    index += side ? 1 : -1;
    if (index < 0) {
        index = 0;
        side = true;
    }
    return index >= count;
}

}  // namespace paths

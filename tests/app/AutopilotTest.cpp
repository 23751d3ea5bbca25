#include "app/Autopilot.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Tally = hole_app::Autopilot::PlanTally;

struct TallyCase {
    const char* name;
    std::vector<std::pair<int, int>> frames;  // clear plans, plans weighed
    double forgiveness;
    int contested;
};

// Frames where every plan is clear are quiet and left out; the rest count plan by plan.
TEST(AutopilotPlanTally, ForgivenessIsTheShareOfClearPlansOverContestedFrames) {
    const std::vector<TallyCase> cases{
        {"no frame", {}, 1.0, 0},
        {"only quiet frames", {{40, 40}, {40, 40}}, 1.0, 0},
        {"quiet frames left out", {{40, 40}, {30, 40}, {10, 40}, {40, 40}}, 0.5, 2},
        {"no way through", {{0, 40}, {0, 40}}, 0.0, 2},
        {"plans weighed, not frames", {{1, 4}, {30, 40}}, 31.0 / 44.0, 2},
    };
    for (const TallyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tally tally;
        for (auto [clear, weighed] : c.frames) tally.Add(clear, weighed);
        EXPECT_DOUBLE_EQ(tally.Forgiveness(), c.forgiveness);
        EXPECT_EQ(tally.contestedFrames, c.contested);
    }
}

}  // namespace

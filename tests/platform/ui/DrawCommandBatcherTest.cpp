#include <gtest/gtest.h>

#include <imgui.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/DrawCommandBatcher.h"

namespace {

// One command per quad, as a GUI frame that alternates textures lays them down.
struct Quad {
    int texture;  // 0: a callback command in place of a quad
    float x0, y0, x1, y1;
    ImVec4 clip = ImVec4(0, 0, 1000, 1000);
};

void ResetState(const ImDrawList*, const ImDrawCmd*) {}

// An ImDrawList that owns no GUI context: the batcher reads and rewrites only its buffers.
struct QuadList {
    ImDrawList list{nullptr};

    explicit QuadList(const std::vector<Quad>& quads) {
        for (const Quad& quad : quads) {
            ImDrawCmd command;
            command.ClipRect = quad.clip;
            command.IdxOffset = static_cast<unsigned>(list.IdxBuffer.Size);
            if (quad.texture == 0) {
                command.UserCallback = ResetState;
                list.CmdBuffer.push_back(command);
                continue;
            }
            command.TextureId = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(quad.texture));
            const auto first = static_cast<ImDrawIdx>(list.VtxBuffer.Size);
            for (ImVec2 p : {ImVec2(quad.x0, quad.y0), ImVec2(quad.x1, quad.y0), ImVec2(quad.x1, quad.y1),
                             ImVec2(quad.x0, quad.y1)})
                list.VtxBuffer.push_back(ImDrawVert{p, ImVec2(0, 0), IM_COL32_WHITE});
            for (int corner : {0, 1, 2, 0, 2, 3})
                list.IdxBuffer.push_back(static_cast<ImDrawIdx>(first + corner));
            command.ElemCount = 6;
            list.CmdBuffer.push_back(command);
        }
    }
};

// What the batched list draws, in order: the quad (its index among the non-callback quads) of each
// triangle, with the texture and clip it is drawn with; a callback as -1.
struct Drawn {
    int quad;
    int texture;
    ImVec4 clip;
};

std::vector<Drawn> DrawOrder(const ImDrawList& list) {
    std::vector<Drawn> drawn;
    for (const ImDrawCmd& command : list.CmdBuffer) {
        if (command.UserCallback) {
            drawn.push_back({-1, 0, command.ClipRect});
            continue;
        }
        for (unsigned i = 0; i < command.ElemCount; i += 3) {
            const int quad = list.IdxBuffer[static_cast<int>(command.IdxOffset + i)] / 4;
            drawn.push_back(
                {quad, static_cast<int>(reinterpret_cast<intptr_t>(command.TextureId)), command.ClipRect});
        }
    }
    return drawn;
}

bool Overlap(const Quad& a, const Quad& b) {
    const float ax0 = std::max(a.x0, a.clip.x), ax1 = std::min(a.x1, a.clip.z);
    const float bx0 = std::max(b.x0, b.clip.x), bx1 = std::min(b.x1, b.clip.z);
    const float ay0 = std::max(a.y0, a.clip.y), ay1 = std::min(a.y1, a.clip.w);
    const float by0 = std::max(b.y0, b.clip.y), by1 = std::min(b.y1, b.clip.w);
    return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

// The batched list draws every quad once, with its own texture and clip, each overlapping pair
// (and every quad around a callback) in the order given.
void ExpectSamePicture(const std::vector<Quad>& quads, const ImDrawList& list) {
    std::vector<const Quad*> drawable;
    std::vector<int> callbacksBefore;  // per drawable quad: callbacks given before it
    int callbacks = 0;
    for (const Quad& quad : quads) {
        if (quad.texture == 0) {
            ++callbacks;
        } else {
            drawable.push_back(&quad);
            callbacksBefore.push_back(callbacks);
        }
    }
    std::map<int, int> position;  // quad → first triangle's place in the drawing order
    std::map<int, int> triangles;
    std::vector<int> callbacksSeen(drawable.size(), -1);
    int seen = 0;
    const std::vector<Drawn> order = DrawOrder(list);
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        const Drawn& d = order[i];
        if (d.quad < 0) {
            ++seen;
            continue;
        }
        ASSERT_LT(d.quad, static_cast<int>(drawable.size()));
        const Quad& quad = *drawable[d.quad];
        EXPECT_EQ(d.texture, quad.texture) << "quad " << d.quad;
        EXPECT_EQ(d.clip.x, quad.clip.x) << "quad " << d.quad;
        EXPECT_EQ(d.clip.z, quad.clip.z) << "quad " << d.quad;
        if (!position.count(d.quad)) position[d.quad] = i;
        ++triangles[d.quad];
        callbacksSeen[d.quad] = seen;
    }
    EXPECT_EQ(seen, callbacks);
    for (int q = 0; q < static_cast<int>(drawable.size()); ++q) {
        EXPECT_EQ(triangles[q], 2) << "quad " << q;
        EXPECT_EQ(callbacksSeen[q], callbacksBefore[q]) << "quad " << q << " moved past a callback";
        for (int later = q + 1; later < static_cast<int>(drawable.size()); ++later) {
            if (Overlap(*drawable[q], *drawable[later])) {
                EXPECT_LT(position[q], position[later]) << "overlapping quads " << q << " and " << later;
            }
        }
    }
}

struct BatchCase {
    std::string name;
    std::vector<Quad> quads;
    int commands;
};

class DrawCommandBatching : public testing::TestWithParam<BatchCase> {};

const ImVec4 kLeftHalf(0, 0, 100, 1000);
const ImVec4 kRightHalf(100, 0, 1000, 1000);

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawCommandBatching,
    testing::Values(
        // Two badges, a number on each: the second badge moves back to the first, its number to
        // the first number.
        BatchCase{"TextOverTwoBadgesTakesTwoCalls",
                  {{1, 0, 0, 10, 10}, {2, 2, 2, 8, 8}, {1, 20, 0, 30, 10}, {2, 22, 2, 28, 8}},
                  2},
        BatchCase{"AnImageUnderLaterTextStaysAfterTheTextBelowIt",
                  {{1, 0, 0, 10, 10}, {2, 0, 0, 10, 10}, {1, 5, 5, 15, 15}},
                  3},
        BatchCase{"TouchingEdgesCountAsOverlapping",
                  {{1, 0, 0, 10, 10}, {2, 10, 0, 20, 10}, {1, 20, 0, 30, 10}},
                  3},
        BatchCase{"TouchingFromTheOtherSide", {{1, 20, 0, 30, 10}, {2, 10, 0, 20, 10}, {1, 0, 0, 10, 10}}, 3},
        BatchCase{"OtherClipRectanglesAreNotJoined",
                  {{1, 0, 0, 10, 10, kLeftHalf}, {2, 40, 0, 50, 10}, {1, 20, 0, 30, 10, kRightHalf}},
                  3},
        // The middle image spans the first one but is clipped away from it.
        BatchCase{"OverlapIsJudgedWithinTheClip",
                  {{1, 0, 0, 10, 10}, {2, 0, 0, 500, 10, kRightHalf}, {1, 20, 0, 30, 10}},
                  2},
        BatchCase{"NothingMovesPastACallback",
                  {{1, 0, 0, 10, 10}, {0, 0, 0, 0, 0}, {2, 40, 0, 50, 10}, {1, 20, 0, 30, 10}},
                  4},
        BatchCase{"AQuadJoinsTheNearestGroupOfItsTexture",
                  {{1, 0, 0, 10, 10},
                   {2, 0, 0, 10, 10},
                   {1, 0, 0, 10, 10},
                   {3, 50, 50, 60, 60},
                   {1, 70, 70, 80, 80}},
                  4}),
    [](const testing::TestParamInfo<BatchCase>& info) { return info.param.name; });

TEST_P(DrawCommandBatching, JoinsWhatThePictureAllows) {
    QuadList quads(GetParam().quads);
    hole::DrawCommandBatcher().Batch(quads.list);
    EXPECT_EQ(quads.list.CmdBuffer.Size, GetParam().commands);
    ExpectSamePicture(GetParam().quads, quads.list);
}

TEST(DrawCommandBatcher, RandomListsKeepEveryOverlappingPairInOrder) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0.0f, 90.0f);
    std::uniform_real_distribution<float> size(1.0f, 30.0f);
    std::uniform_int_distribution<int> texture(1, 3);
    std::uniform_int_distribution<int> callback(0, 19);
    std::uniform_int_distribution<int> clip(0, 4);
    hole::DrawCommandBatcher batcher;  // one batcher for every list, as the GUI keeps it
    int before = 0, after = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<Quad> quads;
        for (int i = 0; i < 14; ++i) {
            const float x = place(random), y = place(random);
            Quad quad{callback(random) == 0 ? 0 : texture(random), x, y, x + size(random), y + size(random)};
            if (clip(random) == 0) quad.clip = kLeftHalf;
            quads.push_back(quad);
        }
        QuadList list(quads);
        before += list.list.CmdBuffer.Size;
        batcher.Batch(list.list);
        after += list.list.CmdBuffer.Size;
        ExpectSamePicture(quads, list.list);
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
    EXPECT_LT(after, before * 9 / 10) << "hardly anything joined: the cases do not test the joining";
}

}  // namespace

// Frames of the real game in a window, read back pixel by pixel: what a player sees at the level's
// start and while playing. Skips when no display can be opened.

#include "support/BuildPaths.h"
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/HoleProcess.h"

namespace fs = std::filesystem;

namespace {

struct Pixels {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};

    // 0..1 channels of the pixel at (x, y), y from the top.
    void At(int x, int y, float& r, float& g, float& b) const {
        const unsigned char* p = data.get() + (static_cast<std::size_t>(y) * width + x) * 4;
        r = p[0] / 255.0f;
        g = p[1] / 255.0f;
        b = p[2] / 255.0f;
    }
    // How many pixels of the rows [fromY, toY) satisfy `test`.
    template <class Test>
    int Count(int fromY, int toY, Test test) const {
        int count = 0;
        for (int y = fromY; y < toY; ++y) {
            for (int x = 0; x < width; ++x) {
                float r, g, b;
                At(x, y, r, g, b);
                if (test(r, g, b)) ++count;
            }
        }
        return count;
    }
    // Sizes of the 4-connected patches of pixels in rows [fromY, toY) that satisfy `test`.
    template <class Test>
    std::vector<int> Patches(int fromY, int toY, Test test) const {
        std::vector<char> seen(static_cast<std::size_t>(width) * height, 0);
        std::vector<int> sizes;
        auto wanted = [&](int x, int y) {
            if (x < 0 || x >= width || y < fromY || y >= toY) return false;
            if (seen[static_cast<std::size_t>(y) * width + x]) return false;
            float r, g, b;
            At(x, y, r, g, b);
            return test(r, g, b);
        };
        for (int y = fromY; y < toY; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!wanted(x, y)) continue;
                int size = 0;
                std::vector<std::pair<int, int>> open{{x, y}};
                seen[static_cast<std::size_t>(y) * width + x] = 1;
                while (!open.empty()) {
                    const auto [px, py] = open.back();
                    open.pop_back();
                    ++size;
                    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        if (!wanted(px + dx, py + dy)) continue;
                        seen[static_cast<std::size_t>(py + dy) * width + px + dx] = 1;
                        open.push_back({px + dx, py + dy});
                    }
                }
                sizes.push_back(size);
            }
        }
        return sizes;
    }
};

class FinishScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display";
        out_ = fs::path(hole::test::HoleBinary()).parent_path() / "test-output" / "finish";
        fs::create_directories(out_);
    }

    // The game scene at level template 0 after `frames` frames, from a fresh data folder.
    Pixels Frame(const std::string& name, const std::string& play, int frames) {
        const fs::path data = out_ / (name + "-data");
        fs::remove_all(data);
        const fs::path file = out_ / (name + ".png");
        fs::remove(file);
        const hole::test::ProcessResult result = hole::test::RunHole(
            "--scene game --window --template 0 " + play + " --frames " + std::to_string(frames) +
            " --screenshot " + file.string() + " --data-dir " + data.string());
        Pixels pixels;
        EXPECT_EQ(result.exitCode, 0) << result.output;
        int channels = 0;
        pixels.data.reset(stbi_load(file.string().c_str(), &pixels.width, &pixels.height, &channels, 4));
        EXPECT_TRUE(pixels.data) << "no frame written: " << result.output;
        return pixels;
    }

    fs::path out_;
};

// The hole's inside and what it swallows are near black-violet; nothing else below the floor is.
bool HoleDark(float r, float g, float b) {
    return 0.2126f * r + 0.7152f * g + 0.0722f * b < 0.2f;
}

// The arrows' dark violet ink, faded towards the floor with distance (blocks are green, dangers red).
bool ArrowInk(float r, float g, float b) {
    return 0.2126f * r + 0.7152f * g + 0.0722f * b < 0.6f && b > g + 0.04f && b > r + 0.04f;
}

// The invincibility bar's amber.
bool BarAmber(float r, float g, float b) {
    return r > 0.85f && g > 0.62f && g < 0.92f && b < 0.4f;
}

TEST_F(FinishScreenshots, NothingOfTheHoleShowsBelowTheFloorsFrontEdge) {
    // At the start the hole waits on the nearest row, its inside reaching over the front edge.
    const Pixels start = Frame("start", "", 5);
    ASSERT_TRUE(start.data);
    // The floor's front edge lies at 0.88 of the height of the portrait frame.
    const int below = static_cast<int>(start.height * 0.885f);
    EXPECT_EQ(start.Count(below, start.height, HoleDark), 0) << "the hole's underside hangs below the floor";
    EXPECT_GT(start.Count(0, below, HoleDark), 500) << "the hole itself is drawn, on the floor";

    // In play, blocks fall through the hole: none of them is seen below the floor either.
    const Pixels play = Frame("play", "--autoplay", 200);
    ASSERT_TRUE(play.data);
    EXPECT_EQ(play.Count(below, play.height, HoleDark), 0)
        << "swallowed blocks show falling outside the floor";
}

TEST_F(FinishScreenshots, ThePathsArrowsShowAheadOfTheHole) {
    // A moment into play, the hole still on its first straight, the arrows lie flat between the
    // blocks ahead, dark ink on the floor, the nearest ones hardly faded. Every arrow is a small patch
    // of its own; the hole and its ring are big ones.
    const Pixels play = Frame("arrows", "--autoplay", 20);
    ASSERT_TRUE(play.data);
    const std::vector<int> patches =
        play.Patches(static_cast<int>(play.height * 0.3f), static_cast<int>(play.height * 0.885f), ArrowInk);
    int arrows = 0;
    for (int size : patches) arrows += size >= 15 && size <= 400;
    EXPECT_GE(arrows, 2) << "arrows seen on the floor";
}

TEST_F(FinishScreenshots, AnEmptyInvincibilityBarDrawsNothing) {
    // In play, no pick-up taken yet: the bar under the progress bar stands at scale 0.
    const Pixels play = Frame("bar", "--autoplay", 120);
    ASSERT_TRUE(play.data);
    EXPECT_EQ(play.Count(0, play.height / 5, BarAmber), 0);
}

}  // namespace

// Draws the editor scene in a window with its palette open and checks that the palette's items show
// their pictures and the buttons their on-state; skips when no display can be opened. The picture is written
// into the build tree.

#include "support/BuildPaths.h"
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/BuildScenes.h"
#include "app/RegisterTypes.h"
#include "app/Systems.h"
#include "debug/SwitchDebug.h"
#include "editor/DrawHolePathButton.h"
#include "editor/DrawHolePathHandler.h"
#include "editor/SaveHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/TempDataFolder.h"
#include "platform/ui/UIRect.h"
#include "support/EngineFixture.h"

namespace {

// Holds four bytes per pixel, rows from the top down. Empty `rgba` marks a shot that failed; the
// tests assert on that before calling At, which needs at least one pixel because a width of 0
// leaves no valid range to clamp to.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // The pixel under a screen point (y up, as the widgets' corners are given).
    const unsigned char* At(int x, int yUp) const {
        const int px = std::clamp(x, 0, width - 1);
        // Flips the row, as the picture starts at the top and screen points count from the bottom:
        // in a picture 960 high, yUp 0 is row 959. Points outside are read from the nearest edge
        // pixel.
        const int py = std::clamp(height - 1 - yUp, 0, height - 1);
        return &rgba[(static_cast<std::size_t>(py) * width + px) * 4];
    }
};

class EditorRender : public hole::test::EngineFixture {
protected:
    // A skip in here keeps the test body from running. The object list and the path are static and
    // would otherwise carry over from an earlier test in the same process, so they are emptied
    // before the scene loads.
    void SetUp() override {
        if (!hole_app::DisplayAvailable()) GTEST_SKIP() << "no display";
        hole_app::RegisterAllTypes();
        SaveHandler::objects.clear();
        DrawHolePathHandler::path.clear();
        hole_app::AppOptions options;
        if (!hole_app::InstallSystems(*engine, options, true)) GTEST_SKIP() << "no window or no GL";
        engine->scenes().SetBuildScenes(hole_app::BuildSceneList());
        std::string error;
        ASSERT_TRUE(engine->scenes().LoadSceneNow(engine->scenes().IndexOf("editor"), error)) << error;
    }
    // Runs after a skipped set-up too. The static list outlives this test's scene, so its entries
    // must not be left for the next test.
    void TearDown() override { SaveHandler::objects.clear(); }

    // Runs four frames first so that a change made just before the call reaches the picture, then
    // saves it beside the game's binary and reads it back. Any failure returns a picture without
    // pixels instead of failing the test here.
    Picture Shoot(const std::string& name) {
        for (int i = 0; i < 4; ++i) hole_app::RunWindowedFrame(*engine);
        const std::string path =
            (std::filesystem::path(hole::test::HoleBinary()).parent_path() / name).string();
        Picture picture;
        if (!hole_app::SaveScreenshot(*engine, path)) return picture;
        int channels = 0;
        // The 4 makes the loader deliver RGBA whatever the file holds, which the size computed
        // below relies on; `channels` only reports the file's own count.
        unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
        if (!data) return picture;
        picture.rgba.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 4);
        stbi_image_free(data);
        return picture;
    }
    // The share of an item picture's pixels that look as they did with the palette closed.
    static float UnchangedShare(const Picture& closed, const Picture& open,
                                const hole::SceneObject& picture) {
        hole::Vector2 corners[4];
        picture.GetComponent<hole::UIRect>()->GetScreenCorners(corners);
        int same = 0, total = 0;
        // Goes from the bottom left corner to the top right one, leaving out 2 pixels on each side
        // so that blended edges do not count.
        for (int y = static_cast<int>(corners[0].y) + 2; y < static_cast<int>(corners[2].y) - 2; ++y) {
            for (int x = static_cast<int>(corners[0].x) + 2; x < static_cast<int>(corners[2].x) - 2; ++x) {
                const unsigned char* a = closed.At(x, y);
                const unsigned char* b = open.At(x, y);
                // Sums the differences of the three colours: 10 + 8 + 5 = 23 still counts as the
                // same, 8 in each makes 24 and does not. This lets slight shifts in shade pass as
                // unchanged.
                const int difference = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
                same += difference < 24 ? 1 : 0;
                ++total;
            }
        }
        // A rectangle too small to hold a pixel counts as wholly unchanged, so a picture squeezed
        // to nothing fails the test instead of passing it.
        return total ? static_cast<float>(same) / static_cast<float>(total) : 1.0f;
    }

    // The colour a button shows just inside its corner (its plate, clear of the centred label).
    static hole::Vector3 PlateOf(const Picture& picture, const hole::SceneObject& button) {
        hole::Vector2 corners[4];
        button.GetComponent<hole::UIRect>()->GetScreenCorners(corners);
        const unsigned char* p =
            picture.At(static_cast<int>(corners[0].x) + 8, static_cast<int>(corners[0].y) + 8);
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }

    hole::testsupport::TempDataFolder folder;
};

}  // namespace

TEST_F(EditorRender, ThePaletteShowsItsItemPicturesOverTheLevel) {
    // The closed shot must come first: it is the baseline, and the same level is then drawn with
    // only the palette switched on.
    const Picture closed = Shoot("render_editor_closed.png");
    ASSERT_FALSE(closed.rgba.empty());
    engine->Find("Palette Switch")->GetComponent<SwitchDebug>()->SwitchBool();
    const Picture open = Shoot("render_editor.png");
    ASSERT_FALSE(open.rgba.empty());
    hole::SceneObject* palette = engine->Find("Palette");
    ASSERT_NE(palette, nullptr);
    int pictures = 0;
    for (hole::Transform* item : palette->transform().children()) {
        hole::Transform* picture = item->Find("Picture");
        if (!picture) continue;
        ++pictures;
        EXPECT_LT(UnchangedShare(closed, open, picture->gameObject()), 0.2f) << item->gameObject().name();
    }
    // Children without a picture are passed over above, so this count keeps the loop from
    // succeeding without having compared anything.
    EXPECT_EQ(pictures, 3);
}

TEST_F(EditorRender, TheBlocksAndPathButtonsLightUpLikeTheToolTogglesWhileTheyAreOn) {
    // The tool toggles' on colour, #5B8DEF.
    const hole::Vector3 on{0x5B / 255.0f, 0x8D / 255.0f, 0xEF / 255.0f};
    // A plain function pointer suffices because the lambdas capture nothing; the engine is handed
    // in.
    struct Case {
        const char* button;
        void (*turnOn)(hole::Engine&);
    };
    const Case cases[] = {
        {"Palette Switch",
         [](hole::Engine& e) { e.Find("Palette Switch")->GetComponent<SwitchDebug>()->SwitchBool(); }},
        {"Hole Path Button",
         [](hole::Engine& e) {
             e.Find("Hole Path Button")->GetComponent<DrawHolePathButton>()->onPressed();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const hole::SceneObject& button = *engine->Find(c.button);
        const Picture off = Shoot("render_editor_button_off.png");
        ASSERT_FALSE(off.rgba.empty());
        // Distances are taken between colours with channels from 0 to 1. Off must be clearly away
        // from the highlight, while the lit plate may miss it by 0.06, about 15 steps of 255 in a
        // single channel.
        EXPECT_GT(hole::Vector3::Distance(PlateOf(off, button), on), 0.25f) << "off, it has no highlight";
        c.turnOn(*engine);
        const Picture lit = Shoot("render_editor_button_on.png");
        ASSERT_FALSE(lit.rgba.empty());
        EXPECT_LT(hole::Vector3::Distance(PlateOf(lit, button), on), 0.06f);
        c.turnOn(*engine);  // and off again for the next case
    }
}

// The GUI's mouse cursor: the display is asked only when the shape or its visibility changes, and
// the cursor SDL shows is the one asked for. Skips when no display can be opened.

#include <gtest/gtest.h>

#include <SDL.h>
#include <imgui.h>

#include <vector>

#include "platform/render/GuiCursor.h"
#include "platform/render/Window.h"

using namespace hole;

namespace {

class GuiCursorTest : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so no test touches SDL's
    // cursor without an open window.
    void SetUp() override {
        WindowOptions options;
        options.title = "cursor test";
        options.vsync = false;
        std::string error;
        if (!window.Create(options, &error)) GTEST_SKIP() << "no display: " << error;
    }
    Window window;
};

TEST_F(GuiCursorTest, TheDisplayIsAskedOnlyWhenTheCursorChanges) {
    struct Case {
        const char* name;
        std::vector<int> frames;  // the cursor wanted on each frame
        // Counted from a new GuiCursor, so the first frame adds one even when it asks for None:
        // None, Hand, Hand gives 2.
        int changes;
        bool visibleAtTheEnd;
    };
    const Case cases[] = {
        {"the same arrow every frame",
         {ImGuiMouseCursor_Arrow, ImGuiMouseCursor_Arrow, ImGuiMouseCursor_Arrow},
         1,
         true},
        {"arrow, text beam, arrow",
         {ImGuiMouseCursor_Arrow, ImGuiMouseCursor_TextInput, ImGuiMouseCursor_TextInput,
          ImGuiMouseCursor_Arrow},
         3,
         true},
        {"hidden while the GUI draws its own",
         {ImGuiMouseCursor_Arrow, ImGuiMouseCursor_None, ImGuiMouseCursor_None},
         2,
         false},
        {"shown again after hiding",
         {ImGuiMouseCursor_None, ImGuiMouseCursor_Hand, ImGuiMouseCursor_Hand},
         2,
         true},
        {"out of range hides", {ImGuiMouseCursor_Arrow, ImGuiMouseCursor_COUNT, -7}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object per case starts the count afresh, while SDL's cursor visibility belongs to
        // the process and carries over from the case before.
        GuiCursor cursor;
        for (int wanted : c.frames) cursor.Show(wanted);
        EXPECT_EQ(cursor.changes(), c.changes);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE, c.visibleAtTheEnd);
    }
}

TEST_F(GuiCursorTest, EachShapeIsItsOwnCursorAndComesBackTheSame) {
    GuiCursor cursor;
    // Filled from Arrow, which is 0, upwards, so an entry's index is its shape value; the ResizeEW
    // lookup below relies on that.
    std::vector<SDL_Cursor*> shown;
    for (int shape = ImGuiMouseCursor_Arrow; shape < ImGuiMouseCursor_COUNT; ++shape) {
        cursor.Show(shape);
        shown.push_back(SDL_GetCursor());
    }
    for (std::size_t a = 0; a < shown.size(); ++a) {
        for (std::size_t b = a + 1; b < shown.size(); ++b) EXPECT_NE(shown[a], shown[b]) << a << " and " << b;
    }
    // Hiding in between makes the next Show a real change: it has to turn visibility back on and
    // bring back the same SDL_Cursor pointer as the first time, not a new one.
    cursor.Show(ImGuiMouseCursor_None);
    cursor.Show(ImGuiMouseCursor_ResizeEW);
    EXPECT_EQ(SDL_GetCursor(), shown[ImGuiMouseCursor_ResizeEW]);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

}  // namespace

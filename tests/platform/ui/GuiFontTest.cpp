#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "platform/ui/GuiContext.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using hole::GuiContext;
using hole::Log;
using hole::LogChannel;

namespace {

// A GUI font file that is there but cannot be used leaves the built-in font in its place: text still
// shows, and the log says why.
TEST(GuiFont, AFontFileThatCannotBeReadFallsBackToTheBuiltInFont) {
    Log::SetEchoToStderr(false);
    const fs::path folder = hole::test::MakeTempDir("hole-font");
    struct Case {
        const char* name;
        std::string bytes;  // written to the file; empty name: a folder in its place
        bool folder;
    };
    const Case cases[] = {
        {"a folder", "", true},
        {"an empty file", "", false},
        {"text", "this is not a font, only some text in a file", false},
        {"a font header over nothing", std::string("\x00\x01\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00", 12),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / (std::string(c.name) + ".ttf");
        if (c.folder) {
            fs::create_directories(file);
        } else {
            std::ofstream(file, std::ios::binary) << c.bytes;
        }
        Log::ClearRecent();
        GuiContext gui(file.string());
        EXPECT_TRUE(Log::RecentContains("falls back to the built-in font", LogChannel::Error));
        EXPECT_TRUE(Log::RecentContains(file.string(), LogChannel::Error));
        EXPECT_NE(gui.FontForPixels(18.0f), nullptr);
        EXPECT_NE(gui.FontForPixels(72.0f), nullptr);
    }
    // The shipped font still loads as it did.
    if (fs::exists(hole::Font::kDefaultPath)) {
        Log::ClearRecent();
        GuiContext gui;
        EXPECT_FALSE(Log::RecentContains("falls back", LogChannel::Error));
    }
    fs::remove_all(folder);
    Log::SetEchoToStderr(true);
}

}  // namespace

#pragma once
// The size of the screen the game draws to, in pixels of the drawable (high-DPI pixels on such
// displays). The window sets it; headless runs keep the portrait default of 540×960.

namespace hole {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Drawable pixels per window point (2 on a typical high-DPI display).
    static float pixelRatio() { return pixelRatio_; }
    // Set by the window (and by tests that need another size). Non-positive sizes are ignored.
    static void SetSize(int width, int height, float pixelRatio = 1.0f);

    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
    static inline float pixelRatio_ = 1.0f;
};

}  // namespace hole

#pragma once
// GuiCursor: shows the mouse cursor the GUI asks for (an arrow, a text beam, resize arrows, or
// none) through SDL. The GUI library's SDL backend sets the cursor on every frame, and on X11 each
// set is a request and a flush to the display server; this asks the display only when the shape
// or its visibility changes. The renderer turns the backend's own cursor handling off and calls
// Show once a frame, after the GUI's frame is built.

#include <array>

struct SDL_Cursor;

namespace hole {

class GuiCursor {
public:
    // The system cursors, made once; the video subsystem must be up (a window exists).
    GuiCursor();
    ~GuiCursor();
    GuiCursor(const GuiCursor&) = delete;
    GuiCursor& operator=(const GuiCursor&) = delete;

    // `wanted` is an ImGuiMouseCursor value; ImGuiMouseCursor_None (or anything out of range)
    // hides the cursor. A shape SDL cannot make shows the arrow.
    void Show(int wanted);

    // How many times the display has been asked to change the cursor.
    int changes() const { return changes_; }

private:
    static constexpr int kShapes = 9;  // ImGuiMouseCursor_COUNT
    static constexpr int kNotShown = -2;
    std::array<SDL_Cursor*, kShapes> cursors_{};
    int shown_ = kNotShown;  // the shape last shown, ImGuiMouseCursor_None when hidden
    int changes_ = 0;
};

}  // namespace hole

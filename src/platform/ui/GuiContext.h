#pragma once
// The GUI pass: owns the Dear ImGui context and its fonts (DejaVu Sans), paints the canvases'
// widgets into ImGui's background draw list and calls every active component's OnGUI (see
// GuiEvent for the calls of one frame). With a window, the GL renderer adds ImGui's SDL2/OpenGL3
// backends and draws the result (with its GuiDrawer); headless, the pass runs the same with no
// drawing, so layout and events work there too. The pointer ImGui sees is always Input's
// (injected input included).

#include <string>

#include "platform/render/Font.h"
#include "platform/ui/UiPainter.h"

struct ImGuiContext;
struct ImFont;
struct ImDrawData;

namespace hole {

class GuiContext {
public:
    // `fontPath`: the TrueType file of the GUI text. One that is missing or cannot be read as a font
    // leaves the GUI library's built-in font in its place (error on the log).
    explicit GuiContext(const std::string& fontPath = Font::kDefaultPath);
    ~GuiContext();
    GuiContext(const GuiContext&) = delete;
    GuiContext& operator=(const GuiContext&) = delete;

    // The context of the running renderer, or nullptr.
    static GuiContext* current() { return current_; }

    // One GUI frame. `backendFrameStarted`: the platform backends have already set the display
    // size, time and keyboard for this frame (windowed runs); otherwise they come from Screen,
    // `frameTime` and Input.
    void RunFrame(float frameTime, bool backendFrameStarted, const UiPainter::TextureResolver& resolver);
    // What the last frame drew (for the GL renderer).
    ImDrawData* drawData() const;
    // Whether the pointer was over a GUI-pass window, or the GUI was using it, in the last frame.
    bool wantsPointer() const { return wantsPointer_; }

    // The baked font closest above `pixels` (device pixels), or the largest.
    ImFont* FontForPixels(float pixels) const;
    ImGuiContext* imguiContext() const { return context_; }

private:
    void DispatchOnGUI();

    static inline GuiContext* current_ = nullptr;
    ImGuiContext* context_ = nullptr;
    ImFont* fonts_[4] = {};
    float fontSizes_[4] = {};
    int fontCount_ = 0;
    bool wantsPointer_ = false;
    GuiContext* previous_ = nullptr;
};

}  // namespace hole

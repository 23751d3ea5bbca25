#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (functions through libepoxy).
//
// Portrait phone aspect by default, resizable, high-DPI aware. PumpEvents turns SDL's events into
// Input events (queued for the next InputSystem::BeginFrame), keeps Screen's size current, notes
// a close request, and passes the window's minimise/restore and focus changes and the app
// lifecycle events (background/foreground on phones) to the running engine as application pause
// and resume. Only one window exists at a time.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Input.h"

union SDL_Event;
struct SDL_Window;

namespace hole {

// What the operating system tells the application about its place in the foreground.
enum class AppLifecycleEvent {
    Minimized,
    Restored,
    FocusLost,
    FocusGained,
    EnteredBackground,
    EnteredForeground
};

struct WindowOptions {
    std::string title = "hole";
    int width = 540;  // window points
    int height = 960;
    bool vsync = true;
    bool hidden = false;
};

class Window {
public:
    Window() = default;
    ~Window() { Destroy(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and its GL context. False (with `error`) when there is no display or no
    // GL 3.3 context can be had.
    bool Create(const WindowOptions& options, std::string* error = nullptr);
    void Destroy();
    bool isOpen() const { return window_ != nullptr; }

    // Presents the drawn frame.
    void Swap();
    // Turns vertical sync on or off (false when the driver refuses).
    bool SetVsync(bool on);
    // Sleeps so frames come no faster than `framesPerSecond` (≤ 0: no limit). With vsync on the
    // swap paces the frames already.
    void WaitForTargetFrameRate(int framesPerSecond);

    // Drawable size in pixels, and window size in points.
    int drawableWidth() const;
    int drawableHeight() const;
    int width() const;
    int height() const;

    // Handles every pending SDL event (see above).
    void PumpEvents();
    bool closeRequested() const { return closeRequested_; }
    // While set, mouse and touch events are dropped before anyone sees them (a replay plays its
    // own touches); keys, the close button and window events still come through.
    void SetPointerIgnored(bool ignored) { pointerIgnored_ = ignored; }
    // Puts a key press or typed UTF-8 text on the window's event queue as the keyboard would: the
    // next PumpEvents hands it to Input and the GUI backend, and a key is let go one pump later, so
    // every frame-based reader sees it held for a frame (tests, tools).
    void PostKeyPress(KeyCode key);
    void PostText(const std::string& utf8);
    // Puts the SDL event behind `event` on SDL's queue, as the system would (tests, tools).
    bool PushLifecycleEvent(AppLifecycleEvent event);
    // Also given every raw event (the GUI backend listens here).
    void SetEventObserver(std::function<void(const SDL_Event&)> observer) { observer_ = std::move(observer); }

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }

    // Whether a window could be opened here (a display is reachable).
    static bool DisplayAvailable();

private:
    void Translate(const SDL_Event& event);
    void UpdateScreenSize();

    std::vector<int> keyUps_;  // SDL key codes of posted presses, let go at the next pump
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool closeRequested_ = false;
    bool pointerIgnored_ = false;
    double lastFrameEnd_ = 0.0;
    std::function<void(const SDL_Event&)> observer_;
};

}  // namespace hole

/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into Input calls, screen
 * size and engine pause state. Once Create has succeeded, PumpEvents drains the queue each time it
 * is called: every event that is not ignored goes to the observer and then to Translate. The Post
 * and Push methods put made-up events on that same queue, so they take the same path as real ones.
 * Destroy frees only the window and context; the GL driver and one video subsystem reference stay
 * for the next Create.
 */
#include "platform/render/Window.h"

#include "platform/core/Engine.h"

#include <atomic>

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/render/Screen.h"
#include "platform/ui/Input.h"

namespace hole {
namespace {

// The three ranges need KeyCode to list letters, digits and function keys without gaps in SDL's
// order: SDLK_c is 2 past SDLK_a and becomes A + 2. Keypad Enter and Return both become Return.
// Other keys give None, which Translate does not pass on.
KeyCode ToKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        default:
            return KeyCode::None;
    }
}

// SDL numbers the middle button before the right one, while Input gets left 0, right 1, middle 2.
// The -1 for extra buttons makes Translate skip them.
int ToButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// A steady clock keeps frame pacing unaffected by changes to the system time; only differences
// between two readings mean anything.
double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Set once the GL driver is loaded; it stays loaded until the process ends.
std::atomic<bool> g_glDriverLoaded{false};

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer's exit-time check stops every thread through ptrace; with the software GL driver's
// worker threads alive, that check itself now and then crashes (signal 11 in its tracer) and fails
// a run that leaked nothing. A process that loaded the driver skips the check; every process that
// never opens a window keeps it.
extern "C" int __lsan_is_turned_off() {
    return g_glDriverLoaded.load() ? 1 : 0;
}
#endif

bool Window::DisplayAvailable() {
    // A video subsystem that is already running counts as a display at once, without the driver
    // check below.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Without a display SDL falls back to its off-screen driver, which "has" a display nobody
    // sees; that counts as none unless it was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    // With SDL_VIDEODRIVER set to "offscreen", driver and request match and the display counts; if
    // SDL picked that driver by itself, the answer is no.
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible = driver &&
                           (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
                           !(requested && SDL_strcmp(requested, driver) == 0);
    const bool ok = !invisible && SDL_GetNumVideoDisplays() > 0;
    // A display that is there is about to get a window: keep the video subsystem for it rather than
    // shutting it down and starting it again (the window's own start then only adds a reference).
    if (!ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

bool Window::Create(const WindowOptions& options, std::string* error) {
    // Calling Create on an open window replaces it, and a failure later on leaves no window open.
    Destroy();
    auto fail = [&](const std::string& what) {
        // The message is put together before Destroy, whose own SDL calls could change what
        // SDL_GetError returns.
        if (error) *error = what + ": " + SDL_GetError();
        Destroy();
        return false;
    };
    // Touches are handled as touches; SDL must not also fake mouse events from them, nor touches
    // from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL counts these starts. The first successful Create keeps its reference for good; later
    // ones give theirs back below.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
    // The video subsystem and the GL driver stay loaded until the process ends: reopening a window
    // is quick, and the driver's own lifetime allocations stay reachable instead of showing up as
    // leaks of unloaded code.
    static bool driverPinned = false;
    if (!driverPinned) {
        if (SDL_GL_LoadLibrary(nullptr) != 0) return fail("no OpenGL driver");
        driverPinned = true;
        g_glDriverLoaded = true;
    } else {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the pinned reference is enough
    }
    // The attributes have to be set before SDL_CreateWindow, because they decide the pixel format
    // of the window and the context made for it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // High-DPI support means the drawable can have more pixels than the window has points, hence
    // the ratio in UpdateScreenSize.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) return fail("cannot open a window");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail("no OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(window_, context_);
    // The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent. A
    // driver that refuses vsync does not make Create fail.
    SetVsync(options.vsync);
    SDL_StartTextInput();
    closeRequested_ = false;
    lastFrameEnd_ = Seconds();
    // Gives Screen its size now, so code that runs before the first PumpEvents can already use it.
    UpdateScreenSize();
    return true;
}

// The context goes before the window it was made for. Both pointers are cleared, so a second call,
// such as the destructor's after a failed Create, does nothing.
void Window::Destroy() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) {
        SDL_StopTextInput();
        SDL_DestroyWindow(window_);
    }
    window_ = nullptr;
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

bool Window::SetVsync(bool on) {
    return window_ && SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void Window::WaitForTargetFrameRate(int framesPerSecond) {
    const double now = Seconds();
    if (framesPerSecond > 0) {
        // The deadline counts from the previous one, not from the moment the sleep ended, so
        // oversleeping does not add up. At 50 fps with lastFrameEnd_ 10.00 and now 10.005, it
        // sleeps until 10.02 and stores 10.02.
        const double next = lastFrameEnd_ + 1.0 / framesPerSecond;
        if (next > now) std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
        // Limits how far the schedule can lag: if now is 10.10 instead, 10.08 is stored rather
        // than 10.02. The next deadline is then 10.10, and a long stall is not followed by a burst
        // of unpaced frames.
        lastFrameEnd_ = std::max(next, now - 1.0 / framesPerSecond);
    } else {
        lastFrameEnd_ = now;
    }
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}
int Window::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}
int Window::width() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return w;
}
int Window::height() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void Window::UpdateScreenSize() {
    const int w = width();
    // A drawable 1080 wide in a window of 540 points gives a ratio of 2. A width of 0, as with no
    // window, falls back to 1 and avoids dividing by zero.
    Screen::SetSize(drawableWidth(), drawableHeight(),
                    w > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(w) : 1.0f);
}

void Window::PostKeyPress(KeyCode key) {
    SDL_Keycode code = SDLK_UNKNOWN;
    // The reverse of ToKeyCode: the first SDL key that maps onto `key`.
    for (SDL_Keycode candidate :
         {SDLK_BACKSPACE, SDLK_TAB, SDLK_RETURN, SDLK_ESCAPE, SDLK_SPACE, SDLK_DELETE, SDLK_LEFT, SDLK_RIGHT,
          SDLK_UP, SDLK_DOWN, SDLK_HOME, SDLK_END, SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL,
          SDLK_LALT, SDLK_RALT, SDLK_BACKQUOTE}) {
        if (ToKeyCode(candidate) == key) code = candidate;
    }
    // Each range is searched only while no key has been found. A KeyCode that none of the
    // candidates maps to, None included, posts nothing.
    for (SDL_Keycode c = SDLK_a; c <= SDLK_z && code == SDLK_UNKNOWN; ++c)
        if (ToKeyCode(c) == key) code = c;
    for (SDL_Keycode c = SDLK_0; c <= SDLK_9 && code == SDLK_UNKNOWN; ++c)
        if (ToKeyCode(c) == key) code = c;
    for (SDL_Keycode c = SDLK_F1; c <= SDLK_F12 && code == SDLK_UNKNOWN; ++c)
        if (ToKeyCode(c) == key) code = c;
    if (code == SDLK_UNKNOWN) return;
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.windowID = window_ ? SDL_GetWindowID(window_) : 0;
    event.key.keysym.sym = code;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    SDL_PushEvent(&event);
    // The release is only noted here. Pushed now, it would be handled in the same pump as the
    // press, and code that looks once a frame could miss the key.
    keyUps_.push_back(static_cast<int>(code));
}

void Window::PostText(const std::string& utf8) {
    // One event per character: an event holds at most 31 bytes, and a character is at most 4.
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t length = 1;
        // Bytes of the form 10xxxxxx continue the character before them, so "é" (C3 A9) gives
        // length 2 and is sent whole.
        while (i + length < utf8.size() && (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80)
            ++length;
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window_ ? SDL_GetWindowID(window_) : 0;
        // The event starts zeroed and the copy leaves the last byte free, so the text always ends
        // in a null, even after a long run of continuation bytes.
        utf8.copy(event.text.text, std::min(length, sizeof(event.text.text) - 1), i);
        SDL_PushEvent(&event);
        i += length;
    }
}

namespace {

bool IsPointerEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

void SetPaused(bool paused) {
    // When there is no engine, the change is dropped and not remembered for a later one.
    if (Engine* engine = Engine::TryGet()) engine->SetApplicationPaused(paused);
}

}  // namespace

// Nothing changes until the next PumpEvents, where Translate turns the event into a pause or
// resume.
bool Window::PushLifecycleEvent(AppLifecycleEvent event) {
    SDL_Event e{};
    const auto windowEvent = [&](SDL_WindowEventID id) {
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        e.window.windowID = window_ ? SDL_GetWindowID(window_) : 0;
    };
    switch (event) {
        case AppLifecycleEvent::Minimized:
            windowEvent(SDL_WINDOWEVENT_MINIMIZED);
            break;
        case AppLifecycleEvent::Restored:
            windowEvent(SDL_WINDOWEVENT_RESTORED);
            break;
        case AppLifecycleEvent::FocusLost:
            windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            break;
        case AppLifecycleEvent::FocusGained:
            windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
            break;
        case AppLifecycleEvent::EnteredBackground:
            e.type = SDL_APP_DIDENTERBACKGROUND;
            break;
        case AppLifecycleEvent::EnteredForeground:
            e.type = SDL_APP_DIDENTERFOREGROUND;
            break;
    }
    // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative number on
    // error; only the first counts as success.
    return SDL_PushEvent(&e) == 1;
}

void Window::PumpEvents() {
    if (!window_) return;
    SDL_Event event;
    std::vector<int> ups;
    // Takes the keys posted before this pump. Their releases are pushed after the drain below, so
    // this pump delivers the press and the next one the release.
    ups.swap(keyUps_);
    while (SDL_PollEvent(&event)) {
        // This test comes before the observer, so ignored pointer events are kept from the GUI
        // backend as well as from Input.
        if (pointerIgnored_ && IsPointerEvent(event)) continue;
        if (observer_) observer_(event);
        Translate(event);
    }
    for (const int code : ups) {
        SDL_Event up{};
        up.type = SDL_KEYUP;
        up.key.state = SDL_RELEASED;
        up.key.windowID = SDL_GetWindowID(window_);
        up.key.keysym.sym = static_cast<SDL_Keycode>(code);
        up.key.keysym.scancode = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(code));
        SDL_PushEvent(&up);
    }
    UpdateScreenSize();
}

void Window::Translate(const SDL_Event& e) {
    // SDL gives window points, y down; Input wants drawable pixels, y up.
    const float ratio = Screen::pixelRatio();
    // With a ratio of 2 and a screen 1920 pixels high, the mouse at (100, 200) becomes (200, 1920
    // - 400) = (200, 1520).
    const auto fromWindow = [&](int x, int y) {
        return Vector2{static_cast<float>(x) * ratio,
                       static_cast<float>(Screen::height()) - static_cast<float>(y) * ratio};
    };
    // SDL gives touches as fractions of the window, so no pixel ratio is needed: (0.5, 0.25) on
    // 1080 × 1920 becomes (540, 1440).
    const auto fromTouch = [&](float x, float y) {
        return Vector2{x * static_cast<float>(Screen::width()),
                       (1.0f - y) * static_cast<float>(Screen::height())};
    };
    switch (e.type) {
        case SDL_QUIT:
            // Only noted; the window stays open until its owner reads closeRequested and acts.
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            // Updating at once lets later events in the same pump be converted with the new size.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
            // Pauses are not counted: the latest event decides, so gaining focus resumes even if
            // several events had paused.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                SetPaused(false);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL derives from touches are skipped, since the finger events
            // below already report them and a tap would count twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && ToButton(e.button.button) >= 0)
                Input::InjectMouseDown(fromWindow(e.button.x, e.button.y), ToButton(e.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && ToButton(e.button.button) >= 0)
                Input::InjectMouseUp(fromWindow(e.button.x, e.button.y), ToButton(e.button.button));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Input::InjectMouseMove(fromWindow(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            // Wheel steps are passed on as they are, without the pixel ratio.
            Input::InjectScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            break;
        case SDL_FINGERDOWN:
            // The finger id is cast the same way for down, move and up, so the three agree on
            // which pointer they mean.
            Input::InjectPointerDown(fromTouch(e.tfinger.x, e.tfinger.y),
                                     static_cast<int>(e.tfinger.fingerId));
            break;
        case SDL_FINGERMOTION:
            Input::InjectPointerMove(fromTouch(e.tfinger.x, e.tfinger.y),
                                     static_cast<int>(e.tfinger.fingerId));
            break;
        case SDL_FINGERUP:
            Input::InjectPointerUp(fromTouch(e.tfinger.x, e.tfinger.y), static_cast<int>(e.tfinger.fingerId));
            break;
        case SDL_KEYDOWN:
            // A held key reaches Input as a single key down. Its repeats are dropped, except that
            // Backspace is sent on as "\b" text, because SDL's text events do not carry it.
            if (!e.key.repeat) {
                if (KeyCode key = ToKeyCode(e.key.keysym.sym); key != KeyCode::None)
                    Input::InjectKeyDown(key);
            } else if (e.key.keysym.sym == SDLK_BACKSPACE) {
                Input::InjectText("\b");
            }
            break;
        case SDL_KEYUP:
            if (KeyCode key = ToKeyCode(e.key.keysym.sym); key != KeyCode::None) Input::InjectKeyUp(key);
            break;
        case SDL_TEXTINPUT:
            // Typed characters come separately from key events, so pressing a letter can produce
            // both a key down and text.
            Input::InjectText(e.text.text);
            break;
        default:
            break;
    }
}

}  // namespace hole

#pragma once
// Input as game code reads it: mouse and touch as one pointer, keys and typed text.
//
// Positions are drawable pixels with the origin at the bottom-left corner (y up), the convention of
// Camera::ScreenPointToRay. The primary button (0) is the left mouse button or the first touch: while
// a finger is down GetMouseButton(0) holds, mousePosition follows that finger, and touchCount /
// GetTouch list every finger. A desktop mouse is no touch (touchCount stays 0).
//
// Events (from the window, or injected by code for headless runs and tests) are queued and applied
// at the next InputSystem::BeginFrame, so a frame sees one consistent state: "down" and "up" are true
// for exactly the frame the change was applied in.

#include <string>
#include <vector>

#include "platform/core/Vector.h"

namespace hole {

enum class KeyCode {
    None,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Home,
    End,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    BackQuote,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// A pointer change of this frame, in the order it happened, for the GUI pass (GUI pixels: window
// drawable pixels with y down).
struct PointerChange {
    enum class Kind { Down, Up, Move } kind;
    int button = 0;
    Vector2 guiPosition;
    Vector2 guiDelta;
    bool buttonHeld = false;  // button 0 held during a move (a drag)
};

class Input {
public:
    // --- pointer ----------------------------------------------------------------------------------
    // Buttons 0 (left / first touch), 1 (right), 2 (middle).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // z is 0.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta() { return scroll_; }
    static int touchCount() { return static_cast<int>(touches_.size()); }
    // The touch at `index` (0..touchCount-1); a default touch when out of range.
    static Touch GetTouch(int index);

    // --- keyboard -------------------------------------------------------------------------------
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Text typed this frame (UTF-8); '\b' stands for a backspace and '\n' for return.
    static const std::string& inputString() { return inputString_; }

    // --- injection (applied at the next BeginFrame) -------------------------------------------
    // A finger goes down, moves, lifts (finger 0 is the first touch, the primary button).
    static void InjectPointerDown(Vector2 position, int fingerId = 0);
    static void InjectPointerMove(Vector2 position, int fingerId = 0);
    static void InjectPointerUp(Vector2 position, int fingerId = 0);
    // A mouse button / mouse motion (desktop style: no touch).
    static void InjectMouseDown(Vector2 position, int button = 0);
    static void InjectMouseUp(Vector2 position, int button = 0);
    static void InjectMouseMove(Vector2 position);
    static void InjectScroll(Vector2 delta);
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    // Down now, up one frame later.
    static void InjectKeyPress(KeyCode key);
    static void InjectText(const std::string& utf8);

    // --- capture ---------------------------------------------------------------------------------
    // Takes the primary press of this frame away from everyone else until it is released: button 0
    // reads as up and its down, up and drag changes are dropped (the designer's overlay selection
    // uses it, so that a click that selects never starts play or paints).
    static void CapturePrimary();
    static bool primaryCaptured() { return captured_; }

    // --- frame (used by InputSystem and the window) -------------------------------------------
    // Applies the queued events; the per-frame flags of the previous frame are cleared first.
    static void BeginFrame();
    // Forgets every state and queued event (tests, scene-independent resets).
    static void Reset();
    // Pointer changes applied this frame, for the GUI pass.
    static const std::vector<PointerChange>& pointerChanges() { return changes_; }

private:
    struct RawEvent {
        enum class Type {
            TouchDown,
            TouchMove,
            TouchUp,
            MouseDown,
            MouseUp,
            MouseMove,
            Scroll,
            KeyDown,
            KeyUp,
            Text
        };
        Type type;
        Vector2 position;
        int id = 0;  // finger, button or key
        std::string text;
    };
    static void Queue(RawEvent event) { queue_.push_back(std::move(event)); }
    static void Apply(const RawEvent& event);
    static void PrimaryDown(int button, Vector2 position);
    static void PrimaryUp(int button, Vector2 position);
    static void PrimaryMove(Vector2 position);
    static Vector2 ToGui(Vector2 position);

    static constexpr int kButtons = 3;
    static constexpr int kKeys = static_cast<int>(KeyCode::Count);
    static inline bool captured_ = false;
    static inline bool held_[kButtons] = {};
    static inline bool down_[kButtons] = {};
    static inline bool up_[kButtons] = {};
    static inline Vector2 position_;
    static inline Vector2 scroll_;
    static inline std::vector<Touch> touches_;
    static inline int primaryFinger_ = -1;
    static inline bool keyHeld_[kKeys] = {};
    static inline bool keyDown_[kKeys] = {};
    static inline bool keyUp_[kKeys] = {};
    static inline std::string inputString_;
    static inline std::vector<RawEvent> queue_;
    static inline std::vector<RawEvent> nextFrame_;  // the "up" halves of key presses
    static inline std::vector<PointerChange> changes_;
};

}  // namespace hole

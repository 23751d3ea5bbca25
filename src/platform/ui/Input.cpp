/*
 * Turns queued raw events into the state that game code polls during a frame. The Inject functions
 * only store events; BeginFrame clears the previous frame's flags and then replays the queue in
 * order through Apply. Touches and mouse events meet in PrimaryDown, PrimaryUp and PrimaryMove,
 * which update the shared position and button flags and log each change for the GUI pass.
 * CapturePrimary edits that result afterwards, so it has to run after BeginFrame and before the
 * readers that must not see the press.
 */
#include "platform/ui/Input.h"

#include <algorithm>

#include "platform/render/Screen.h"

namespace hole {
namespace {
bool ValidButton(int button) {
    return button >= 0 && button < 3;
}
int KeyIndex(KeyCode key) {
    return static_cast<int>(key);
}
}  // namespace

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && held_[button];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && down_[button];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && up_[button];
}
Vector3 Input::mousePosition() {
    return {position_.x, position_.y, 0.0f};
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) return {};
    return touches_[static_cast<std::size_t>(index)];
}

// None and Count are both excluded, which keeps the index inside the key arrays.
bool Input::GetKey(KeyCode key) {
    return key > KeyCode::None && key < KeyCode::Count && keyHeld_[KeyIndex(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return key > KeyCode::None && key < KeyCode::Count && keyDown_[KeyIndex(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return key > KeyCode::None && key < KeyCode::Count && keyUp_[KeyIndex(key)];
}

void Input::InjectPointerDown(Vector2 position, int fingerId) {
    Queue({RawEvent::Type::TouchDown, position, fingerId, {}});
}
void Input::InjectPointerMove(Vector2 position, int fingerId) {
    Queue({RawEvent::Type::TouchMove, position, fingerId, {}});
}
void Input::InjectPointerUp(Vector2 position, int fingerId) {
    Queue({RawEvent::Type::TouchUp, position, fingerId, {}});
}
void Input::InjectMouseDown(Vector2 position, int button) {
    Queue({RawEvent::Type::MouseDown, position, button, {}});
}
void Input::InjectMouseUp(Vector2 position, int button) {
    Queue({RawEvent::Type::MouseUp, position, button, {}});
}
void Input::InjectMouseMove(Vector2 position) {
    Queue({RawEvent::Type::MouseMove, position, 0, {}});
}
void Input::InjectScroll(Vector2 delta) {
    Queue({RawEvent::Type::Scroll, delta, 0, {}});
}
void Input::InjectKeyDown(KeyCode key) {
    Queue({RawEvent::Type::KeyDown, {}, KeyIndex(key), {}});
}
void Input::InjectKeyUp(KeyCode key) {
    Queue({RawEvent::Type::KeyUp, {}, KeyIndex(key), {}});
}
void Input::InjectKeyPress(KeyCode key) {
    InjectKeyDown(key);
    // The release waits in a second queue. Were it queued beside the press, both would apply in
    // one BeginFrame and GetKey would never read true.
    nextFrame_.push_back({RawEvent::Type::KeyUp, {}, KeyIndex(key), {}});
}
void Input::InjectText(const std::string& utf8) {
    Queue({RawEvent::Type::Text, {}, 0, utf8});
}

// On a screen 1080 pixels high, y 1000 becomes 80.
Vector2 Input::ToGui(Vector2 position) {
    return {position.x, static_cast<float>(Screen::height()) - position.y};
}

void Input::CapturePrimary() {
    // A repeated call during a capture also leaves here, since both flags already read false, so
    // captured_ survives until the release.
    if (!held_[0] && !down_[0]) return;
    // A click that went down and up within this frame is over already: nothing to hold back later.
    captured_ = held_[0];
    held_[0] = down_[0] = false;
    if (!captured_) up_[0] = false;
    std::erase_if(changes_, [](const PointerChange& c) {
        return c.button == 0 && c.kind != PointerChange::Kind::Move;
    });
}

void Input::PrimaryDown(int button, Vector2 position) {
    // Logging the move first lets a reader of the changes reach the new spot before it sees the
    // press.
    if (position_ != position) PrimaryMove(position);
    if (!ValidButton(button)) return;
    // The position still follows a captured pointer; only the press is ignored.
    if (button == 0 && captured_) return;
    held_[button] = true;
    down_[button] = true;
    changes_.push_back({PointerChange::Kind::Down, button, ToGui(position), {}, held_[0]});
}

void Input::PrimaryUp(int button, Vector2 position) {
    if (position_ != position) PrimaryMove(position);
    if (button == 0 && captured_) {
        captured_ = false;  // the captured press ends here, unseen
        return;
    }
    // A release without a held press, such as one arriving after Reset, is dropped and never shows
    // as an up.
    if (!ValidButton(button) || !held_[button]) return;
    held_[button] = false;
    up_[button] = true;
    changes_.push_back({PointerChange::Kind::Up, button, ToGui(position), {}, held_[0]});
}

// Moving from (100, 200) to (110, 230) logs a GUI delta of (10, -30). During a capture held_[0] is
// false, so the move is not marked as a drag.
void Input::PrimaryMove(Vector2 position) {
    const Vector2 delta = position - position_;
    position_ = position;
    // GUI pixels run downwards.
    changes_.push_back({PointerChange::Kind::Move, 0, ToGui(position), {delta.x, -delta.y}, held_[0]});
}

void Input::Apply(const RawEvent& e) {
    using Type = RawEvent::Type;
    switch (e.type) {
        case Type::TouchDown: {
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const Touch& t) { return t.fingerId == e.id; });
            // A second down for a finger that is still touching is ignored. If its touch ended
            // earlier in this same frame, the old entry is replaced, so a finger id is listed
            // once.
            if (it != touches_.end() && it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled)
                break;
            if (it != touches_.end()) touches_.erase(it);
            touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
            // Only the finger that finds no leader drives button 0; later ones appear in touches_
            // alone.
            if (primaryFinger_ < 0) {
                primaryFinger_ = e.id;
                PrimaryDown(0, e.position);
            }
            break;
        }
        case Type::TouchMove: {
            for (Touch& t : touches_) {
                if (t.fingerId != e.id || t.phase == TouchPhase::Ended) continue;
                // Several moves in one frame add up: steps of 3 and 4 pixels give a delta of 7.
                t.deltaPosition += e.position - t.position;
                t.position = e.position;
                // Began outlasts a move in the same frame, otherwise readers would miss the start
                // of the touch.
                if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            }
            if (e.id == primaryFinger_) PrimaryMove(e.position);
            break;
        }
        case Type::TouchUp: {
            for (Touch& t : touches_) {
                if (t.fingerId != e.id || t.phase == TouchPhase::Ended) continue;
                t.deltaPosition += e.position - t.position;
                t.position = e.position;
                t.phase = TouchPhase::Ended;
            }
            if (e.id == primaryFinger_) {
                // Fingers still down are not promoted; the next TouchDown takes the lead.
                primaryFinger_ = -1;
                PrimaryUp(0, e.position);
            }
            break;
        }
        case Type::MouseDown:
            PrimaryDown(e.id, e.position);
            break;
        case Type::MouseUp:
            PrimaryUp(e.id, e.position);
            break;
        case Type::MouseMove:
            // Mouse motion is ignored while a finger leads, so the position does not jump between
            // the two.
            if (primaryFinger_ < 0) PrimaryMove(e.position);
            break;
        case Type::Scroll:
            scroll_ += e.position;
            break;
        case Type::KeyDown:
            if (e.id > 0 && e.id < kKeys) {
                // A repeated KeyDown for a held key does not raise keyDown_ again, but it still
                // adds its '\b' or '\n' below, so a repeating backspace keeps deleting.
                if (!keyHeld_[e.id]) keyDown_[e.id] = true;
                keyHeld_[e.id] = true;
                if (e.id == KeyIndex(KeyCode::Backspace)) inputString_ += '\b';
                if (e.id == KeyIndex(KeyCode::Return)) inputString_ += '\n';
            }
            break;
        case Type::KeyUp:
            // A key pressed and released within one frame ends with keyDown_ and keyUp_ both true
            // and keyHeld_ false.
            if (e.id > 0 && e.id < kKeys && keyHeld_[e.id]) {
                keyHeld_[e.id] = false;
                keyUp_[e.id] = true;
            }
            break;
        case Type::Text:
            inputString_ += e.text;
            break;
    }
}

void Input::BeginFrame() {
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    std::fill(std::begin(keyDown_), std::end(keyDown_), false);
    std::fill(std::begin(keyUp_), std::end(keyUp_), false);
    inputString_.clear();
    scroll_ = {};
    changes_.clear();
    // Touches that ended last frame are gone now; the others stand still until they move.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    std::vector<RawEvent> events;
    // The queue is emptied before the delayed releases move into it, so they wait for the
    // following call: a key press injected before frame 1 goes down in frame 1 and up in frame 2.
    events.swap(queue_);
    for (RawEvent& e : nextFrame_) queue_.push_back(std::move(e));
    nextFrame_.clear();
    for (const RawEvent& e : events) Apply(e);
}

// Held buttons and keys are dropped without an up being reported, and they read as released until
// a new press arrives.
void Input::Reset() {
    std::fill(std::begin(held_), std::end(held_), false);
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    std::fill(std::begin(keyHeld_), std::end(keyHeld_), false);
    std::fill(std::begin(keyDown_), std::end(keyDown_), false);
    std::fill(std::begin(keyUp_), std::end(keyUp_), false);
    position_ = {};
    scroll_ = {};
    captured_ = false;
    touches_.clear();
    primaryFinger_ = -1;
    inputString_.clear();
    queue_.clear();
    nextFrame_.clear();
    changes_.clear();
}

}  // namespace hole

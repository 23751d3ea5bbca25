#pragma once
// The event the GUI pass is handling, as OnGUI sees it through GuiEvent::current().
//
// Every frame the GUI pass calls OnGUI once for each pointer change of the frame (MouseDown,
// MouseUp, MouseDrag: a move while the primary button is held), then once more to draw (Repaint).
// Positions and deltas are GUI pixels: drawable pixels from the top-left corner, y down. Dear ImGui
// calls belong in the Repaint call; the GuiLayout functions do nothing in the others.

#include "platform/core/Vector.h"

namespace hole {

enum class GuiEventType { MouseDown, MouseUp, MouseDrag, Repaint, Used };

class GuiEvent {
public:
    GuiEventType type = GuiEventType::Repaint;
    Vector2 mousePosition;
    Vector2 delta;  // MouseDrag: the move since the previous pointer position
    int button = 0;

    // Marks the event as handled: later OnGUI calls see type Used.
    void Use() { type = GuiEventType::Used; }

    // The event being handled, or nullptr outside the GUI pass.
    static GuiEvent* current() { return current_; }

    // --- used by the GUI pass -------------------------------------------------------------------
    static void SetCurrent(GuiEvent* event) { current_ = event; }

private:
    static inline GuiEvent* current_ = nullptr;
};

}  // namespace hole

/*
 * Creates one SDL cursor for each GUI shape and calls SDL to switch only when the wanted shape
 * differs from the one last shown.
 */
#include "platform/render/GuiCursor.h"

#include <SDL.h>
#include <imgui.h>

namespace hole {

static_assert(ImGuiMouseCursor_COUNT == 9, "one system cursor for each of the GUI's shapes");

GuiCursor::GuiCursor() {
    // In ImGuiMouseCursor's order: arrow, text input, resize all, N-S, E-W, NE-SW, NW-SE, hand,
    // not allowed.
    constexpr SDL_SystemCursor kSystem[kShapes] = {
        SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_IBEAM,  SDL_SYSTEM_CURSOR_SIZEALL,
        SDL_SYSTEM_CURSOR_SIZENS,   SDL_SYSTEM_CURSOR_SIZEWE, SDL_SYSTEM_CURSOR_SIZENESW,
        SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_HAND,   SDL_SYSTEM_CURSOR_NO};
    for (int shape = 0; shape < kShapes; ++shape) cursors_[shape] = SDL_CreateSystemCursor(kSystem[shape]);
}

GuiCursor::~GuiCursor() {
    for (SDL_Cursor* cursor : cursors_) {
        if (cursor) SDL_FreeCursor(cursor);
    }
}

void GuiCursor::Show(int wanted) {
    // Folding bad values into None before the comparison makes them one state: 42 after a hide
    // does nothing.
    if (wanted < 0 || wanted >= kShapes) wanted = ImGuiMouseCursor_None;
    if (wanted == shown_) return;
    ++changes_;
    if (wanted == ImGuiMouseCursor_None) {
        SDL_ShowCursor(SDL_DISABLE);
    } else {
        // A shape without a cursor falls back to the arrow; if that is null too, the current
        // cursor stays.
        SDL_Cursor* cursor = cursors_[wanted] ? cursors_[wanted] : cursors_[ImGuiMouseCursor_Arrow];
        if (cursor) SDL_SetCursor(cursor);
        // SDL keeps visibility apart from shape, so showing is needed only after a hide or on the
        // first call.
        if (shown_ == ImGuiMouseCursor_None || shown_ == kNotShown) SDL_ShowCursor(SDL_ENABLE);
    }
    shown_ = wanted;
}

}  // namespace hole

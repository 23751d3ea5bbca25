#pragma once
// An immediate-mode layout layer over Dear ImGui for OnGUI code (game code builds its `Layout` scopes
// on it): fixed areas, horizontal and vertical groups, flexible space, scroll views, the GUI colour
// and enabled flag, and the usual controls.
//
// Rectangles and sizes are GUI pixels (drawable pixels from the top-left, y down). Items in a
// horizontal group line up left to right, in a vertical group top to bottom. A flexible space takes
// an equal share of what its group leaves free (measured on the previous frame, so a layout settles
// after one frame). Outside any area, items go in one transparent full-screen window. Everything
// here acts only in the Repaint call of the GUI pass; in the event calls (GuiEvent) the functions do
// nothing and return what they were given (false for buttons). Begin and End calls must pair; the
// GUI pass closes what is left open at its end.

#include <initializer_list>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"

namespace hole {

struct GuiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

struct GuiOption {
    enum class Kind { Width, Height, ExpandWidth, ExpandHeight } kind;
    float value = 0.0f;
};

struct GuiStyle {
    // Filled behind a group or a scroll view; the track of a scroll bar (clear: nothing / the
    // default track).
    Color background = Color::Clear();
    // Tints the text of the group's labels and controls (white: as is).
    Color textColor = Color::White();
    // The thumb of a scroll bar (clear: the default thumb).
    Color accent = Color::Clear();

    bool operator==(const GuiStyle&) const = default;

    // A group with a translucent dark backdrop.
    static GuiStyle Box() { return {{0.0f, 0.0f, 0.0f, 0.5f}, Color::White()}; }
};

// How a scroll view looks: its bars shown always or only when the content overflows, the style of
// each bar, and the background behind the content.
struct GuiScrollViewStyle {
    bool alwaysShowHorizontal = false;
    bool alwaysShowVertical = false;
    GuiStyle horizontalScrollbar;
    GuiStyle verticalScrollbar;
    GuiStyle background;
};

using GuiOptions = std::initializer_list<GuiOption>;

class GuiLayout {
public:
    // --- options --------------------------------------------------------------------------------
    static GuiOption Width(float pixels) { return {GuiOption::Kind::Width, pixels}; }
    static GuiOption Height(float pixels) { return {GuiOption::Kind::Height, pixels}; }
    static GuiOption ExpandWidth(bool expand) { return {GuiOption::Kind::ExpandWidth, expand ? 1.0f : 0.0f}; }
    static GuiOption ExpandHeight(bool expand) {
        return {GuiOption::Kind::ExpandHeight, expand ? 1.0f : 0.0f};
    }

    // --- areas and groups -----------------------------------------------------------------------
    static void BeginArea(GuiRect rect);
    static void EndArea();
    static void BeginHorizontal(const GuiStyle& style = {}, GuiOptions options = {});
    static void BeginHorizontal(GuiOptions options) { BeginHorizontal(GuiStyle{}, options); }
    static void EndHorizontal();
    static void BeginVertical(const GuiStyle& style = {}, GuiOptions options = {});
    static void BeginVertical(GuiOptions options) { BeginVertical(GuiStyle{}, options); }
    static void EndVertical();
    // A scrolled region; returns the scroll position (GUI pixels), changed when the user scrolls.
    static Vector2 BeginScrollView(Vector2 scrollPosition, GuiOptions options = {}) {
        return BeginScrollView(scrollPosition, GuiScrollViewStyle{}, options);
    }
    static Vector2 BeginScrollView(Vector2 scrollPosition, const GuiScrollViewStyle& style,
                                   GuiOptions options = {});
    static void EndScrollView();
    static void FlexibleSpace();
    static void Space(float pixels);

    // --- controls -------------------------------------------------------------------------------
    // True in the frame the button is clicked.
    static bool Button(const std::string& text, GuiOptions options = {});
    static void Label(const std::string& text, GuiOptions options = {});
    // The text after this frame's editing.
    static std::string TextField(const std::string& text, GuiOptions options = {});
    static bool Toggle(bool value, const std::string& text, GuiOptions options = {});
    static float HorizontalSlider(float value, float min, float max, GuiOptions options = {});

    // --- state ----------------------------------------------------------------------------------
    // Tints every control and label (white: as is). Reset to white at the start of each frame.
    static Color color() { return color_; }
    static void SetColor(Color c) { color_ = c; }
    // Disabled controls are greyed and take no input. Reset to true at the start of each frame.
    static bool enabled() { return enabled_; }
    static void SetEnabled(bool on) { enabled_ = on; }
    // Whether calls act now (the Repaint call of the GUI pass).
    static bool active();
    // The areas, groups and scroll views open now in this pass (0 outside the pass).
    static int depth();

    // --- used by the GUI pass -------------------------------------------------------------------
    static void BeginPass();
    static void EndPass();

private:
    static inline Color color_ = Color::White();
    static inline bool enabled_ = true;
};

}  // namespace hole

/*
 * Pairs each opening GUI call with its closing call through object lifetime. A constructor opens a
 * group or saves and changes a GUI state, and Dispose, called by hand or by the destructor, undoes
 * it once, guarded by the _disposed flag from Scope. Each class has its own Dispose and a
 * destructor that calls it, because the base destructor closes nothing. The ScrollView overloads
 * all end in the one private Scroll constructor.
 */
#include "debug/Layout.h"

using hole::GuiLayout;

Layout::AlignToCenter::AlignToCenter() {
    // No group is opened here: this space and the one from Dispose go into whatever group is
    // already open.
    GuiLayout::FlexibleSpace();
}

void Layout::AlignToCenter::Dispose() {
    if (_disposed) return;
    // The flag is set before the closing call, so the destructor that follows an early Dispose
    // finds it set and does not end a second group.
    _disposed = true;
    GuiLayout::FlexibleSpace();
}

Layout::Area::Area(hole::GuiRect rect) {
    GuiLayout::BeginArea(rect);
}

void Layout::Area::Dispose() {
    if (_disposed) return;
    _disposed = true;
    GuiLayout::EndArea();
}

// The initializer reads the old flag before the body overwrites it; the other way round, Dispose
// would restore the new value. The new flag replaces the old one rather than combining with it, so
// true inside a disabled scope enables the GUI again.
Layout::GUIEnabled::GUIEnabled(bool enabled) : _enabled(GuiLayout::enabled()) {
    GuiLayout::SetEnabled(enabled);
}

void Layout::GUIEnabled::Dispose() {
    if (_disposed) return;
    _disposed = true;
    GuiLayout::SetEnabled(_enabled);
}

Layout::Horizontal::Horizontal() {
    GuiLayout::BeginHorizontal();
}

Layout::Horizontal::Horizontal(hole::GuiOptions options) {
    GuiLayout::BeginHorizontal(options);
}

Layout::Horizontal::Horizontal(const hole::GuiStyle& style, hole::GuiOptions options) {
    GuiLayout::BeginHorizontal(style, options);
}

void Layout::Horizontal::Dispose() {
    if (_disposed) return;
    _disposed = true;
    GuiLayout::EndHorizontal();
}

Layout::Vertical::Vertical() {
    GuiLayout::BeginVertical();
}

Layout::Vertical::Vertical(hole::GuiOptions options) {
    GuiLayout::BeginVertical(options);
}

Layout::Vertical::Vertical(const hole::GuiStyle& style, hole::GuiOptions options) {
    GuiLayout::BeginVertical(style, options);
}

void Layout::Vertical::Dispose() {
    if (_disposed) return;
    _disposed = true;
    GuiLayout::EndVertical();
}

Layout::SetColor::SetColor(hole::Color color) : _color(GuiLayout::color()) {
    GuiLayout::SetColor(color);
}

void Layout::SetColor::Dispose() {
    if (_disposed) return;
    _disposed = true;
    // Puts back the colour saved at opening, so nested colour scopes must close innermost first or
    // an outer colour is lost.
    GuiLayout::SetColor(_color);
}

Layout::Scroll::Scroll(hole::Vector2& scrollPosition, const hole::GuiScrollViewStyle& style,
                       hole::GuiOptions options) {
    // The caller's variable is updated here, before the body runs, and the reference is not kept.
    // The caller has to hold the variable across GUI passes for the view to stay scrolled.
    scrollPosition = GuiLayout::BeginScrollView(scrollPosition, style, options);
}

void Layout::Scroll::Dispose() {
    if (_disposed) return;
    _disposed = true;
    GuiLayout::EndScrollView();
}

Layout::Scroll Layout::Scroll::ScrollView(hole::Vector2& scrollPosition) {
    // Scopes cannot be copied, so the factories return the new object directly and it is built in
    // the caller's variable; returning a named local Scroll would not compile.
    return Scroll(scrollPosition, {}, {});
}

Layout::Scroll Layout::Scroll::ScrollView(hole::Vector2& scrollPosition, const hole::GuiStyle& style) {
    hole::GuiScrollViewStyle view;
    // A single style is taken as the view's background; the scrollbar styles keep their defaults.
    view.background = style;
    return Scroll(scrollPosition, view, {});
}

Layout::Scroll Layout::Scroll::ScrollView(hole::Vector2& scrollPosition, hole::GuiOptions options) {
    return Scroll(scrollPosition, {}, options);
}

Layout::Scroll Layout::Scroll::ScrollView(hole::Vector2& scrollPosition, bool alwaysShowHorizontal,
                                          bool alwaysShowVertical, hole::GuiOptions options) {
    hole::GuiScrollViewStyle view;
    view.alwaysShowHorizontal = alwaysShowHorizontal;
    view.alwaysShowVertical = alwaysShowVertical;
    return Scroll(scrollPosition, view, options);
}

Layout::Scroll Layout::Scroll::ScrollView(hole::Vector2& scrollPosition, bool alwaysShowHorizontal,
                                          bool alwaysShowVertical, const hole::GuiStyle& horizontalScrollbar,
                                          const hole::GuiStyle& verticalScrollbar, hole::GuiOptions options) {
    // The extra empty background style selects the longest overload, which fills in the whole view
    // style.
    return ScrollView(scrollPosition, alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar,
                      verticalScrollbar, hole::GuiStyle{}, options);
}

Layout::Scroll Layout::Scroll::ScrollView(hole::Vector2& scrollPosition, bool alwaysShowHorizontal,
                                          bool alwaysShowVertical, const hole::GuiStyle& horizontalScrollbar,
                                          const hole::GuiStyle& verticalScrollbar,
                                          const hole::GuiStyle& background, hole::GuiOptions options) {
    hole::GuiScrollViewStyle view;
    view.alwaysShowHorizontal = alwaysShowHorizontal;
    view.alwaysShowVertical = alwaysShowVertical;
    view.horizontalScrollbar = horizontalScrollbar;
    view.verticalScrollbar = verticalScrollbar;
    view.background = background;
    return Scroll(scrollPosition, view, options);
}

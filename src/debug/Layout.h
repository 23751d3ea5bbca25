#pragma once
// Layout: scope objects for OnGUI code. Opening a scope begins a layout group or changes a GUI
// state; Dispose() (or leaving the C++ scope) ends the group or restores the state. The closing
// step runs once, on the first Dispose(); later calls do nothing. Scopes nest like the groups they
// open and are closed in reverse order of opening; they act only in the GUI pass (GuiLayout).
//
//     void OnGUI() override {
//         Layout::Area area({0, 0, 540, 300});
//         Layout::Vertical column(hole::GuiStyle::Box(), {hole::GuiLayout::Width(540)});
//         auto scroll = Layout::Scroll::ScrollView(_scroll, {hole::GuiLayout::Height(200)});
//         ...
//     }

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/ui/GuiLayout.h"

class Layout {
private:
    // The shared part of every scope: the once-only closing step.
    class Scope {
    public:
        Scope() = default;
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        virtual ~Scope() = default;

    protected:
        bool _disposed = false;
    };

public:
    // A flexible space before and after the body: the body is centred between them.
    class AlignToCenter : public Scope {
    public:
        AlignToCenter();
        ~AlignToCenter() override { Dispose(); }
        void Dispose();
    };

    // A fixed screen area (GUI pixels: x, y, width, height).
    class Area : public Scope {
    public:
        explicit Area(hole::GuiRect rect);
        ~Area() override { Dispose(); }
        void Dispose();
    };

    // The GUI's enabled flag set for the body, then the one before restored.
    class GUIEnabled : public Scope {
    public:
        explicit GUIEnabled(bool enabled);
        ~GUIEnabled() override { Dispose(); }
        void Dispose();

    private:
        bool _enabled;
    };

    class Horizontal : public Scope {
    public:
        Horizontal();
        explicit Horizontal(hole::GuiOptions options);
        Horizontal(const hole::GuiStyle& style, hole::GuiOptions options);
        ~Horizontal() override { Dispose(); }
        void Dispose();
    };

    class Vertical : public Scope {
    public:
        Vertical();
        explicit Vertical(hole::GuiOptions options);
        Vertical(const hole::GuiStyle& style, hole::GuiOptions options);
        ~Vertical() override { Dispose(); }
        void Dispose();
    };

    // The GUI colour set for the body, then the one before restored.
    class SetColor : public Scope {
    public:
        explicit SetColor(hole::Color color);
        ~SetColor() override { Dispose(); }
        void Dispose();

    private:
        hole::Color _color;
    };

    // A scroll view, made only by ScrollView: it begins at the caller's position, and the position
    // the GUI reports back is written into the caller's variable.
    class Scroll : public Scope {
    public:
        static Scroll ScrollView(hole::Vector2& scrollPosition);
        static Scroll ScrollView(hole::Vector2& scrollPosition, const hole::GuiStyle& style);
        static Scroll ScrollView(hole::Vector2& scrollPosition, hole::GuiOptions options);
        static Scroll ScrollView(hole::Vector2& scrollPosition, bool alwaysShowHorizontal,
                                 bool alwaysShowVertical, hole::GuiOptions options);
        static Scroll ScrollView(hole::Vector2& scrollPosition, bool alwaysShowHorizontal,
                                 bool alwaysShowVertical, const hole::GuiStyle& horizontalScrollbar,
                                 const hole::GuiStyle& verticalScrollbar, hole::GuiOptions options);
        static Scroll ScrollView(hole::Vector2& scrollPosition, bool alwaysShowHorizontal,
                                 bool alwaysShowVertical, const hole::GuiStyle& horizontalScrollbar,
                                 const hole::GuiStyle& verticalScrollbar, const hole::GuiStyle& background,
                                 hole::GuiOptions options);
        ~Scroll() override { Dispose(); }
        void Dispose();

    private:
        Scroll(hole::Vector2& scrollPosition, const hole::GuiScrollViewStyle& style,
               hole::GuiOptions options);
    };
};

/*
 * Lays out controls by call order on top of ImGui windows and groups. Open containers form a
 * stack: Begin calls push, End calls pop, and an item goes into the one on top. Each item passes
 * through BeforeItem first, which opens a full-screen window if nothing is open and continues the
 * row in a horizontal group. Flexible spaces and backdrops need sizes known only once a group has
 * closed, so EndGroup keeps them in ImGui's storage and the next frame's calls read them. Sizes
 * come in as pixels and are divided by the pixel ratio into ImGui's points.
 */
#include "platform/ui/GuiLayout.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/Screen.h"
#include "platform/ui/GuiEvent.h"

namespace hole {
namespace {

enum class GroupKind { Window, Horizontal, Vertical, Scroll };

// One open container on the stack. While it is open it tallies its items and flexible spaces;
// EndGroup turns the tallies into stored sizes.
struct Group {
    explicit Group(GroupKind k) : kind(k) {}
    GroupKind kind;
    int items = 0;
    // Base of four storage keys: the fixed extent at id, the width at +1, the height at +2 and the
    // number of flexible spaces at +3.
    ImGuiID id = 0;
    float available = 0.0f;  // along the group's direction
    // Points given to flexible spaces in this frame, so that EndGroup can tell them from the fixed
    // items.
    float flexSpent = 0.0f;
    int flexCount = 0;
    ImVec2 start;
    GuiStyle style;
    // Set for the full-screen window that EnsureWindow opens. EndArea leaves that window open, and
    // depth() does not count it.
    bool implicitWindow = false;
};

struct PassState {
    std::vector<Group> groups;
    int areaCount = 0;
    // Numbers controls, groups and scroll views in call order. ImGui IDs are made from it, so
    // stored sizes and scroll positions find their owner again only while the calls before it stay
    // the same from frame to frame.
    int widgetCount = 0;
    bool implicitOpen = false;
};

PassState& State() {
    static PassState state;
    return state;
}

float Ratio() {
    return Screen::pixelRatio();
}

const GuiOption* Find(GuiOptions options, GuiOption::Kind kind) {
    for (const GuiOption& o : options) {
        // The first option of a kind wins if it is given twice.
        if (o.kind == kind) return &o;
    }
    return nullptr;
}

// Width and height in ImGui points from the options (0: automatic, −FLT_MIN: fill).
ImVec2 SizeOf(GuiOptions options) {
    ImVec2 size(0.0f, 0.0f);
    // A width of 200 pixels at a ratio of 2 gives 100 points.
    if (const GuiOption* w = Find(options, GuiOption::Kind::Width)) size.x = w->value / Ratio();
    if (const GuiOption* h = Find(options, GuiOption::Kind::Height)) size.y = h->value / Ratio();
    // Tested after the fixed sizes, so expanding overrides a width given in the same call.
    if (const GuiOption* e = Find(options, GuiOption::Kind::ExpandWidth); e && e->value > 0.0f)
        size.x = -FLT_MIN;
    if (const GuiOption* e = Find(options, GuiOption::Kind::ExpandHeight); e && e->value > 0.0f)
        size.y = -FLT_MIN;
    return size;
}

ImVec4 Tint(ImVec4 c, Color t) {
    // Multiplies channel by channel: white changes nothing, and an alpha of one half halves the
    // opacity.
    return {c.x * t.r, c.y * t.g, c.z * t.b, c.w * t.a};
}

// Opens the full-screen window items go in outside any area.
void EnsureWindow() {
    PassState& s = State();
    // With an area or group open, items go there and no window is needed.
    if (!s.groups.empty()) return;
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##gui", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    Group root(GroupKind::Window);
    root.implicitWindow = true;
    // Read after Begin, when ImGui knows the window's content region.
    root.available = ImGui::GetContentRegionAvail().y;
    s.groups.push_back(root);
    s.implicitOpen = true;
}

// Places the next item after the previous one of its group.
void BeforeItem() {
    EnsureWindow();
    Group& g = State().groups.back();
    // ImGui moves to a new line after each item, so a row has to call it back. The first item has
    // nothing to stand beside: three items make two SameLine calls.
    if (g.kind == GroupKind::Horizontal && g.items > 0) ImGui::SameLine();
    ++g.items;
}

// Tints and greys the controls of one call.
class ControlScope {
public:
    ControlScope() {
        const Color tint = GuiLayout::color();
        const Color text = State().groups.empty() ? Color::White() : State().groups.back().style.textColor;
        const ImGuiStyle& style = ImGui::GetStyle();
        const ImGuiCol tinted[] = {ImGuiCol_Button,    ImGuiCol_ButtonHovered,  ImGuiCol_ButtonActive,
                                   ImGuiCol_FrameBg,   ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive,
                                   ImGuiCol_CheckMark, ImGuiCol_SliderGrab,     ImGuiCol_SliderGrabActive};
        // Each push writes into the style that is read here. As no colour is listed twice, none is
        // tinted twice.
        for (ImGuiCol c : tinted) ImGui::PushStyleColor(c, Tint(style.Colors[c], tint));
        ImGui::PushStyleColor(ImGuiCol_Text, Tint(Tint(style.Colors[ImGuiCol_Text], tint), text));
        // The destructor must pop exactly this many: the nine listed and the text colour.
        pushed_ = static_cast<int>(std::size(tinted)) + 1;
        ImGui::BeginDisabled(!GuiLayout::enabled());
        // Keeps two controls with the same text apart. The ID goes onto the current window's
        // stack, so BeforeItem has to open the window before a scope is made.
        ImGui::PushID(++State().widgetCount);
    }
    ~ControlScope() {
        // Undone in reverse order when the calling method returns, thus after its control has been
        // submitted.
        ImGui::PopID();
        ImGui::EndDisabled();
        ImGui::PopStyleColor(pushed_);
    }

private:
    int pushed_ = 0;
};

void BeginGroup(GroupKind kind, const GuiStyle& style, GuiOptions options) {
    // The group is itself one item of its parent, so nested groups line up like controls.
    BeforeItem();
    PassState& s = State();
    // Stays pushed until EndGroup pops it, which keeps the IDs inside apart from those of other
    // groups.
    ImGui::PushID(++s.widgetCount);
    Group g{kind};
    g.id = ImGui::GetID("##group");
    g.style = style;
    const ImVec2 size = SizeOf(options);
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    // A fixed size along the group's direction sets the room to share. An expanding size is a
    // negative number and so falls through to the space left in the window.
    g.available = kind == GroupKind::Horizontal ? (size.x > 0.0f ? size.x : avail.x)
                                                : (size.y > 0.0f ? size.y : avail.y);
    g.start = ImGui::GetCursorScreenPos();
    // The backdrop uses the group's size from the previous frame.
    if (style.background.a > 0.0f) {
        ImGuiStorage* storage = ImGui::GetStateStorage();
        const float w = storage->GetFloat(g.id + 1, 0.0f), h = storage->GetFloat(g.id + 2, 0.0f);
        // Nothing is stored in a group's first frame, so its backdrop appears from the second one
        // on. It is drawn before the contents and lies beneath them.
        if (w > 0.0f && h > 0.0f) {
            ImGui::GetWindowDrawList()->AddRectFilled(
                g.start, ImVec2(g.start.x + w, g.start.y + h),
                ImGui::ColorConvertFloat4ToU32(
                    ImVec4(style.background.r, style.background.g, style.background.b, style.background.a)));
        }
    }
    ImGui::BeginGroup();
    s.groups.push_back(g);
}

void EndGroup(GroupKind kind) {
    PassState& s = State();
    // An End call that does not match the innermost group is ignored, which leaves the stack and
    // ImGui's own nesting intact.
    if (s.groups.empty() || s.groups.back().kind != kind) return;
    const Group g = s.groups.back();
    s.groups.pop_back();
    ImGui::EndGroup();
    // After ImGui's EndGroup the last item is the whole group, so this is its full size.
    const ImVec2 size = ImGui::GetItemRectSize();
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const float extent = kind == GroupKind::Horizontal ? size.x : size.y;
    // A row 300 points wide whose flexible spaces took 200 stores 100.
    storage->SetFloat(g.id, std::max(0.0f, extent - g.flexSpent));  // what the fixed items took
    storage->SetFloat(g.id + 1, size.x);
    storage->SetFloat(g.id + 2, size.y);
    storage->SetInt(g.id + 3, g.flexCount);
    ImGui::PopID();
}

}  // namespace

// Guards the layout calls: outside the repaint they draw nothing, and the controls return the
// value they were given, or false for a button.
bool GuiLayout::active() {
    const GuiEvent* e = GuiEvent::current();
    return e && e->type == GuiEventType::Repaint && ImGui::GetCurrentContext();
}

void GuiLayout::BeginPass() {
    // Restarting the counters gives the same calls the same IDs in each frame. Colour and enabled
    // state are reset too, so what one pass sets does not reach the next.
    State() = PassState{};
    color_ = Color::White();
    enabled_ = true;
}

void GuiLayout::EndPass() {
    PassState& s = State();
    // Works from the innermost container outwards, since ImGui wants them ended in the reverse
    // order of their opening.
    while (!s.groups.empty()) {
        const Group g = s.groups.back();
        if (g.kind == GroupKind::Window) {
            s.groups.pop_back();
            ImGui::End();
        } else if (g.kind == GroupKind::Scroll) {
            EndScrollView();
        } else {
            EndGroup(g.kind);
        }
    }
}

void GuiLayout::BeginArea(GuiRect rect) {
    if (!active()) return;
    PassState& s = State();
    const float r = Ratio();
    ImGui::SetNextWindowPos(ImVec2(rect.x / r, rect.y / r));
    ImGui::SetNextWindowSize(ImVec2(rect.width / r, rect.height / r));
    // Named by number, so the first area of each pass is the same ImGui window as in the last
    // frame.
    const std::string name = "##area" + std::to_string(++s.areaCount);
    // Without padding the contents start exactly at the rectangle's corner. Begin takes the value
    // for the window, so it can be popped right after.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::PopStyleVar();
    Group g(GroupKind::Window);
    g.available = rect.height / r;
    g.id = ImGui::GetID("##root");
    s.groups.push_back(g);
}

void GuiLayout::EndArea() {
    if (!active()) return;
    PassState& s = State();
    // Close what the area left open, then the area itself.
    while (!s.groups.empty() &&
           !(s.groups.back().kind == GroupKind::Window && !s.groups.back().implicitWindow)) {
        const GroupKind kind = s.groups.back().kind;
        if (kind == GroupKind::Window) return;  // only the implicit window is left: no area to end
        if (kind == GroupKind::Scroll)
            EndScrollView();
        else
            EndGroup(kind);
    }
    // An EndArea without an open area does nothing.
    if (s.groups.empty()) return;
    s.groups.pop_back();
    ImGui::End();
}

void GuiLayout::BeginHorizontal(const GuiStyle& style, GuiOptions options) {
    if (active()) BeginGroup(GroupKind::Horizontal, style, options);
}
void GuiLayout::EndHorizontal() {
    if (active()) EndGroup(GroupKind::Horizontal);
}
void GuiLayout::BeginVertical(const GuiStyle& style, GuiOptions options) {
    if (active()) BeginGroup(GroupKind::Vertical, style, options);
}
void GuiLayout::EndVertical() {
    if (active()) EndGroup(GroupKind::Vertical);
}

int GuiLayout::depth() {
    if (!active()) return 0;
    int open = 0;
    for (const Group& g : State().groups) open += g.implicitWindow ? 0 : 1;
    return open;
}

namespace {

ImVec4 ToImVec(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Pushes the colours of one scroll bar's style; returns how many were pushed.
int PushScrollbarColours(const GuiStyle& bar) {
    int pushed = 0;
    // A fully transparent colour means not set, and ImGui's own stays in force.
    if (bar.background.a > 0.0f) {
        ImGui::PushStyleColor(ImGuiCol_ScrollbarBg, ToImVec(bar.background));
        ++pushed;
    }
    if (bar.accent.a > 0.0f) {
        // Hovering and holding lighten the grab by a fifth and about a third of the way to white:
        // a black one turns to 0.2 and 0.35 grey.
        const Color hovered = Color::Lerp(bar.accent, Color::White(), 0.2f);
        const Color held = Color::Lerp(bar.accent, Color::White(), 0.35f);
        ImGui::PushStyleColor(ImGuiCol_ScrollbarGrab, ToImVec(bar.accent));
        ImGui::PushStyleColor(ImGuiCol_ScrollbarGrabHovered, ToImVec(hovered));
        ImGui::PushStyleColor(ImGuiCol_ScrollbarGrabActive, ToImVec(held));
        pushed += 3;
    }
    return pushed;
}

}  // namespace

Vector2 GuiLayout::BeginScrollView(Vector2 scrollPosition, const GuiScrollViewStyle& style,
                                   GuiOptions options) {
    if (!active()) return scrollPosition;
    BeforeItem();
    PassState& s = State();
    ImGui::PushID(++s.widgetCount);
    const float r = Ratio();
    ImGuiWindowFlags flags = ImGuiWindowFlags_HorizontalScrollbar;
    if (style.alwaysShowHorizontal) flags |= ImGuiWindowFlags_AlwaysHorizontalScrollbar;
    if (style.alwaysShowVertical) flags |= ImGuiWindowFlags_AlwaysVerticalScrollbar;
    // ImGui draws both bars of a view while it begins, in the colours in force then: the
    // horizontal bar's style goes in first, and the vertical bar is drawn again in its own.
    int pushed = PushScrollbarColours(style.horizontalScrollbar);
    if (style.background.background.a > 0.0f) {
        ImGui::PushStyleColor(ImGuiCol_ChildBg, ToImVec(style.background.background));
        ++pushed;
    }
    // The colours are popped straight after this, so they do not reach the controls inside the
    // view.
    ImGui::BeginChild("##scroll", SizeOf(options), false, flags);
    ImGui::PopStyleColor(pushed);
    ImGuiWindow* view = ImGui::GetCurrentWindow();
    // Equal styles need no second drawing, as the first pass already used the right colours.
    if (view->ScrollbarY && !(style.verticalScrollbar == style.horizontalScrollbar)) {
        const int vertical = PushScrollbarColours(style.verticalScrollbar);
        // Once the view has begun, its clip rectangle covers only the contents, and the bar lies
        // outside that. The outer rectangle is pushed so the bar is not cut away.
        view->DrawList->PushClipRect(view->OuterRectClipped.Min, view->OuterRectClipped.Max);
        ImGui::Scrollbar(ImGuiAxis_Y);
        view->DrawList->PopClipRect();
        ImGui::PopStyleColor(vertical);
    }
    // The current window is now the child, so the position is kept in the view's own storage.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID key = ImGui::GetID("##position");
    const Vector2 last{storage->GetFloat(key, 0.0f), storage->GetFloat(key + 1, 0.0f)};
    Vector2 result{ImGui::GetScrollX() * r, ImGui::GetScrollY() * r};
    // If the last call returned 40 and the caller passes 40 again, the user's scrolling stands,
    // say at 55. If the caller passes 0, that differs from the stored 40 and the view goes to 0.
    // The caller therefore has to keep the returned value and pass it in the next frame.
    if (scrollPosition != last) {
        // The caller moved it: that wins over the user's scrolling.
        ImGui::SetScrollX(scrollPosition.x / r);
        ImGui::SetScrollY(scrollPosition.y / r);
        // ImGui applies a set scroll only when the view next begins, so reading it back now would
        // give the old position.
        result = scrollPosition;
    }
    storage->SetFloat(key, result.x);
    storage->SetFloat(key + 1, result.y);
    Group g(GroupKind::Scroll);
    g.available = ImGui::GetContentRegionAvail().y;
    s.groups.push_back(g);
    return result;
}

void GuiLayout::EndScrollView() {
    if (!active()) return;
    PassState& s = State();
    if (s.groups.empty() || s.groups.back().kind != GroupKind::Scroll) return;
    s.groups.pop_back();
    ImGui::EndChild();
    // Pops the ID pushed on the parent window, so the child has to end first.
    ImGui::PopID();
}

void GuiLayout::FlexibleSpace() {
    if (!active()) return;
    BeforeItem();
    Group& g = State().groups.back();
    ImGuiStorage* storage = ImGui::GetStateStorage();
    // In a group's first frame nothing is stored: the fixed part counts as 0 and one space takes
    // all the room. The next frame corrects it.
    const float fixed = storage->GetFloat(g.id, 0.0f);
    // The stored count is 0 if the last frame had no such space; the lower bound of 1 prevents a
    // division by zero.
    const int flexCount = std::max(storage->GetInt(g.id + 3, 1), 1);
    // With 400 points available, 100 of them fixed, two spaces get 150 each. When the fixed items
    // overflow the group the share is 0, not negative.
    const float share = std::max(0.0f, (g.available - fixed) / static_cast<float>(flexCount));
    ++g.flexCount;
    // The spacing ImGui adds after the space belongs to the fixed part.
    if (g.kind == GroupKind::Horizontal) {
        ImGui::Dummy(ImVec2(share, 1.0f));
    } else {
        ImGui::Dummy(ImVec2(1.0f, share));
    }
    g.flexSpent += share;
}

void GuiLayout::Space(float pixels) {
    if (!active()) return;
    BeforeItem();
    const Group& g = State().groups.back();
    const float points = pixels / Ratio();
    // Takes room along the group's direction only; the other side is a single point, so it does
    // not make the group thicker. In a row at a ratio of 2, 20 pixels make a gap 10 points wide.
    ImGui::Dummy(g.kind == GroupKind::Horizontal ? ImVec2(points, 1.0f) : ImVec2(1.0f, points));
}

bool GuiLayout::Button(const std::string& text, GuiOptions options) {
    if (!active()) return false;
    BeforeItem();
    ControlScope scope;
    // Can be true only in the repaint call, as the other OnGUI calls of a frame return above.
    return ImGui::Button(text.c_str(), SizeOf(options));
}

void GuiLayout::Label(const std::string& text, GuiOptions options) {
    if (!active()) return;
    BeforeItem();
    ControlScope scope;
    const ImVec2 size = SizeOf(options);
    // Only a fixed width wraps the text. An expanding width is negative and takes the plain
    // branch, and a height has no effect here.
    if (size.x > 0.0f) {
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + size.x);
        ImGui::TextUnformatted(text.c_str());
        ImGui::PopTextWrapPos();
    } else {
        ImGui::TextUnformatted(text.c_str());
    }
}

std::string GuiLayout::TextField(const std::string& text, GuiOptions options) {
    if (!active()) return text;
    BeforeItem();
    ControlScope scope;
    const ImVec2 size = SizeOf(options);
    // Not equal to zero rather than greater, so that the negative fill value also gets through.
    if (size.x != 0.0f) ImGui::SetNextItemWidth(size.x);
    std::string edited = text;
    // Edits a copy, so the caller must keep the returned text and pass it in the next frame, or
    // the typing is lost. The fixed label is hidden, and the scope's number makes its ID unique.
    ImGui::InputText("##field", &edited);
    return edited;
}

bool GuiLayout::Toggle(bool value, const std::string& text, GuiOptions /*options*/) {
    if (!active()) return value;
    BeforeItem();
    ControlScope scope;
    // Flips the by-value parameter; the caller sees the change only through the return value.
    ImGui::Checkbox(text.c_str(), &value);
    return value;
}

float GuiLayout::HorizontalSlider(float value, float min, float max, GuiOptions options) {
    if (!active()) return value;
    BeforeItem();
    ControlScope scope;
    const ImVec2 size = SizeOf(options);
    if (size.x != 0.0f) ImGui::SetNextItemWidth(size.x);
    // Like the text field, works on its own copy and hands back the new value for the caller to
    // store.
    ImGui::SliderFloat("##slider", &value, min, max);
    return value;
}

}  // namespace hole

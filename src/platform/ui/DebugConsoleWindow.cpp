/*
 * Draws the console window each GUI pass and passes what is typed to the shared DebugConsole,
 * which owns the visible flag, the commands and the history. Update toggles that flag, OnGUI
 * notices when it turns on and asks for the keyboard focus, and Draw lays out the tool row, the
 * log and the command field in that order. While the field is edited, FieldCallback filters
 * characters, completes names and swaps history lines into the edit buffer. Only the filter, the
 * channel switches, the text being typed and the history position live in the component itself.
 */
#include "platform/ui/DebugConsoleWindow.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "platform/ui/GuiLayout.h"
#include "platform/ui/Input.h"

namespace hole {
namespace {

// Indexed by the numeric value of LogChannel, as are showChannel_ and the counts in DrawToolRow,
// so the order of the entries matters. kChannelNames must follow the same order.
const ImVec4 kChannelColours[] = {
    {0.86f, 0.88f, 0.92f, 1.0f},  // message
    {1.00f, 0.76f, 0.30f, 1.0f},  // warning
    {1.00f, 0.42f, 0.40f, 1.0f},  // error
};
const ImVec4 kCommandColour{0.50f, 0.78f, 1.00f, 1.0f};
constexpr const char* kChannelNames[] = {"Messages", "Warnings", "Errors"};
// A longer line (a snapshot, say) shows its start; wrapped whole it would fill many screens.
constexpr std::size_t kShownCharacters = 600;

// Goes through unsigned char because std::tolower is undefined for negative values, which bytes
// above 127 can be where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// What FieldCallback needs from the window, passed through ImGui's untyped user pointer. It lives
// on the stack of DrawCommandField, which is long enough because the callback runs inside the
// InputText call.
struct FieldState {
    DebugConsole* console;
    int* historyCursor;
    std::string* draft;
};

// Keeps the back-quote out of the field and walks the history.
int FieldCallback(ImGuiInputTextCallbackData* data) {
    auto* state = static_cast<FieldState*>(data->UserData);
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) {
        // In the character filter a return of 1 discards the character. The tilde is dropped too,
        // since it shares the back-quote key on many keyboards.
        return data->EventChar == '`' || data->EventChar == '~' ? 1 : 0;
    }
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCompletion) {
        std::string candidates;
        const std::string line(data->Buf, static_cast<std::size_t>(data->BufTextLen));
        const std::string completed = DebugConsoleWindow::Complete(line, &candidates);
        if (!candidates.empty()) Log::Message(candidates);
        // The text is changed through DeleteChars and InsertChars, which keep ImGui's text length
        // and cursor in step with the buffer.
        if (completed != line) {
            data->DeleteChars(0, data->BufTextLen);
            data->InsertChars(0, completed.c_str());
        }
        return 0;
    }
    if (data->EventFlag == ImGuiInputTextFlags_CallbackHistory) {
        const std::vector<std::string> history = state->console->History();
        if (history.empty()) return 0;
        int& cursor = *state->historyCursor;
        // Saved only when leaving the line being written; on later steps the field holds a history
        // line, which must not replace the draft.
        if (cursor < 0) *state->draft = std::string(data->Buf, static_cast<std::size_t>(data->BufTextLen));
        const int last = static_cast<int>(history.size()) - 1;
        if (data->EventKey == ImGuiKey_UpArrow) {
            // With three entries, repeated Up gives 2, 1, 0 and then stays at 0, the oldest.
            cursor = cursor < 0 ? last : std::max(0, cursor - 1);
        } else if (data->EventKey == ImGuiKey_DownArrow && cursor >= 0) {
            // Going Down past the newest entry returns to -1, which brings the draft back. Down
            // while already at -1 changes nothing.
            cursor = cursor + 1 > last ? -1 : cursor + 1;
        }
        const std::string& shown = cursor < 0 ? *state->draft : history[static_cast<std::size_t>(cursor)];
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, shown.c_str());
    }
    return 0;
}

}  // namespace

void DebugConsoleWindow::Reflect(TypeBuilder<DebugConsoleWindow>& t) {
    t.Field("openAtStart", &DebugConsoleWindow::openAtStart);
}

void DebugConsoleWindow::Start() {
    if (openAtStart) Services::Console().SetVisible(true);
}

void DebugConsoleWindow::Update() {
    if (Input::GetKeyDown(KeyCode::BackQuote)) {
        DebugConsole& console = Services::Console();
        console.SetVisible(!console.IsVisible());
    }
}

bool DebugConsoleWindow::PassesFilter(const std::string& line, const std::string& filter) {
    if (filter.empty()) return true;
    return Lower(line).find(Lower(filter)) != std::string::npos;
}

// Completes only the first word. Leading spaces are skipped for the lookup, and the candidates are
// cleared first so that every early return leaves them empty.
std::string DebugConsoleWindow::Complete(const std::string& line, std::string* candidates) {
    if (candidates) candidates->clear();
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return line;
    const std::size_t end = line.find(' ', start);
    if (end != std::string::npos) return line;  // past the name: arguments are not completed
    const std::vector<std::string> names =
        Services::Console().Commands().NamesStartingWith(std::string_view(line).substr(start));
    if (names.empty()) return line;
    // The added space lets arguments follow at once, and it makes another Tab return the line
    // unchanged through the test above.
    if (names.size() == 1) return names.front() + " ";
    std::string common = names.front();
    for (const std::string& name : names) {
        std::size_t n = 0;
        while (n < common.size() && n < name.size() && common[n] == name[n]) ++n;
        // Each name can only shorten the common start: "load" then "log" leaves "lo".
        common.resize(n);
    }
    if (candidates) {
        *candidates = "Commands:";
        for (const std::string& name : names) *candidates += " " + name;
    }
    // Replaces the line only when that adds characters. If "load" and "log" match, "l" becomes
    // "lo", but a further Tab on "lo" keeps the line and just lists the candidates.
    return common.size() > line.size() - start ? common : line;
}

void DebugConsoleWindow::OnGUI() {
    // Returns before wasVisible_ is updated, so an opening is still noticed on the next active
    // pass.
    if (!GuiLayout::active()) return;
    const bool visible = Services::Console().IsVisible();
    if (visible && !wasVisible_) focusField_ = true;
    wasVisible_ = visible;
    if (visible) Draw();
}

void DebugConsoleWindow::Draw() {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f), ImGuiCond_Always);
    // The size is set only when the window appears, so a resize by the user lasts while it stays
    // open. The height is 45% of the display but at least 220: a display 1000 high gives 450, one
    // 400 high gives 220 rather than 180.
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, std::max(220.0f, io.DisplaySize.y * 0.45f)),
                             ImGuiCond_Appearing);
    ImGui::SetNextWindowBgAlpha(0.96f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar;
    // The frame rate rides in the title; "###" keeps the window's identity while the text changes.
    char title[96];
    std::snprintf(title, sizeof title, "Console  (` closes)    %.0f fps  %.1f ms###DebugConsole",
                  io.Framerate, io.Framerate > 0.0f ? 1000.0f / io.Framerate : 0.0f);
    bool open = true;
    if (ImGui::Begin(title, &open, flags)) {
        const std::vector<LogLine> lines = Log::Recent();  // one copy of the ring a frame
        DrawToolRow(lines);
        DrawLog(lines);
        DrawCommandField();
    }
    // ImGui wants End after every Begin, even when Begin returns false.
    ImGui::End();
    // The title bar's close button clears open; passing that on keeps the console's own flag in
    // agreement with the window.
    if (!open) Services::Console().SetVisible(false);
}

void DebugConsoleWindow::DrawToolRow(const std::vector<LogLine>& lines) {
    std::size_t counts[3] = {};
    for (const LogLine& line : lines) ++counts[static_cast<int>(line.channel)];
    for (int c = 0; c < 3; ++c) {
        ImGui::PushStyleColor(ImGuiCol_Text, kChannelColours[c]);
        char label[48];
        std::snprintf(label, sizeof label, "%s %zu##channel%d", kChannelNames[c], counts[c], c);
        ImGui::Checkbox(label, &showChannel_[c]);
        ImGui::PopStyleColor();
        ImGui::SameLine();
    }
    // A tiny negative width stretches the item to the right edge of the window.
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::InputTextWithHint("##filter", "Filter", &filter_);
}

void DebugConsoleWindow::DrawLog(const std::vector<LogLine>& lines) {
    // Height kept free below the log for the command row. The negative child height means all the
    // remaining space less this amount.
    const float footer = ImGui::GetFrameHeightWithSpacing() + ImGui::GetStyle().ItemSpacing.y;
    ImGui::BeginChild("##log", ImVec2(0.0f, -footer), true);
    // Long lines wrap: a phone's screen is narrow, and a path or a snapshot is read whole.
    ImGui::PushTextWrapPos(0.0f);
    // Read before this frame's lines are submitted, so it tells where the user stood in the
    // earlier content. One unit of slack absorbs fractional scroll positions.
    const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f;
    for (const LogLine& line : lines) {
        const int channel = static_cast<int>(line.channel);
        if (!showChannel_[channel] || !PassesFilter(line.text, filter_)) continue;
        // A reverse search limited to position 0 is a prefix test, so "> " further along a message
        // does not colour it.
        const bool command = line.channel == LogChannel::Message && line.text.rfind("> ", 0) == 0;
        ImGui::PushStyleColor(ImGuiCol_Text, command ? kCommandColour : kChannelColours[channel]);
        if (line.text.size() <= kShownCharacters) {
            // Drawn unformatted because log text may hold percent signs, which a format call would
            // interpret.
            ImGui::TextUnformatted(line.text.c_str(), line.text.c_str() + line.text.size());
        } else {
            const std::string shown = line.text.substr(0, kShownCharacters) + "... (" +
                                      std::to_string(line.text.size() - kShownCharacters) +
                                      " more characters in the log file)";
            ImGui::TextUnformatted(shown.c_str(), shown.c_str() + shown.size());
        }
        ImGui::PopStyleColor();
    }
    ImGui::PopTextWrapPos();
    // Follow new lines unless the user scrolled up to read.
    if (lines.size() != linesSeen_ && atBottom) ImGui::SetScrollHereY(1.0f);
    linesSeen_ = lines.size();
    ImGui::EndChild();
}

void DebugConsoleWindow::DrawCommandField() {
    DebugConsole& console = Services::Console();
    FieldState state{&console, &historyCursor_, &draft_};
    const ImGuiInputTextFlags flags =
        ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackCharFilter |
        ImGuiInputTextFlags_CallbackCompletion | ImGuiInputTextFlags_CallbackHistory;
    ImGui::TextColored(kCommandColour, ">");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(-FLT_MIN);
    // The focus request applies to the next widget, so it must come right before the field.
    // Clearing the flag makes it a single request; repeated each frame, it would pull the keyboard
    // away from the filter box.
    if (focusField_) {
        ImGui::SetKeyboardFocusHere();
        focusField_ = false;
    }
    if (ImGui::InputTextWithHint("##command", "command (Tab completes, Up/Down: history)", &command_, flags,
                                 FieldCallback, &state)) {
        console.SetInput(command_);
        console.SubmitInput();
        command_.clear();
        // Back to the line being written, so the next Up starts from the newest entry.
        historyCursor_ = -1;
        // Return lets go of the field; take it back at once so typing goes on.
        ImGui::SetKeyboardFocusHere(-1);
    }
}

}  // namespace hole

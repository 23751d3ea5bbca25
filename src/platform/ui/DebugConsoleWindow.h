#pragma once
// The debug console's on-screen window, a component of the console's scene object.
//
// While the object is active, the back-quote key opens and closes the window (the visible flag of
// Services::Console()); an inactive object shows no window and takes no key. The window, drawn in
// the GUI pass with Dear ImGui across the top of the screen, holds:
//   - the frame rate in the title bar;
//   - a tool row: one switch per log channel with its line count, and the filter box
//     (case-insensitive, over the whole line);
//   - the log view over the engine log's ring: messages light, warnings amber, errors red, typed
//     commands ("> ...") blue; long lines wrap (past 600 characters only their start shows); it follows new
//     lines while scrolled to the bottom;
//   - the command field: Return runs the line, Up and Down walk the earlier lines, Tab completes
//     the command name (a unique match in full; several: their common start, and the candidates
//     as one line in the log). The back-quote never reaches the field.
// Keyboard and pointer reach the window through the GUI pass (the platform backends when there is
// a window; injected input headless).

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace hole {

template <class T>
class TypeBuilder;

class DebugConsoleWindow : public Component {
public:
    // Stored with the scene: the window is open when the object first becomes active.
    bool openAtStart = false;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    static void Reflect(TypeBuilder<DebugConsoleWindow>& t);

    // --- what the window shows (also for tests) -----------------------------------------------------
    const std::string& filter() const { return filter_; }
    void SetFilter(std::string text) { filter_ = std::move(text); }
    // Whether a log line passes the filter box (empty: every line).
    static bool PassesFilter(const std::string& line, const std::string& filter);
    // The command line after Tab: the completed name, or the line unchanged; `candidates` gets the
    // names when several match.
    static std::string Complete(const std::string& line, std::string* candidates);

private:
    void Draw();
    void DrawToolRow(const std::vector<LogLine>& lines);
    void DrawLog(const std::vector<LogLine>& lines);
    void DrawCommandField();

    std::string filter_;
    std::string command_;
    std::string draft_;  // the line being written while the history is shown
    bool showChannel_[3] = {true, true, true};
    int historyCursor_ = -1;  // -1: the line being written; else an index into the history
    bool focusField_ = false;
    bool wasVisible_ = false;
    std::size_t linesSeen_ = 0;
};

}  // namespace hole

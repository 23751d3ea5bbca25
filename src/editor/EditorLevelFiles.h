#pragma once
// EditorLevelFiles: Save and Open of the editor. Save (its button or Ctrl+S) writes the registered
// objects and the drawn hole path as a level template (LevelFile) into the data folder's levels/;
// Open (its button or Ctrl+O) shows a small list of the saved levels and the shipped ones
// (assets/templates/levels/) and reads the picked one back as registered, editable objects. A file
// that does not load gives one message naming file, object and field and leaves the editor as it
// was. It also keeps the autosave that test play writes (at the run's start, then after every edit
// until the run's reload, so edits made meanwhile are kept) and reopens it after that reload.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/Template.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/GuiLayout.h"

namespace hole {
template <class T>
class TypeBuilder;
}  // namespace hole

class EditorLevelFiles : public hole::Component {
public:
    static inline hole::Ref<EditorLevelFiles> Instance;

    // Where the GUI pass draws, in GUI pixels of the 540 × 960 editor window (y down): the last
    // message while the Open window is closed, and the Open window. Both keep clear of the top row
    // of buttons (down to 70 px), the tuning switch (up to 68 px from the left, 122–178 px down)
    // and the tool column (from 120 px off the right edge).
    static constexpr hole::GuiRect kMessageArea{10.0f, 76.0f, 400.0f, 44.0f};
    static constexpr hole::GuiRect kWindowArea{76.0f, 150.0f, 340.0f, 460.0f};

    // --- stored with the scene ---------------------------------------------------------------------
    hole::TemplateRef GroundTemplate;  // the ground a saved level gets
    hole::TemplateRef WinTemplate;     // the win object put at the path's end
    std::string LevelName = "my_level";

    // The autosave was written by a test run and is reopened when the editor scene loads again.
    static inline bool reopenAutosave = false;
    // The level's name when the autosave was written: the reopened level keeps it, so the next Save
    // goes to the designer's file and not to one named after the autosave.
    static inline std::string autosavedLevelName;
    // The completed-level counter when the test run started: the reloaded editor tells whether the
    // run was won.
    static inline int autosavedCompleted = 0;

    // The folder Save writes to (created when needed), the autosave's file, and a level's file.
    static std::filesystem::path SavedLevelsFolder();
    static std::filesystem::path AutosaveFile();
    std::filesystem::path FileOf(const std::string& name) const;

    // --- engine hooks ------------------------------------------------------------------------------
    void Awake() override;
    // Reopens the autosave after a test run's reload.
    void Start() override;
    // Keeps the autosave up to date until a test run's reload; Ctrl+S saves, Ctrl+O opens the file
    // list.
    void Update() override;
    // The level window: name, Save, Open, the file list and the last message.
    void OnGUI() override;

    // --- files -------------------------------------------------------------------------------------
    bool SaveTo(const std::filesystem::path& file);
    // Replaces the editor's level by the file's; false (the editor unchanged) when it does not load.
    bool OpenFrom(const std::filesystem::path& file);
    void Save();
    void ToggleFileList() { showList_ = !showList_; }
    void WriteAutosave();
    // Every level the list offers: saved ones first, then the shipped ones, each sorted by name.
    static std::vector<std::filesystem::path> ListLevels();

    // The last message, naming files by their names (the log has the full paths).
    const std::string& message() const { return message_; }
    // The message as the line under the top buttons shows it while the Open window is closed: a
    // message longer than its two lines is cut at a word, and the Open window shows all of it.
    std::string statusLine() const;
    bool isFileListShown() const { return showList_; }

    static void Reflect(hole::TypeBuilder<EditorLevelFiles>& t);

private:
    // From a test run's start to the reload that ends it, every edit is written into the autosave
    // too (the designer may go Back and go on editing while the test copy runs), and the name the
    // reopened level gets follows the level's.
    void FollowTestRun();

    std::string message_;
    std::string autosaved_;  // the level as the autosave holds it
    int followFrames_ = 0;   // frames left to compare the level with it after an input
    bool showList_ = false;
};

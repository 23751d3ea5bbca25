#include "editor/EditorLevelFiles.h"

#include <algorithm>

#include "editor/DrawHolePathHandler.h"
#include "editor/LevelFile.h"
#include "editor/PlacedRemoval.h"
#include "editor/SaveHandler.h"
#include "levels/LevelGenerator.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/GuiLayout.h"
#include "platform/ui/Input.h"

namespace {

// What two lines of the message area hold.
constexpr std::size_t kStatusLength = 96;

// The designer's message names the file by its name alone; the log line keeps the full path.
std::string WithFileName(std::string text, const std::filesystem::path& file) {
    const std::string full = file.string();
    const std::string name = file.filename().string();
    if (full.empty() || full == name) return text;
    for (std::size_t at = text.find(full); at != std::string::npos; at = text.find(full, at + name.size()))
        text.replace(at, full.size(), name);
    return text;
}

std::string StatusLine(const std::string& message) {
    if (message.size() <= kStatusLength) return message;
    const std::string more = " ... (Open shows all)";
    const std::size_t room = kStatusLength - more.size();
    std::size_t cut = message.rfind(' ', room);
    if (cut == std::string::npos || cut == 0) cut = room;
    return message.substr(0, cut) + more;
}

std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

LevelFile::Contents CurrentLevel() {
    LevelFile::Contents level;
    level.objects = SaveHandler::LiveObjects();
    level.path = DrawHolePathHandler::path;
    return level;
}

}  // namespace

std::filesystem::path EditorLevelFiles::SavedLevelsFolder() {
    const std::filesystem::path folder = hole::DataFolder::Path() / "levels";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::filesystem::path EditorLevelFiles::AutosaveFile() {
    return hole::DataFolder::Path() / "editor-autosave.json";
}

std::filesystem::path EditorLevelFiles::FileOf(const std::string& name) const {
    // Only the name's own characters: a name never steers the path out of the levels folder.
    std::string safe;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        safe.push_back(plain ? c : '_');
    }
    if (safe.empty()) safe = "level";
    return SavedLevelsFolder() / (safe + ".json");
}

std::vector<std::filesystem::path> EditorLevelFiles::ListLevels() {
    std::vector<std::filesystem::path> all = JsonFilesIn(SavedLevelsFolder());
    for (const auto& shipped : JsonFilesIn(hole::AssetPaths::Resolve("templates/levels")))
        all.push_back(shipped);
    return all;
}

std::string EditorLevelFiles::statusLine() const {
    return StatusLine(message_);
}

void EditorLevelFiles::Awake() {
    Instance = hole::Ref<EditorLevelFiles>(this);
}

void EditorLevelFiles::Start() {
    if (!reopenAutosave) return;
    reopenAutosave = false;
    if (!OpenFrom(AutosaveFile())) return;
    if (!autosavedLevelName.empty()) LevelName = autosavedLevelName;
    message_ =
        std::string(LevelGenerator::WonSince(autosavedCompleted) ? "Test run won" : "Test run failed") +
        ": the level is back as you left it.";
}

void EditorLevelFiles::FollowTestRun() {
    if (!reopenAutosave) return;
    autosavedLevelName = LevelName;
    // An edit ends with a press or a release of the pointer, or with Ctrl+Z; what it changes may
    // land later in that frame (the GUI pass ends a palette drop), so the level is compared in that
    // frame and the next.
    using hole::Input;
    if (Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) || Input::GetKeyDown(hole::KeyCode::Z))
        followFrames_ = 2;
    if (followFrames_ == 0) return;
    --followFrames_;
    std::string text = LevelFile::Text(CurrentLevel(), GroundTemplate, WinTemplate);
    if (text == autosaved_) return;
    autosaved_ = std::move(text);  // one try for each change, so a failure is said once
    SaveTo(AutosaveFile());
}

void EditorLevelFiles::Update() {
    FollowTestRun();
    using hole::Input;
    using hole::KeyCode;
    const bool control = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    if (!control) return;
    if (Input::GetKeyDown(KeyCode::S)) Save();
    if (Input::GetKeyDown(KeyCode::O)) ToggleFileList();
}

bool EditorLevelFiles::SaveTo(const std::filesystem::path& file) {
    std::string error;
    if (!LevelFile::Write(file, CurrentLevel(), GroundTemplate, WinTemplate, &error)) {
        hole::Log::Error("Editor: Not saved: " + error);
        message_ = "Not saved: " + WithFileName(error, file);
        return false;
    }
    message_ = "Saved " + file.filename().string();
    hole::Log::Message("Editor: saved " + file.string());
    return true;
}

void EditorLevelFiles::Save() {
    SaveTo(FileOf(LevelName));
}

void EditorLevelFiles::WriteAutosave() {
    autosaved_ = LevelFile::Text(CurrentLevel(), GroundTemplate, WinTemplate);
    followFrames_ = 0;
    SaveTo(AutosaveFile());
    autosavedLevelName = LevelName;
    autosavedCompleted = LevelGenerator::_currentLevelDisplay;
    reopenAutosave = true;
}

bool EditorLevelFiles::OpenFrom(const std::filesystem::path& file) {
    LevelFile::Contents level;
    std::string error;
    if (!LevelFile::Read(file, level, &error)) {
        hole::Log::Error("Editor: Not opened: " + error);
        message_ = "Not opened: " + WithFileName(error, file);
        return false;
    }
    // The opened level replaces the one being edited.
    for (hole::SceneObject* object : SaveHandler::LiveObjects()) PlacedRemoval::Destroy(*object);
    SaveHandler::objects.clear();
    for (hole::SceneObject* object : level.objects) SaveHandler::objects.emplace_back(object);
    DrawHolePathHandler::path = level.path;
    LevelName = file.stem().string();
    message_ = "Opened " + file.filename().string();
    showList_ = false;
    return true;
}

void EditorLevelFiles::OnGUI() {
    using hole::GuiLayout;
    if (!GuiLayout::active()) return;
    // The window shows only while the list is open: a window swallows the pointer, and the editor
    // area and the palette must stay free for the tools.
    if (!showList_) {
        if (message_.empty()) return;
        // Between the top row of buttons and the tuning switch, wrapped onto a second line: a long
        // error stays readable and clear of the buttons.
        GuiLayout::BeginArea(kMessageArea);
        GuiLayout::Label(statusLine(), {GuiLayout::Width(kMessageArea.width)});
        GuiLayout::EndArea();
        return;
    }
    GuiLayout::BeginArea(kWindowArea);
    GuiLayout::BeginVertical(hole::GuiStyle::Box());
    GuiLayout::BeginHorizontal();
    GuiLayout::Label("Level name");
    LevelName = GuiLayout::TextField(LevelName, {GuiLayout::Width(200.0f)});
    GuiLayout::EndHorizontal();
    GuiLayout::BeginHorizontal();
    if (GuiLayout::Button("Save (Ctrl+S)")) Save();
    if (GuiLayout::Button("Close (Ctrl+O)")) ToggleFileList();
    GuiLayout::EndHorizontal();
    // Under the buttons, where the list's length cannot push it out of the window.
    if (!message_.empty()) GuiLayout::Label(message_, {GuiLayout::Width(kWindowArea.width - 20.0f)});
    GuiLayout::Label("Open a level:");
    static hole::Vector2 scroll;
    scroll = GuiLayout::BeginScrollView(scroll, {GuiLayout::Height(280.0f)});
    for (const std::filesystem::path& file : ListLevels()) {
        const bool shipped = file.parent_path().filename() == "levels" &&
                             file.parent_path().parent_path().filename() == "templates";
        if (GuiLayout::Button((shipped ? "shipped: " : "saved: ") + file.stem().string())) {
            OpenFrom(file);
            break;
        }
    }
    GuiLayout::EndScrollView();
    GuiLayout::EndVertical();
    GuiLayout::EndArea();
}

void EditorLevelFiles::Reflect(hole::TypeBuilder<EditorLevelFiles>& t) {
    t.Field("GroundTemplate", &EditorLevelFiles::GroundTemplate)
        .Field("WinTemplate", &EditorLevelFiles::WinTemplate)
        .Field("LevelName", &EditorLevelFiles::LevelName)
        .Method("Save", &EditorLevelFiles::Save)
        .Method("ToggleFileList", &EditorLevelFiles::ToggleFileList);
}

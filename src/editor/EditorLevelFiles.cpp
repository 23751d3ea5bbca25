#include "editor/EditorLevelFiles.h"

#include <algorithm>

#include "editor/DrawHolePathHandler.h"
#include "editor/LevelFile.h"
#include "editor/SaveHandler.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/GuiLayout.h"
#include "platform/ui/Input.h"

namespace {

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

void EditorLevelFiles::Awake() {
    Instance = hole::Ref<EditorLevelFiles>(this);
}

void EditorLevelFiles::Start() {
    if (!reopenAutosave) return;
    reopenAutosave = false;
    if (OpenFrom(AutosaveFile())) message_ = "The level is back as it was before the test run.";
}

void EditorLevelFiles::Update() {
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
        message_ = "Not saved: " + error;
        hole::Log::Error("Editor: " + message_);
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
    SaveTo(AutosaveFile());
    reopenAutosave = true;
}

bool EditorLevelFiles::OpenFrom(const std::filesystem::path& file) {
    LevelFile::Contents level;
    std::string error;
    if (!LevelFile::Read(file, level, &error)) {
        message_ = "Not opened: " + error;
        hole::Log::Error("Editor: " + message_);
        return false;
    }
    // The opened level replaces the one being edited.
    for (hole::SceneObject* object : SaveHandler::LiveObjects()) hole::Engine::Get().Destroy(object);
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
        GuiLayout::BeginArea({10.0f, 112.0f, 400.0f, 28.0f});
        GuiLayout::Label(message_);
        GuiLayout::EndArea();
        return;
    }
    // Left of the tool column (its buttons start 121 px from the right edge of the 540 px screen).
    GuiLayout::BeginArea({60.0f, 150.0f, 350.0f, 420.0f});
    GuiLayout::BeginVertical(hole::GuiStyle::Box());
    GuiLayout::BeginHorizontal();
    GuiLayout::Label("Level name");
    LevelName = GuiLayout::TextField(LevelName, {GuiLayout::Width(200.0f)});
    GuiLayout::EndHorizontal();
    GuiLayout::BeginHorizontal();
    if (GuiLayout::Button("Save (Ctrl+S)")) Save();
    if (GuiLayout::Button("Close (Ctrl+O)")) ToggleFileList();
    GuiLayout::EndHorizontal();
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
    if (!message_.empty()) GuiLayout::Label(message_);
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

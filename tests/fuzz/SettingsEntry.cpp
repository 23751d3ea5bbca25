#include <string>

#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"
#include "levels/LevelGenerator.h"
#include "services/FirebaseManager.h"
#include "platform/storage/Settings.h"

namespace fuzz {

// The bytes as the settings file. Whatever it holds, the store opens (the file, or memory when it
// cannot be used), reads without harm, and keeps what is set afterwards: read back at once, and
// after closing and opening again when the file is in use.
std::string SettingsEntry(std::string_view bytes) {
    const std::filesystem::path file = FreshScratchFolder() / "settings.db";
    if (!WriteBytes(file, bytes)) return {};
    std::string finding;
    const bool inFile = hole::Settings::Open(file);
    // Whatever the file held under the keys the game uses, in every type.
    const char* level = LevelGenerator::kCurrentLevelKey;
    const char* shown = LevelGenerator::kCurrentLevelDisplayKey;
    for (const char* key :
         {level, shown, Tandrel::Utils::FirebaseManager::qelSession, "hole.advertising_id", ""}) {
        hole::Settings::GetInt(key);
        hole::Settings::GetFloat(key);
        hole::Settings::GetString(key);
        hole::Settings::HasKey(key);
    }
    hole::Settings::SetInt("fuzz int", 7);
    hole::Settings::SetString("fuzz text", "kept");
    hole::Settings::SetInts({{level, 3}, {shown, 4}});
    auto check = [&](const char* when) {
        if (!finding.empty()) return;
        if (hole::Settings::GetInt("fuzz int") != 7 || hole::Settings::GetString("fuzz text") != "kept" ||
            hole::Settings::GetInt(level) != 3 || hole::Settings::GetInt(shown) != 4)
            finding = std::string("values set were not read back ") + when;
    };
    check("at once");
    hole::Settings::Close();
    if (inFile) {
        if (!hole::Settings::Open(file)) finding = "the file in use did not open again";
        check("after opening the file again");
    }
    hole::Settings::Close();
    return finding;
}

}  // namespace fuzz

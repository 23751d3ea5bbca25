#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HoleProcess.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every text of every row of every table of the SQLite file at `path`, read through SQLite, one
// value a line; a store that does not open fails the test.
std::string StoreText(const fs::path& path) {
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << path << " does not open: " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return text;
    }
    std::vector<std::string> tables;
    sqlite3_exec(
        db, "SELECT name FROM sqlite_master WHERE type = 'table'",
        [](void* out, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "");
            return 0;
        },
        &tables, nullptr);
    EXPECT_FALSE(tables.empty()) << path;
    for (const std::string& table : tables) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\"").c_str(), -1, &select, nullptr) !=
            SQLITE_OK) {
            ADD_FAILURE() << table << ": " << sqlite3_errmsg(db);
            continue;
        }
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(select); ++column) {
                const auto* value = static_cast<const char*>(sqlite3_column_blob(select, column));
                if (value) text.append(value, static_cast<std::size_t>(sqlite3_column_bytes(select, column)));
                text += '\n';
            }
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return text;
}

// The build settings with every key, id, class name and path set to a marked value of its own; the
// switches of the embedded clients (true/false, numbers) are no secrets and keep their values.
std::map<std::string, std::string> MarkedSettings(nlohmann::json& settings) {
    std::map<std::string, std::string> marks;
    for (auto& [key, value] : settings.items()) {
        if (!value.is_string() || key.rfind("_comment", 0) == 0) continue;
        std::string mark = "SecretMark-" + key + "-7f3a";
        // Values that must keep their form to be usable at all: six letters and digits, a class name.
        if (key == "file_encryption_key") mark = "Qk7Zm3";
        if (key == "ads_plugin_java_class") mark = "mark.SecretMarkPlugin.InHouseAdsPlugin";
        value = mark;
        marks[key] = mark;
    }
    return marks;
}

// The game from start-up through three levels, with every build setting marked: no value appears in
// what it prints (stdout and stderr), its log file, the event store, or any other file it writes.
class SecretsRun : public ::testing::TestWithParam<const char*> {};

TEST_P(SecretsRun, NoBuildSettingValueReachesTheLogTheOutputOrTheStores) {
    const std::string platform = GetParam();
    hole::test::TempFolder folder("hole-secrets");
    const fs::path data = folder.path() / "data";
    fs::create_directories(data);
    nlohmann::json settings =
        nlohmann::json::parse(ReadFile(hole::test::SourceDir() / "config/services.json"));
    const std::map<std::string, std::string> marks = MarkedSettings(settings);
    ASSERT_GE(marks.size(), 10u) << "the keys of config/services.json";
    const fs::path config = folder.path() / "services.json";
    std::ofstream(config) << settings.dump(2);

    const auto result = hole::test::RunHole(
        "--headless --autoplay --levels 3 --platform " + platform + " --data-dir " + data.string(),
        "HOLE_SERVICES_CONFIG=" + config.string());
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::size_t levels = 0;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) levels += line.rfind("level ", 0) == 0;
    EXPECT_EQ(levels, 3u) << result.output;

    const std::string log = ReadFile(data / "hole.log");
    ASSERT_NE(log.find("storing the level counters"), std::string::npos) << "the log of the three levels";
    // The marked keys reached the clients that need them: none of them says its key is missing.
    EXPECT_EQ(log.find("game key or secret key missing"), std::string::npos) << log;
    EXPECT_EQ(log.find("without an app key"), std::string::npos) << log;

    std::map<std::string, std::string> places = {{"stdout and stderr", result.output},
                                                 {"hole.log", log},
                                                 {"events.db", StoreText(data / "events.db")}};
    ASSERT_NE(places["events.db"].find("lvl_"), std::string::npos) << "the progression events are stored";
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name != "hole.log" && name != "events.db") places[name] = ReadFile(entry.path());
    }
    for (const auto& [place, text] : places) {
        for (const auto& [key, mark] : marks) {
            EXPECT_EQ(text.find(mark), std::string::npos) << "the value of " << key << " is in " << place;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPlatform, SecretsRun, ::testing::Values("desktop", "android", "ios"));

}  // namespace

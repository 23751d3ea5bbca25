// One durable settings write and one read, on a fresh settings file in a temporary folder.
// The write includes the sync to disk, so its figure depends on the file system that holds
// $TMPDIR (tmpfs makes the sync free; a real disk does not).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/storage/Settings.h"

namespace {

class TempSettings {
public:
    TempSettings() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hole-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        hole::Settings::Open(folder_ / "settings.db");
    }
    ~TempSettings() {
        hole::Settings::Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
};

void BM_SettingsSetInt(benchmark::State& state) {
    TempSettings settings;
    int value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hole::Settings::SetInt("_currentLevel", ++value));
    }
}
BENCHMARK(BM_SettingsSetInt);

void BM_SettingsSetIntsPair(benchmark::State& state) {
    TempSettings settings;
    int value = 0;
    for (auto _ : state) {
        ++value;
        benchmark::DoNotOptimize(
            hole::Settings::SetInts({{"_currentLevel", value}, {"_currentLevelDisplay", value}}));
    }
}
BENCHMARK(BM_SettingsSetIntsPair);

void BM_SettingsGetInt(benchmark::State& state) {
    TempSettings settings;
    hole::Settings::SetInt("_currentLevel", 12);
    for (auto _ : state) {
        benchmark::DoNotOptimize(hole::Settings::GetInt("_currentLevel"));
    }
}
BENCHMARK(BM_SettingsGetInt);

}  // namespace

BENCHMARK_MAIN();

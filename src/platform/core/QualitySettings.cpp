/*
 * Keeps one process-wide list of quality level names and the index in force, and every accessor
 * goes through that shared state, which is created on first use. Both ways of replacing the list
 * check the new one before touching the state, so a refused list leaves the old names and level
 * standing. Readers can therefore index the list without a check of their own.
 */
#include "platform/core/QualitySettings.h"

#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace hole {
namespace {

// The list is never empty and `level` always indexes it; CurrentName relies on both.
struct QualityState {
    std::vector<std::string> names{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    int level = 3;
};

QualityState& State() {
    static QualityState state;
    return state;
}

// `count` must be at least 1: with 0, `last` would be -1 and be returned as an index.
int Clamp(int index, std::size_t count) {
    if (index < 0) return 0;
    const int last = static_cast<int>(count) - 1;
    return index > last ? last : index;
}

}  // namespace

const std::vector<std::string>& QualitySettings::names() {
    return State().names;
}

bool QualitySettings::SetNames(std::vector<std::string> names) {
    if (names.empty()) {
        Log::Warning("QualitySettings: an empty list of quality levels was ignored");
        return false;
    }
    QualityState& state = State();
    state.names = std::move(names);
    // A shorter list pulls the level in: level 3 with two new names becomes 1.
    state.level = Clamp(state.level, state.names.size());
    return true;
}

bool QualitySettings::LoadProjectFile(const std::filesystem::path& path) {
    auto refuse = [&](const std::string& why) {
        Log::Warning("QualitySettings: " + path.string() + " " + why +
                     "; the quality levels stay as they were");
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse("cannot be read");
    // With exceptions off, malformed text gives a discarded value, which the next line refuses.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return refuse("is not a JSON object");
    const auto levels = doc.find("levels");
    if (levels == doc.end() || !levels->is_array() || levels->empty())
        return refuse("has no \"levels\" list of names");
    std::vector<std::string> names;
    for (const nlohmann::json& name : *levels) {
        if (!name.is_string() || name.get<std::string>().empty())
            return refuse("has a level that is not a name");
        names.push_back(name.get<std::string>());
    }
    const auto level = doc.find("default");
    // Compared as long long, before narrowing to int: with two levels, 1 passes and 2 is refused.
    if (level == doc.end() || !level->is_number_integer() || level->get<long long>() < 0 ||
        level->get<long long>() >= static_cast<long long>(names.size()))
        return refuse("has no \"default\" index into its levels");
    QualityState& state = State();
    state.names = std::move(names);
    state.level = level->get<int>();
    return true;
}

bool QualitySettings::IsValidLevel(int index) {
    return index >= 0 && index < static_cast<int>(State().names.size());
}

int QualitySettings::GetQualityLevel() {
    return State().level;
}

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    QualityState& state = State();
    state.level = Clamp(index, state.names.size());
}

// The reference lasts only until the list is next replaced.
const std::string& QualitySettings::CurrentName() {
    const QualityState& state = State();
    return state.names[static_cast<std::size_t>(state.level)];
}

}  // namespace hole

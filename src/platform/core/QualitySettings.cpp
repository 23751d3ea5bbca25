#include "platform/core/QualitySettings.h"

#include <utility>

#include "platform/core/Log.h"

namespace hole {
namespace {

struct QualityState {
    std::vector<std::string> names{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    int level = 3;
};

QualityState& State() {
    static QualityState state;
    return state;
}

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
    state.level = Clamp(state.level, state.names.size());
    return true;
}

int QualitySettings::GetQualityLevel() {
    return State().level;
}

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    QualityState& state = State();
    state.level = Clamp(index, state.names.size());
}

const std::string& QualitySettings::CurrentName() {
    const QualityState& state = State();
    return state.names[static_cast<std::size_t>(state.level)];
}

}  // namespace hole

#pragma once
// Keys and ids of the outside services are build settings: a scene may carry one, and when it
// leaves the field empty the build setting of that name is used.

#include <string>

#include "platform/services/Services.h"

namespace Tandrel::Utils {

// `fromScene`, or the build setting `setting` when `fromScene` is empty.
inline std::string BuildKey(const std::string& fromScene, const char* setting) {
    return fromScene.empty() ? hole::Services::Settings().Text(setting) : fromScene;
}

}  // namespace Tandrel::Utils

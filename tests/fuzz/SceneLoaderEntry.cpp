#include <string>

#include "fuzz/FuzzTargets.h"
#include "fuzz/LoadRoundTrip.h"

namespace fuzz {

// The bytes as a scene or level template file of the assets folder: template paths inside it name
// the shipped templates.
std::string SceneLoaderEntry(std::string_view bytes) {
    return LoadAndRoundTrip("fuzz/input.json", std::string(bytes)).finding;
}

}  // namespace fuzz

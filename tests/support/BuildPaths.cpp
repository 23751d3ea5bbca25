/*
 * Returns paths fixed at compile time by two build-defined macros.
 */
#include "support/BuildPaths.h"

namespace hole::test {

std::filesystem::path SourceDir() {
    return HOLE_SOURCE_DIR;
}

std::string HoleBinary() {
    return HOLE_BINARY;
}

}  // namespace hole::test

#pragma once
// Where the tests find the source tree and the built game. Only BuildPaths.cpp is compiled with the
// tree's absolute paths, so every other test file compiles to the same object in any checkout.

#include <filesystem>
#include <string>

namespace hole::test {

// The project's source folder (assets/, config/, docs/ below it).
std::filesystem::path SourceDir();

// The `hole` executable built beside the tests.
std::string HoleBinary();

}  // namespace hole::test

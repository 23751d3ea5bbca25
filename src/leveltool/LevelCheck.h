#pragma once
// `hole-level check`: a file loads as the game loads it. A level template (a MovePath root) must
// also be playable (its hole path has points and a length); a scene's level data is checked as the
// game scene's loader checks it (level list, colour schemes).

#include <string>

namespace level_tool {

// Empty when `path` is fine, else the load error, naming the file, the object and the field.
std::string CheckLevelFile(const std::string& path);

struct LevelFile;
// The checks of `hole-level check` on a file already loaded; throws hole::LoadError. A level
// template's check takes its hole path's start position, as play would.
void CheckLoadedLevelFile(const LevelFile& file);

}  // namespace level_tool

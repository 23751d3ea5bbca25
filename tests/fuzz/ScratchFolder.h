#pragma once
// A temporary folder for the targets that read files, made once per process and removed at its
// end. Emptied before every input, so no input sees what another left.

#include <filesystem>
#include <string_view>

namespace fuzz {

// The folder, emptied.
const std::filesystem::path& FreshScratchFolder();
// Writes `bytes` to `file` (truncating it); false when it cannot be written.
bool WriteBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace fuzz

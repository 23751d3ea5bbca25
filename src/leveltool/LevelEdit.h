#pragma once
// The designer commands of hole-level that change a file: each loads the file through the game's
// loader, calls the component's own command (PathNode "Gen Blocks", MovingItem "Fix Path",
// TrainStartFix's alignment, the level list of LevelGenerator) and writes the file back through the
// engine's object writer, atomically. A file that does not load is reported and left as it is; so is
// a file the command finds nothing to do in.

#include <iosfwd>
#include <string>

namespace level_tool {

// Exit codes: 0 written (or nothing to do), 1 the file does not load or the command cannot run.
int GenBlocksOnNode(const std::string& path, const std::string& node, std::ostream& out, std::ostream& err);
// Every node of the chain that starts at `first`, in chain order (each node's own link).
int GenBlocksOnChain(const std::string& path, const std::string& first, std::ostream& out, std::ostream& err);
int FixPath(const std::string& path, const std::string& object, std::ostream& out, std::ostream& err);
int AlignTrains(const std::string& path, std::ostream& out, std::ostream& err);
// Appends the level template `path` (checked first; it must lie in the assets folder) to the level
// list of the scene `sceneAsset` (an asset path); a level already listed is left alone.
int AddLevel(const std::string& path, const std::string& sceneAsset, std::ostream& out, std::ostream& err);

}  // namespace level_tool

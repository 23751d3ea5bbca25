// hole-level: the designers' level tool (docs/level-tool.md).

#include <iostream>

#include "leveltool/LevelTool.h"

int main(int argc, char** argv) {
    return level_tool::RunLevelTool(argc, argv, std::cout, std::cerr);
}

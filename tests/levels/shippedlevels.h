// The levels the build ships, found from their sources: levels/1/main.lvl is data/levels/1/main.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> shippedLevels();

/*
 * Scans the level source tree anew on each call and turns every .lvl file into its compiled
 * level's path.
 */
#include "levels/shippedlevels.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

std::vector<std::string> shippedLevels() {
  std::vector<std::string> levels;
  const fs::path sources = TUMBRO_LEVEL_SOURCES;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sources)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".lvl") continue;
    fs::path relative = entry.path().lexically_relative(sources);
    relative.replace_extension();
    levels.push_back("data/levels/" + relative.generic_string());
  }
  // Directory iteration has no specified order, so sorting keeps the list the same between runs.
  std::sort(levels.begin(), levels.end());
  return levels;
}

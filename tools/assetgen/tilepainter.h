// The level tiles (assets/tiles.txt): procedural 40 x 40 patterns, painted at 20 x 20 and
// enlarged twice like the sprites.
//
//   tile FOLDER/NAME KIND VARIANT r g b [r g b ...]
// KIND and VARIANT pick the pattern; the colours are its base colours, in the order the pattern
// takes them (see the list in assets/tiles.txt).
//   variant FOLDER/NAME BASE DETAIL
// paints the tile BASE (written above) anew with DETAIL over it: cracks, stones or moss.
//   shadow FOLDER/NAME BASE
// paints the tile BASE (written above) sunk into shadow, dark enough for the HUD line to read
// over it: ceilings and walls that pass behind the line in play.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"
#include "datatree.h"
#include "sourcefile.h"

constexpr int TILE_PIXELS = 40;
constexpr int TILE_GRID = 20;

class cTilePainter {
 public:
  explicit cTilePainter(cDataTree& tree) : out(tree) {}
  int build(const std::string& path);

 private:
  // Paints one tile on a 20 x 20 canvas; false for an unknown kind or too few colours.
  bool paint(const std::string& name, const std::string& kind, const std::string& variant,
             const std::vector<Rgb>& colours, cCanvas& tile);
  // Paints a variant's detail over a tile; false for an unknown detail.
  bool addDetail(const std::string& name, const std::string& detail, Rgb face, cCanvas& tile);
  cDataTree& out;
};

// Pixel art from character grids with palettes (assets/sprites/*.txt).
//
//   palette NAME            then lines "<char> r g b", closed by "end"; '.' is always transparent
//   sprite PATH W H [scale S] [palette NAME] [at X Y]
//                           then the grid rows, closed by "end"; the grid is drawn S times
//                           enlarged (default 2) into a W x H picture, bottom-centred unless
//                           "at" places it
//   mirror PATH from PATH   the picture flipped left to right
//   recolor PATH from PATH palette NAME [scale S] [size W H]
//                           the same grid drawn with another palette (and size)
//   rotate PATH from PATH QUARTERS        the picture turned clockwise by quarter turns
#pragma once

#include <map>
#include <string>
#include <vector>

#include "canvas.h"
#include "datatree.h"
#include "sourcefile.h"

class cSpriteBook {
 public:
  explicit cSpriteBook(cDataTree& tree) : out(tree) {}

  // Reads one source file and writes its pictures; returns the number of errors.
  int build(const std::string& path);

 private:
  struct Sprite {
    std::vector<std::string> grid;
    int width = 0, height = 0, scale = 2, x = -1, y = -1;
    std::string palette;
  };
  using Palette = std::map<char, Rgb>;

  void readPalette(cSourceFile& file, const std::string& name);
  void readSprite(cSourceFile& file, const std::vector<std::string>& tokens);
  void deriveMirror(cSourceFile& file, const std::vector<std::string>& tokens);
  void deriveRecolor(cSourceFile& file, const std::vector<std::string>& tokens);
  void deriveRotation(cSourceFile& file, const std::vector<std::string>& tokens);
  cCanvas render(cSourceFile& file, const Sprite& sprite);
  void keep(const std::string& path, const cCanvas& picture);

  cDataTree& out;
  std::map<std::string, Palette> palettes;
  std::map<std::string, Sprite> sprites;
  std::map<std::string, cCanvas> made;
};

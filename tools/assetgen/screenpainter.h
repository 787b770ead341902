// Pictures with text in the game's font (assets/screens.txt): menu plates, the title, the help
// picture, the instruction, saving and story screens.
//
//   plate PATH W H STYLE SIZE "text"      a labelled plate (STYLE wood, stone or gold)
//   title PATH W H SIZE "text"            big outlined lettering on a transparent ground
//   screen PATH W H                       a composed picture, layers up to "end":
//     backdrop PATH                       a picture written earlier, at the top-left corner
//     fill r g b
//     panel X Y W H r g b                 a half-transparent panel with a light border
//     text ALIGN X Y SIZE r g b "text"    ALIGN left or center; a dark shadow under the text
//     picture PATH X Y SCALE [turn Q] [mirror]
//                                         a picture written earlier, enlarged SCALE times,
//                                         turned Q quarters clockwise and mirrored if asked
//     row PATH X Y COUNT SCALE            COUNT copies of a picture side by side from (X, Y)
//     glow X Y W H r g b STRENGTH         the colour rising over the rectangle, from nothing at
//                                         its top to STRENGTH (0 to 1) at its bottom
#pragma once

#include <map>
#include <string>
#include <vector>

#include "canvas.h"
#include "datatree.h"
#include "sourcefile.h"

struct _TTF_Font;

class cScreenPainter {
 public:
  cScreenPainter(cDataTree& tree, std::string fontPath) : out(tree), font(std::move(fontPath)) {}
  ~cScreenPainter();
  int build(const std::string& path);

  // Draws text with its top at y; x is the left edge or the centre. Returns the text width.
  int drawText(cCanvas& canvas, const std::string& text, int x, int y, int size, Rgb colour, bool centred);
  // The text's coverage as a mask (1 = ink), for lettering effects.
  std::vector<float> textMask(const std::string& text, int size, int& w, int& h);

 private:
  void plate(cSourceFile& file, const std::vector<std::string>& t);
  void title(cSourceFile& file, const std::vector<std::string>& t);
  void screen(cSourceFile& file, const std::vector<std::string>& t);
  const cCanvas* findPicture(const std::string& path) const;
  _TTF_Font* fontOfSize(int size);

  cDataTree& out;
  std::string font;
  std::map<int, _TTF_Font*> fonts;
};

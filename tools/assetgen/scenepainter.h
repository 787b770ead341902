// Backgrounds, scenery and castles (assets/scenes.txt), painted at half size and enlarged twice.
//
//   background PATH           a 640 x 480 picture that repeats every 640 pixels; layers follow,
//                             back to front, up to "end" (coordinates on the 320 x 240 half grid).
//                             Hills, rocks and walls fill down to the bottom edge: the picture
//                             never scrolls vertically, so its lower part shows when the camera rises.
//     light left|right        where the light comes from, for the layers that follow (right
//                             unless said): lit and shaded slopes, trees and pines
//     sky r g b r g b         vertical gradient, top colour then bottom colour
//     sun X Y RADIUS r g b    a disc with a soft ring
//     stars COUNT r g b       single-pixel stars over the upper part, below the HUD line
//     puffs Y COUNT r g b     a band of soft clouds
//     ridge BASE AMP CYCLES r g b       rolling hills (CYCLES whole waves per picture)
//     peaks BASE AMP COUNT r g b        mountains with snow-free crests
//     dunes BASE AMP r g b              wide sand dunes
//     trees BASE COUNT r g b            round-crowned trees standing on BASE
//     pines BASE COUNT r g b            pines standing on BASE
//     pyramids BASE COUNT r g b         pyramids standing on BASE
//     wall TOP r g b r g b    a castle wall of blocks from TOP down, with arched windows
//     rocks TOP BOTTOM r g b  cave ceiling and floor with hanging and standing points
//     shade Y FADE PERCENT r g b        blends the colour at PERCENT over rows 0 to Y and
//                             fades it out over FADE rows: the dark top behind the HUD line
//   bush PATH W H r g b       a scenery bush of W x H half-pixels
//   cloud PATH W H            a scenery cloud
//   castle PATH WIDTH HEIGHT  an exit castle in a 560 x 360 frame with the flagpole at its left
#pragma once

#include <string>
#include <vector>

#include "canvas.h"
#include "datatree.h"
#include "sourcefile.h"

constexpr int SCREEN_PIXELS_W = 640;
constexpr int SCREEN_PIXELS_H = 480;
constexpr int CASTLE_W = 560;
constexpr int CASTLE_H = 360;

class cScenePainter {
 public:
  explicit cScenePainter(cDataTree& tree) : out(tree) {}
  int build(const std::string& path);

 private:
  void readBackground(cSourceFile& file, const std::string& path);
  bool paintLayer(cSourceFile& file, const std::vector<std::string>& tokens, cCanvas& half, int index);
  void paintBush(const std::string& path, int w, int h, Rgb leaf);
  void paintCloud(const std::string& path, int w, int h);
  void paintCastle(const std::string& path, int width, int height);
  cDataTree& out;
  bool lightFromLeft = false;  // the light of the picture being painted
};

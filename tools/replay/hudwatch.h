// Watches the HUD line over a played run. Every tenth frame the picture behind the line is
// measured before the line is drawn: a frame fails when more than a tenth of the line's area
// falls under 3 : 1 against its colour, or when a walker stands behind it, where it could hurt
// the hero unseen.
#pragma once

#include <string>
#include <vector>

#include "contrast.h"

namespace replay {

constexpr int HUD_WATCH_INTERVAL = 10;

struct tHudFrame {
  int frame = 0;
  HudBand band = {};
};

struct tHudReport {
  int checked = 0;
  tHudFrame worst;                   // the frame with the largest dim share
  std::vector<std::string> failing;  // one line per frame with too much of the area dim
  int hiddenWalkerFrames = 0;
  std::string firstHiddenWalker;     // its frame, what stood there and where
  int highestCameraFrame = 0;        // where the camera stood highest in the run (first such frame)
  int highestCameraY = 0;
  bool passed() const { return failing.empty() && hiddenWalkerFrames == 0; }
};

// Starts watching the frames that follow; failing frames are saved as BMP files into shotsDir
// (named after `name` and the frame) unless it is empty.
void watchHud(const std::string& shotsDir, const std::string& name);
// Stops watching and returns what was seen.
tHudReport stopWatchingHud();
// Lines for the console: the checked frames and the worst, then every failing frame with the
// cells that hold its dim pixels.
std::string describeHud(const tHudReport& report);

}  // namespace replay

/*
 * Gathers what lies behind the HUD line while a run plays. watchHud resets the shared watch state
 * and sets lookBehindHud as GameState.beforeHud; from then on each call of that hook counts a
 * frame, follows the camera and, at the set interval, measures the screen and looks for walkers.
 * The findings build up in one report, which stopWatchingHud returns after clearing the hook and
 * describeHud turns into text. There is a single watch object, so a second watchHud discards what
 * the first one saw.
 */
#include "hudwatch.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <utility>

#include "enemies/mumpel.h"
#include "enemies/mumpelbig.h"
#include "enemies/spiny.h"
#include "enemies/turtle.h"
#include "enemies/turtlefly.h"
#include "level/level.h"
#include "session.h"
#include "shell/gamestate.h"

namespace replay {
namespace {

struct tWatch {
  // Counts calls of the hook, so the first frame seen is 1 and the first one measured is 10.
  int frame = 0;
  std::string shotsDir, name;
  tHudReport report;
} watch;

std::string percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f %%", share * 100);
  return text;
}

std::string describeFrame(const tHudFrame& seen) {
  char text[128];
  std::snprintf(text, sizeof text, "frame %d: %s under 3:1, lowest %.2f:1 at (%d, %d)", seen.frame,
                percent(seen.band.dimShare).c_str(), seen.band.lowest.ratio, seen.band.lowest.x, seen.band.lowest.y);
  return text;
}

// Where the dim pixels of the line's area come from: level cells by column and row (those
// with a tile, a box or a coin), the most first, and the rest (sprites, background) together.
std::string dimCells() {
  const cLevel& level = *GameState.level;
  std::map<std::pair<int, int>, int> cells;
  int elsewhere = 0;
  SDL_Surface* screen = GameState.screen;
  SDL_LockSurface(screen);
  for (int y = HUD_AREA_TOP; y < HUD_AREA_BOTTOM; ++y)
    for (int x = HUD_AREA_LEFT; x < HUD_AREA_RIGHT; ++x) {
      Uint8 r, g, b;
      SDL_GetRGB(pixelWord(screen, x, y), screen->format, &r, &g, &b);
      if (!dimBehindHud(r, g, b)) continue;
      // Screen pixels become level cells by adding the camera offset: with 40-pixel tiles, x 100
      // under scrollX 250 is level pixel 350, column 8.
      const int column = (x + GameState.scrollX) / TILE_SIZE, row = (y + GameState.scrollY) / TILE_SIZE;
      const int cell = column * LEVEL_ROWS + row;
      // cellInGrid has to come first, because the cell index is only meaningful for a column and
      // row inside the grid.
      if (cellInGrid(column, row) && (level.tiles[cell] || level.bonus[cell] || level.coinMarks[cell]))
        ++cells[{column, row}];
      else
        ++elsewhere;
    }
  SDL_UnlockSurface(screen);
  // Keyed by count in falling order; cells with equal counts keep the column and row order in
  // which the first map yields them.
  std::multimap<int, std::pair<int, int>, std::greater<int>> most;
  for (const auto& [place, count] : cells) most.emplace(count, place);
  std::ostringstream out;
  for (const auto& [count, place] : most)
    out << (out.tellp() > 0 ? ", " : "") << "column " << place.first << " row " << place.second << " " << count;
  if (elsewhere > 0) out << (out.tellp() > 0 ? ", " : "") << "sprites and background " << elsewhere;
  return out.str();
}

bool behindHud(const cEnemy& walker) {
  if (!walker.inPlay()) return false;
  const int left = walker.x - GameState.scrollX, top = walker.y - GameState.scrollY;
  // Strict comparisons: a walker whose edge merely touches the area's border does not count as
  // behind the line.
  return left < HUD_AREA_RIGHT && left + walker.width > HUD_AREA_LEFT && top < HUD_AREA_BOTTOM &&
         top + walker.height > HUD_AREA_TOP;
}

// The first walker of a list that stands behind the line, described, or an empty text.
template <typename List>
std::string walkerBehindHud(const List& list, const char* kind) {
  for (int i = 0; i < list.count; ++i) {
    const cEnemy& walker = *list.items[i];
    if (behindHud(walker))
      return std::string(kind) + " at column " + std::to_string(walker.x / TILE_SIZE) + ", row " +
             std::to_string(walker.y / TILE_SIZE);
  }
  return "";
}

void lookForHiddenWalkers(tHudReport& report) {
  // The lists are tried in turn until one gives a text, so a frame with several walkers behind the
  // line is counted once and names one of them.
  std::string seen = walkerBehindHud(GameState.mumpels, "walker");
  if (seen.empty()) seen = walkerBehindHud(GameState.turtles, "turtle");
  if (seen.empty()) seen = walkerBehindHud(GameState.spinies, "spiny");
  if (seen.empty()) seen = walkerBehindHud(GameState.mumpelBigs, "big walker");
  if (seen.empty()) seen = walkerBehindHud(GameState.turtleFlies, "flying turtle");
  if (seen.empty()) return;
  // The old count is tested before it grows, so the text is stored at the first such frame and
  // kept after that.
  if (report.hiddenWalkerFrames++ == 0) report.firstHiddenWalker = "frame " + std::to_string(watch.frame) + ": " + seen;
}

void lookBehindHud() {
  tHudReport& report = watch.report;
  // This runs before the interval check so that no frame's camera position is missed. A smaller
  // scrollY is a higher camera, and the strict comparison keeps the earliest of equal frames.
  if (++watch.frame == 1 || GameState.scrollY < report.highestCameraY) {
    report.highestCameraY = GameState.scrollY;
    report.highestCameraFrame = watch.frame;
  }
  if (watch.frame % HUD_WATCH_INTERVAL != 0) return;
  const tHudFrame seen = {watch.frame, measureHudBand(GameState.screen)};
  ++report.checked;
  lookForHiddenWalkers(report);
  // The first measured frame is taken whatever its share, so worst holds a real frame even when no
  // pixel was dim.
  if (report.checked == 1 || seen.band.dimShare > report.worst.band.dimShare) report.worst = seen;
  // A share exactly at the limit still passes.
  if (seen.band.dimShare <= DIM_SHARE_LIMIT) return;
  report.failing.push_back(describeFrame(seen) + " (" + dimCells() + ")");
  if (watch.shotsDir.empty()) return;
  char file[96];
  std::snprintf(file, sizeof file, "%s-hud-%05d.bmp", watch.name.c_str(), watch.frame);
  saveScreen((std::filesystem::path(watch.shotsDir) / file).string());
}

}  // namespace

void watchHud(const std::string& shotsDir, const std::string& name) {
  watch = {};
  watch.shotsDir = shotsDir;
  watch.name = name;
  GameState.beforeHud = lookBehindHud;
}

tHudReport stopWatchingHud() {
  GameState.beforeHud = nullptr;
  return watch.report;
}

std::string describeHud(const tHudReport& report) {
  std::ostringstream out;
  out << "HUD line checked at " << report.checked << " frames, " << report.failing.size() << " with more than "
      << percent(DIM_SHARE_LIMIT) << " of it under 3:1";
  if (report.checked > 0) out << "; worst " << describeFrame(report.worst);
  out << "; camera highest at frame " << report.highestCameraFrame << " (y " << report.highestCameraY << ")";
  if (report.hiddenWalkerFrames > 0)
    out << "; walkers behind it at " << report.hiddenWalkerFrames << " frames, first at " << report.firstHiddenWalker;
  for (const std::string& line : report.failing) out << "\n  " << line;
  return out.str();
}

}  // namespace replay

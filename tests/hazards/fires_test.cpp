#include <gtest/gtest.h>

#include "harness.h"
#include "player/fires.h"
#include "shell/gamestate.h"

namespace {

TEST(Fires, AddStoresTheCellCornerFifteenPixelsLowerAndIgnoresFiresBeyondThreeHundred) {
  cFires& fires = *GameState.fires;
  fires.clear();
  fires.add(400, 800);
  EXPECT_EQ(fires.fireX[0], 400);
  EXPECT_EQ(fires.fireY[0], 815);
  for (int i = 1; i < FIRE_CAPACITY + 20; ++i) fires.add(i, i);
  EXPECT_EQ(fires.count, FIRE_CAPACITY);
  EXPECT_EQ(fires.fireX[FIRE_CAPACITY - 1], FIRE_CAPACITY - 1);
  fires.clear();
  EXPECT_EQ(fires.count, 0);
}

TEST(Fires, FlamePixelsCoverEverySecondRowInRedToYellow) {
  const cFires& fires = *GameState.fires;
  // Columns never change: pixel 39 (the 40th) wraps to column 0, as does the last one.
  cFires fresh;
  EXPECT_EQ(fresh.flamePixels[39].x, 0);
  EXPECT_EQ(fresh.flamePixels[FLAME_PIXELS - 1].x, 0);
  for (const tFlamePixel& pixel : fires.flamePixels) {
    Uint8 r, g, b;
    SDL_GetRGB(pixel.colour, GameState.screen->format, &r, &g, &b);
    ASSERT_EQ(r, 255);
    ASSERT_EQ(b, 0);
    ASSERT_LT(g, 255);
  }
  ASSERT_NE(fires.flameSurface, nullptr);
  EXPECT_EQ(fires.flameSurface->w, FLAME_W);
  EXPECT_EQ(fires.flameSurface->h, FLAME_H);
}

TEST(Fires, FullScreenAnimatesTheFlameUpwards) {
  cFires& fires = *GameState.fires;
  fires.clear();
  const bool wasFullscreen = GameState.fullscreen;
  GameState.fullscreen = true;
  int before = 0;
  for (const tFlamePixel& pixel : fires.flamePixels) before += pixel.y;
  fires.update();
  int after = 0;
  for (const tFlamePixel& pixel : fires.flamePixels) after += pixel.y;
  GameState.fullscreen = wasFullscreen;
  EXPECT_NE(before, after);
  // Restarted pixels go back to rows 60 to 64; none ever leaves the surface's reach from below.
  for (const tFlamePixel& pixel : fires.flamePixels) ASSERT_LE(pixel.y, 64);
}

}  // namespace

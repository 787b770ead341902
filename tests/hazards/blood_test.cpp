/*
 * Checks the blood drops: how sprays fill a ring of 500, how drops fly, leave a trail and stick to
 * tiles, and how single pixels are written and read. A spray takes 30 slots from the ring index on
 * and a single drop takes one; each update then moves the flying drops and paints them on the
 * screen. Where the random start would make a result inexact, the tests set the drop's fields
 * directly. What was painted is read back from the shared screen.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "harness.h"
#include "hazard_fixture.h"
#include "player/blood.h"
#include "player/pixels.h"
#include "player/player.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

namespace {

// The fixed seed makes the random drops repeatable. With the scroll at 0, level and screen
// coordinates are the same, so a drop's position can be used directly as a pixel.
class Blood : public ::testing::Test {
 protected:
  void SetUp() override {
    std::srand(7);
    GameState.blood = true;
    GameState.scrollX = 0;
    GameState.scrollY = 0;
    SDL_FillRect(GameState.screen, nullptr, 0);
  }
  void TearDown() override { GameState.blood = true; }
  cBlood blood;

  // SetUp blackens the screen, so the pixels counted here were painted by the drops under test.
  int bloodPixelsOnScreen() {
    int found = 0;
    SDL_LockSurface(GameState.screen);
    for (int y = 0; y < SCREEN_H; ++y)
      for (int x = 0; x < SCREEN_W; ++x) found += getPixel(GameState.screen, x, y) == BLOOD_COLOR;
    SDL_UnlockSurface(GameState.screen);
    return found;
  }
};

TEST_F(Blood, ClearedDropsSitStuckAtTheOriginWithTheRingAtZero) {
  blood.spray(300, 300);
  blood.clear();
  EXPECT_EQ(blood.ringIndex, 0);
  for (const tBloodDrop& drop : blood.drops) {
    ASSERT_TRUE(drop.stuck);
    ASSERT_EQ(drop.trailX[0], 0.0f);
    ASSERT_EQ(drop.trailY[5], 0.0f);
    // Slot 0 holds the drop's current position, so the trail behind it starts at 1.
    ASSERT_EQ(drop.trailIndex, 1);
  }
}

TEST_F(Blood, SpraysNeverWrapInTheMiddleAndTheSeventeenthStartsOver) {
  for (int spray = 1; spray <= 16; ++spray) {
    blood.spray(100, 100);
    EXPECT_EQ(blood.ringIndex, spray * BLOOD_SPRAY);
  }
  // 480 drops in use: 30 more would run past 500, so the ring restarts first.
  EXPECT_FALSE(blood.drops[479].stuck);
  EXPECT_TRUE(blood.drops[480].stuck);
  blood.spray(5000, 5000);
  // The seventeenth spray goes into slots 0 to 29, which now start at 5000 or beyond. Slot 30
  // still holds a drop of the second spray, and the slots from 480 on stay unused.
  EXPECT_EQ(blood.ringIndex, BLOOD_SPRAY);
  EXPECT_GE(blood.drops[0].trailX[0], 5000.0f);
  EXPECT_GE(blood.drops[29].trailX[0], 5000.0f);
  EXPECT_LT(blood.drops[30].trailX[0], 5000.0f);
  EXPECT_TRUE(blood.drops[499].stuck);
}

// One at a time, drops use the whole ring: the first 500 fill it and the other 300 overwrite it
// from the start, which leaves the index at 300.
TEST_F(Blood, SingleDropsWrapAtFiveHundred) {
  for (int i = 0; i < 800; ++i) blood.sprayOne(1000, 1000);
  EXPECT_EQ(blood.ringIndex, 300);
  for (const tBloodDrop& drop : blood.drops) ASSERT_FALSE(drop.stuck);
}

// Drops start less than 40 pixels right of and below the given point. Negative vy is upwards, so
// no drop starts out falling.
TEST_F(Blood, SprayedDropsStartInTheSquareWithinTheSpeedLimits) {
  blood.spray(200, 400);
  for (int i = 0; i < BLOOD_SPRAY; ++i) {
    const tBloodDrop& drop = blood.drops[i];
    EXPECT_GE(drop.trailX[0], 200.0f);
    EXPECT_LT(drop.trailX[0], 240.0f);
    EXPECT_GE(drop.trailY[0], 400.0f);
    EXPECT_LT(drop.trailY[0], 440.0f);
    EXPECT_GE(drop.vx, -2.5f);
    EXPECT_LT(drop.vx, 2.5f);
    EXPECT_GT(drop.vy, -10.0f);
    EXPECT_LE(drop.vy, 0.0f);
  }
}

// The setting holds back update, not spray: the drops are placed either way and wait where they
// started until it is on.
TEST_F(Blood, WithBloodOffSpraysFillTheRingButNothingMovesOrShows) {
  GameState.blood = false;
  blood.spray(200, 200);
  const float startY = blood.drops[0].trailY[0];
  blood.update();
  EXPECT_EQ(blood.drops[0].trailY[0], startY);
  EXPECT_EQ(bloodPixelsOnScreen(), 0);
  // Switched on later, the pending drops fly and show.
  GameState.blood = true;
  blood.update();
  EXPECT_NE(blood.drops[0].trailY[0], startY);
  EXPECT_GT(bloodPixelsOnScreen(), 0);
}

TEST_F(Blood, AFlyingDropFallsUnderGravityAndLeavesATrail) {
  blood.sprayOne(100, 100);
  tBloodDrop& drop = blood.drops[0];
  // Round numbers replace the random start so that one step can be followed. y goes from 100 to 98
  // with the old speed of -2, and only then does gravity add 0.1, giving -1.9. The new position is
  // also stored in trail slot 1, and the index moves on to 2.
  drop.trailX[0] = 100.0f;
  drop.trailY[0] = 100.0f;
  drop.vx = 1.0f;
  drop.vy = -2.0f;
  blood.update();
  EXPECT_FLOAT_EQ(drop.trailX[0], 101.0f);
  EXPECT_FLOAT_EQ(drop.trailY[0], 98.0f);
  EXPECT_FLOAT_EQ(drop.vy, -1.9f);
  EXPECT_EQ(drop.trailIndex, 2);
  EXPECT_FLOAT_EQ(drop.trailY[1], 98.0f);
  for (int i = 0; i < 8; ++i) blood.update();
  EXPECT_EQ(drop.trailIndex, 1);  // cycles 1 to 9, never 0
  // Each point is three pixels: the point, its right and its lower neighbour.
  SDL_LockSurface(GameState.screen);
  // After nine updates x is 109 and y is 100 - 18 + 3.6 = 85.6, so the head is painted at pixel
  // 109, 85.
  const int px = static_cast<int>(drop.trailX[0]);
  const int py = static_cast<int>(drop.trailY[0]);
  EXPECT_EQ(getPixel(GameState.screen, px, py), BLOOD_COLOR);
  EXPECT_EQ(getPixel(GameState.screen, px + 1, py), BLOOD_COLOR);
  EXPECT_EQ(getPixel(GameState.screen, px, py + 1), BLOOD_COLOR);
  SDL_UnlockSurface(GameState.screen);
}

TEST(Pixels, WritesOutsideTheSurfaceOrBeyondSixteenBitsAreDropped) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_LockSurface(s);
  putPixel(s, 3, 4, 0x123456);
  EXPECT_EQ(getPixel(s, 3, 4), 0x123456u);
  // 65539 would wrap to 3 as a 16-bit coordinate.
  putPixel(s, 65539, 4, 0xABCDEF);
  // The columns of this surface are 0 to 7, so -1 and 8 are the nearest ones outside.
  putPixel(s, -1, 4, 0xABCDEF);
  putPixel(s, 8, 4, 0xABCDEF);
  EXPECT_EQ(getPixel(s, 3, 4), 0x123456u);
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
}

// Values are stored unconverted and cut to the width of a pixel: 0xDEADBEEF becomes 0xBEEF at 16
// bits, and 0x1234 becomes 0x34 at 8.
TEST(Pixels, ReadsEachDepthInItsOwnLayout) {
  SDL_Surface* s24 = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 24, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_Surface* s16 = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 16, 0xF800, 0x7E0, 0x1F, 0);
  SDL_Surface* s8 = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 8, 0, 0, 0, 0);
  for (SDL_Surface* s : {s24, s16, s8}) SDL_LockSurface(s);
  putPixel(s24, 1, 2, 0x00A1B2C3);
  EXPECT_EQ(getPixel(s24, 1, 2), 0xA1B2C3u);
  // At 3 bytes a pixel, column 1 begins at byte 3 of its row.
  EXPECT_EQ(static_cast<Uint8*>(s24->pixels)[2 * s24->pitch + 3], 0xC3);  // low byte first
  putPixel(s16, 3, 3, 0xDEADBEEF);
  EXPECT_EQ(getPixel(s16, 3, 3), 0xBEEFu);
  putPixel(s8, 0, 1, 0x1234);
  EXPECT_EQ(getPixel(s8, 0, 1), 0x34u);
  for (SDL_Surface* s : {s24, s16, s8}) {
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
  }
}

}  // namespace

namespace {

TEST(BloodKey, EnterSpraysAtTheHeroWhateverTheSetting) {
  // With blood off, update does not move the new drops, so they are still at their start when the
  // frame is over.
  GameState.blood = false;
  GameState.bloodDrops->clear();
  GameState.hero->x = 1234.7f;
  GameState.hero->y = 567.9f;
  pushKeyDown(SDLK_RETURN);
  runFrame();
  GameState.blood = true;
  EXPECT_EQ(GameState.bloodDrops->ringIndex, BLOOD_SPRAY);
  const tBloodDrop& drop = GameState.bloodDrops->drops[0];
  EXPECT_FALSE(drop.stuck);
  // The square begins at the whole pixel, 1234 for 1234.7, and is 40 wide.
  EXPECT_GE(drop.trailX[0], 1234.0f);
  EXPECT_LT(drop.trailX[0], 1274.0f);
  EXPECT_GE(drop.trailY[0], 567.0f);
  // These drops belong to the shared game, so they are cleared for the tests that follow.
  GameState.bloodDrops->clear();
}

}  // namespace

namespace {

class BloodOnTiles : public HazardTest {
 protected:
  cBlood blood;
};

TEST_F(BloodOnTiles, ADropSticksWhereItHitsASolidTileAndStaysAStain) {
  GameState.blood = true;
  // Tiles are stored column by column: this is column 5, row 10, at 40 pixels a tile.
  GameState.level->tiles[5 * LEVEL_ROWS + 10] = 1;  // pixels 200-239 by 400-439
  blood.sprayOne(0, 0);
  tBloodDrop& drop = blood.drops[0];
  drop.trailX[0] = 210.0f;
  drop.trailY[0] = 393.0f;
  drop.vx = 0.5f;
  drop.vy = 4.0f;
  // The first step takes y from 393 to 397, still above the tile at 400. The second adds 4.1 and
  // reaches 401.1, inside it.
  blood.update();
  EXPECT_FALSE(drop.stuck);
  SDL_FillRect(GameState.screen, nullptr, 0);
  blood.update();
  ASSERT_TRUE(drop.stuck);
  EXPECT_FLOAT_EQ(drop.trailY[0], 393.0f + 4.0f + 4.1f);
  // Sticking empties the trail and leaves only the head in slot 0.
  for (int k = 1; k < BLOOD_TRAIL; ++k) EXPECT_EQ(drop.trailY[k], 0.0f) << k;
  // From now on only the head is painted, always at the same place.
  SDL_FillRect(GameState.screen, nullptr, 0);
  // On the blackened screen, a drop that still moved or still had a trail would paint pixels
  // elsewhere.
  for (int i = 0; i < 20; ++i) blood.update();
  EXPECT_FLOAT_EQ(drop.trailX[0], 211.0f);
  SDL_LockSurface(GameState.screen);
  EXPECT_EQ(getPixel(GameState.screen, 211, 401), BLOOD_COLOR);
  EXPECT_EQ(getPixel(GameState.screen, 212, 401), BLOOD_COLOR);
  EXPECT_EQ(getPixel(GameState.screen, 211, 402), BLOOD_COLOR);
  EXPECT_EQ(getPixel(GameState.screen, 210, 397), 0u);  // no trail left behind
  SDL_UnlockSurface(GameState.screen);
}

// These positions lie far from the tiles, and 3.0e12 does not even fit a 32-bit int, so they have
// to be ruled out before a tile index is made from them.
TEST_F(BloodOnTiles, DropsFarOutsideTheLevelFlyOnWithoutTouchingTheGrid) {
  GameState.blood = true;
  blood.spray(-100000, 50000000);
  blood.drops[1].trailY[0] = 3.0e12f;
  for (int i = 0; i < 50; ++i) blood.update();
  for (int i = 0; i < BLOOD_SPRAY; ++i) EXPECT_FALSE(blood.drops[i].stuck);
}

}  // namespace

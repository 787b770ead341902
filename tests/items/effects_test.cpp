/*
 * Checks the two short-lived effects, score popups and sparkles, both in their stored values and,
 * for popups, in the pixels they leave on screen. Both keep their entries in a fixed ring, where a
 * new one overwrites the oldest, and both age by one frame per draw call. The popups object is new
 * for each test, while the particles belong to GameState and are shared, so those tests set the
 * ring position themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "harness.h"
#include "items/particles.h"
#include "items/scorepopups.h"
#include "shell/gamestate.h"

namespace {

bool whiteInBox(int x0, int y0, int w, int h) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      // Boxes may hang over the screen's edge; pixels outside count as not white.
      if (x < 0 || y < 0 || x >= SCREEN_W || y >= SCREEN_H) continue;
      Uint8 r, g, b;
      screenPixel(x, y, &r, &g, &b);
      if (r > 200 && g > 200 && b > 200) return true;
    }
  return false;
}

class Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    GameState.score = 0;
    GameState.scrollX = 1000;
    GameState.scrollY = 3000;
    SDL_FillRect(GameState.screen, nullptr, 0);
    // A fixed seed makes the random start values of the sparkles repeat from run to run.
    std::srand(7);
  }
  cScorePopups popups;
};

TEST_F(Effects, PopupAddsPointsAndShowsTextOrOneUp) {
  popups.add(1100, 3200, 400);
  EXPECT_EQ(GameState.score, 400);
  EXPECT_STREQ(popups.entries[0].text, "400");
  // The text starts 20 pixels below the given y.
  EXPECT_FLOAT_EQ(popups.entries[0].y, 3220.0f);

  // Zero points stand for an extra life: the text changes and the score stays as it was.
  popups.add(1100, 3200, 0);
  EXPECT_EQ(GameState.score, 400);
  EXPECT_STREQ(popups.entries[1].text, "1-UP");

  // Larger values than the game ever pops up are written whole, not cut off.
  popups.add(1100, 3200, -2000000000);
  EXPECT_STREQ(popups.entries[2].text, "-2000000000");
}

TEST_F(Effects, TwentyFirstPopupReplacesTheOldest) {
  // Entry i - 1 receives the text i, so after the loop the oldest popup is "1" in entry 0.
  for (int i = 1; i <= POPUP_SLOTS; ++i) popups.add(1000 + i, 3100, i);
  popups.add(2000, 3300, 777);
  EXPECT_STREQ(popups.entries[0].text, "777");
  EXPECT_FLOAT_EQ(popups.entries[0].x, 2000.0f);
  EXPECT_STREQ(popups.entries[1].text, "2");
  EXPECT_EQ(popups.next, 1);
}

TEST_F(Effects, PopupRisesFiftyFramesAtItsScreenPlaceThenVanishes) {
  popups.add(1200, 3200, 100);  // text starts at level y 3220
  popups.draw();
  // Drawn at (x - scrollX - 1, y - scrollY - 1) after rising one pixel: (199, 218).
  EXPECT_TRUE(whiteInBox(199, 218, 24, 8));
  EXPECT_FALSE(whiteInBox(0, 0, 190, 200));
  // One draw has already happened, so this brings the total to 50 frames and y to 3220 - 50 =
  // 3170.
  for (int i = 1; i < POPUP_FRAMES; ++i) popups.draw();
  EXPECT_FLOAT_EQ(popups.entries[0].y, 3170.0f);
  EXPECT_EQ(popups.entries[0].frames, POPUP_FRAMES);
  SDL_FillRect(GameState.screen, nullptr, 0);
  popups.draw();
  EXPECT_FLOAT_EQ(popups.entries[0].y, 3170.0f);
  // A popup still drawn would sit at (199, 169), inside this box.
  EXPECT_FALSE(whiteInBox(150, 150, 100, 100));
}

TEST_F(Effects, SparkleBurstsRotateThroughFiveGroupsInsideTheirTile) {
  cParticles& particles = *GameState.particles;
  particles.next = 0;
  for (int burst = 0; burst < 5; ++burst) {
    particles.burst(30 + burst, 80, 2, -3);
    for (int i = burst * 10; i < burst * 10 + 10; ++i) {
      const tSparkle& s = particles.sparkles[i];
      // Column 30 spans x 1200 up to but not including 1240; row 80 spans y 3200 to 3240.
      EXPECT_GE(s.x, (30 + burst) * 40.0f);
      EXPECT_LT(s.x, (31 + burst) * 40.0f);
      EXPECT_GE(s.y, 3200.0f);
      EXPECT_LT(s.y, 3240.0f);
      EXPECT_FLOAT_EQ(s.vx, 2.0f);
      EXPECT_FLOAT_EQ(s.vy, -3.0f);
      EXPECT_GE(s.phase, 0.0f);
      // Each sparkle starts at a random phase up to 2.4, so those of one burst die at different
      // times. The small addition allows for float rounding.
      EXPECT_LE(s.phase, 2.4f + 1e-5f);
    }
  }
  // The index rests one past the last group and wraps only when the next burst needs a place,
  // which then fills entries 0 to 9.
  EXPECT_EQ(particles.next, 50);
  particles.burst(60, 10, 0, 0);
  EXPECT_EQ(particles.next, 10);
  EXPECT_LT(particles.sparkles[0].x, 61 * 40.0f);
  EXPECT_GE(particles.sparkles[0].x, 60 * 40.0f);
  EXPECT_GE(particles.sparkles[10].x, 31 * 40.0f);  // the second group is untouched
}

TEST_F(Effects, SparklesLiveThirtySixToSixtyFramesAndStopAboveTheLevel) {
  cParticles& particles = *GameState.particles;
  for (tSparkle& s : particles.sparkles) s = tSparkle{};
  particles.next = 0;
  particles.burst(30, 80, 0, 0);
  particles.burst(30, 0, 0, -10);  // thrown upwards out of row 0
  int frames = 0;
  bool anyAlive = true;
  while (anyAlive && frames < 100) {
    particles.draw();
    ++frames;
    anyAlive = false;
    // Looks at the first burst only; the upward group stops ageing early and would keep the loop
    // running to its limit.
    for (int i = 0; i < 10; ++i) anyAlive = anyAlive || particles.sparkles[i].phase < PARTICLE_LIFETIME;
    if (frames == 35) {
      EXPECT_TRUE(anyAlive);
    }
  }
  EXPECT_LE(frames, 61);
  // The upward group left the level within a few frames and stopped there.
  for (int i = 10; i < 20; ++i) {
    // From at most y 40 at 10 pixels a frame, the group is out after about four frames. Its phase
    // then stands still, little above the 2.4 it can start with.
    EXPECT_LE(particles.sparkles[i].y, 0.0f);
    EXPECT_LT(particles.sparkles[i].phase, 3.5f);
  }
}

}  // namespace

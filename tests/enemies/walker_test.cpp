#include <gtest/gtest.h>

#include "enemies/mumpel.h"
#include "enemies/mumpelbig.h"
#include "enemies/playfield.h"
#include "enemies/spiny.h"
#include "enemies/turtle.h"
#include "player/player.h"
#include "shell/gamestate.h"

namespace {

class Walker : public PlayField {};

cMumpel* addMumpel(int x, int y) {
  cMumpel* mumpel = new cMumpel(x, y);
  GameState.mumpels.add(mumpel);
  return mumpel;
}

TEST_F(Walker, KindsTakeTheirSizeFromTheirFirstPicture) {
  cMumpel mumpel(0, 0);
  cMumpelBig big(0, 0);
  cSpiny spiny(0, 0);
  EXPECT_EQ(mumpel.width, TEST_MUMPEL_SIZE);
  EXPECT_EQ(big.height, TEST_MUMPEL_BIG_SIZE);
  EXPECT_EQ(spiny.points, 250);
  EXPECT_EQ(mumpel.speed, -2);
}

// The hero's feet at exactly half the walker's height both stomp and touch it.
TEST_F(Walker, StompAndSideContactShareOneBoundary) {
  struct Case {
    int feetBelowHalf;
    bool squashed;
    bool hurt;
  };
  const Case cases[] = {{-1, true, false}, {0, true, true}, {1, false, true}};
  for (const Case& c : cases) {
    SetUp();
    floor(5, 15, 10);
    cMumpel* mumpel = addMumpel(400, 360);  // standing on row 10
    // The hero's left edge in the walker's right half, also after its 2-pixel step.
    placeHero(430, static_cast<float>(360 + 20 + c.feetBelowHalf - HERO_HEIGHT_BIG));
    mumpel->update();
    EXPECT_EQ(mumpel->deathTimer != 0, c.squashed) << "feet " << c.feetBelowHalf;
    EXPECT_EQ(GameState.hero->power == 0, c.hurt) << "feet " << c.feetBelowHalf;
    EXPECT_EQ(GameState.score, c.squashed ? 100 : 0);
    EXPECT_FLOAT_EQ(GameState.hero->vy, c.squashed ? -10.0f : 0.0f);
  }
}

TEST_F(Walker, SideContactNeedsTheHeroInTheLowerHalf) {
  struct Case {
    float heroX;
    float heroY;  // hero height 75
    bool atLeft;
    bool atRight;
  };
  // A 40 x 40 walker at (400, 400): halves 400-420 and 420-440, lower half from y 420.
  const Case cases[] = {
      {362, 360, true, false},   // right edge (x + 38) at 400
      {361, 360, false, false},  // right edge one pixel short
      {382, 360, true, false},   // right edge at 420, the middle
      {383, 360, false, false},  // right edge past the middle, left edge not yet there
      {420, 360, false, true},   // left edge at the middle
      {440, 360, false, true},   // left edge at the right side
      {441, 360, false, false},
      {430, 344, false, false},  // feet at 419: above the lower half
      {430, 345, false, true},   // feet at 420
      {430, 440, false, true},   // head at the walker's bottom
      {430, 441, false, false},
  };
  cMumpel mumpel(400, 400);
  for (const Case& c : cases) {
    placeHero(c.heroX, c.heroY);
    EXPECT_EQ(mumpel.heroAtLeft(), c.atLeft) << c.heroX << "," << c.heroY;
    EXPECT_EQ(mumpel.heroAtRight(), c.atRight) << c.heroX << "," << c.heroY;
  }
}

TEST_F(Walker, LandingOnASpinyHurtsTheHero) {
  floor(5, 15, 10);
  cSpiny* spiny = new cSpiny(400, 360);
  GameState.spinies.add(spiny);
  placeHero(400, static_cast<float>(362 - HERO_HEIGHT_BIG));
  spiny->update();
  EXPECT_EQ(spiny->deathTimer, 0);
  EXPECT_EQ(GameState.hero->power, 0);
  EXPECT_EQ(GameState.score, 0);
}

TEST_F(Walker, WalksOffALedgeAndFallsWithGrowingSpeed) {
  floor(10, 14, 20);  // ground from x 400 to 599 at y 800
  cMumpel* mumpel = addMumpel(440, 760);
  int frames = 0;
  while (true) {
    const int before = mumpel->x;
    mumpel->update();
    ASSERT_EQ(mumpel->x, before - 2) << "walkers do not turn at ledges";
    if (!mumpel->onGround) break;
    ASSERT_EQ(mumpel->y, 760);
    ASSERT_LT(++frames, 100);
  }
  // Both feet probes came free only once the walker stood wholly past the edge.
  EXPECT_LE(mumpel->x + 2 + TEST_MUMPEL_SIZE - 3, 399);
  EXPECT_EQ(mumpel->y, 760) << "the first falling step uses the speed 0";
  // Speeds 0.4, 0.8, ..., each step truncated when added to y.
  const int steps[] = {0, 0, 1, 1, 2, 2, 2, 3, 3};
  int y = 760;
  for (int step : steps) {
    mumpel->update();
    y += step;
    EXPECT_EQ(mumpel->y, y);
  }
  for (int i = 0; i < 30; ++i) mumpel->update();
  const int before = mumpel->y;
  mumpel->update();
  EXPECT_EQ(mumpel->y - before, 8) << "the fall speed stops growing at 8";
}

TEST_F(Walker, TurnsAtAWallAndJittersBetweenTwo) {
  floor(5, 15, 10);
  solid(9, 9);  // a wall left of x 400
  cMumpel* mumpel = addMumpel(400, 360);
  mumpel->update();
  EXPECT_EQ(mumpel->speed, 2);
  EXPECT_EQ(mumpel->x, 402);

  solid(11, 9);  // and one from x 440: both probes touch at x 400
  mumpel->x = 400;
  mumpel->speed = -2;
  const int expectedX[] = {402, 400, 402, 400};
  for (int x : expectedX) {
    mumpel->update();
    EXPECT_EQ(mumpel->x, x);
  }
}

TEST_F(Walker, ASquashedWalkerLiesFlatUntilItIsGone) {
  floor(5, 15, 10);
  cMumpel* mumpel = addMumpel(400, 360);
  placeHero(400, static_cast<float>(370 - HERO_HEIGHT_BIG));
  mumpel->update();
  ASSERT_EQ(mumpel->deathTimer, 1);
  GameState.hero->power = 1;
  GameState.hero->vy = 0;
  const int x = mumpel->x;
  for (int frame = 2; frame < 2000; ++frame) mumpel->update();
  EXPECT_FALSE(mumpel->removed);
  EXPECT_EQ(mumpel->x, x) << "a squashed walker does not move";
  EXPECT_EQ(GameState.hero->power, 1) << "nor does it hurt";
  EXPECT_EQ(GameState.score, 100) << "nor can it be stomped again";
  EXPECT_EQ(mumpel->rect.h, TEST_MUMPEL_SIZE) << "it is still drawn";
  mumpel->update();
  EXPECT_TRUE(mumpel->removed);
  mumpel->rect = {};
  mumpel->update();
  EXPECT_EQ(mumpel->rect.w, 0) << "a removed walker is not drawn";
}

TEST_F(Walker, AKnockedOutWalkerJumpsThenFallsThroughTheFloorAndLeaves) {
  floor(5, 15, 10);
  cMumpel* mumpel = addMumpel(400, 360);
  mumpel->update();
  mumpel->knockOut();
  EXPECT_EQ(mumpel->y, 320);
  EXPECT_EQ(GameState.score, 100);
  int frames = 0;
  while (!mumpel->removed && frames < 200) {
    mumpel->update();
    ++frames;
    if (mumpel->y > 400) {
      EXPECT_FALSE(mumpel->onGround);
    }
  }
  EXPECT_TRUE(mumpel->removed);
  EXPECT_GE(mumpel->y, 480) << "removed once its drawn rectangle starts at the bottom edge";
  EXPECT_LT(mumpel->y, 480 + 16);
  EXPECT_EQ(mumpel->deathTimer, 0);
}

TEST_F(Walker, TurnsAtShellsButNotAtWalkingTurtles) {
  floor(5, 20, 10);
  cTurtle* turtle = new cTurtle(440, 340);
  GameState.turtles.add(turtle);
  cMumpel* mumpel = addMumpel(404, 360);
  mumpel->speed = 2;
  turtle->update();
  mumpel->update();
  mumpel->update();
  EXPECT_EQ(mumpel->speed, 2) << "a walking turtle is no wall";

  turtle->shellTimer = 500;
  turtle->speed = 0;
  turtle->update();
  const int x = mumpel->x;
  mumpel->update();
  // Reversed, and stepped back by twice the new speed after its own step.
  EXPECT_EQ(mumpel->speed, -2);
  EXPECT_EQ(mumpel->x, x + 2 - 4);
}

TEST_F(Walker, FarBelowTheLevelAFallingWalkerNeverComesBackOnScreen) {
  cMumpel* mumpel = addMumpel(400, 4000);
  mumpel->speed = 0;  // stays in the screen's columns
  mumpel->fallSpeed = 8;
  bool seen = false;
  for (int frame = 0; frame < 20000; ++frame) {
    mumpel->update();
    if (mumpel->rect.w != 0) seen = true;
  }
  EXPECT_GT(mumpel->y, 65536 + 480);
  EXPECT_FALSE(seen);
  EXPECT_FALSE(mumpel->removed);
}

}  // namespace

#include <gtest/gtest.h>

#include "enemies/firecircle.h"
#include "hazard_fixture.h"
#include "player/fireball.h"

namespace {

class FireCircle : public HazardTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    for (int k = 0; k < FIRE_CIRCLE_FRAMES; ++k) usePicture(GameState.fireballs[0]->pictures[k], 16, 16);
  }
};

TEST_F(FireCircle, TurnsTwoDegreesAFrameAndWrapsToZeroNotOne) {
  cFireCircle circle(200, 200, 3);
  EXPECT_GE(circle.angle, 0.0f);
  EXPECT_LT(circle.angle, 360.0f);
  EXPECT_EQ(circle.angle, static_cast<int>(circle.angle));  // whole degrees
  circle.angle = 359.0f;
  circle.update();
  EXPECT_EQ(circle.angle, 0.0f);
  for (int i = 0; i < 90; ++i) circle.update();
  EXPECT_EQ(circle.angle, 180.0f);
  for (int i = 0; i < 90; ++i) circle.update();
  EXPECT_EQ(circle.angle, 0.0f);  // a full turn in 180 frames
}

TEST_F(FireCircle, ChainPointsDownThenRightCounterClockwiseOnScreen) {
  cFireCircle circle(200, 200, 4);
  circle.angle = 0.0f;
  circle.update();
  // The rectangle holds the last ball drawn: 3 spacings below the centre.
  EXPECT_EQ(circle.rect.x, 210);
  EXPECT_EQ(circle.rect.y, 210 + 3 * 20);
  circle.angle = 90.0f;
  circle.update();
  EXPECT_EQ(circle.rect.x, 210 + 3 * 20);
  EXPECT_EQ(circle.rect.y, 210);
  circle.angle = 180.0f;
  circle.update();
  EXPECT_EQ(circle.rect.y, 210 - 3 * 20);
}

TEST_F(FireCircle, TurnsOnlyWhileItsCentreIsWithinTheChainsReachOfTheView) {
  struct Case {
    int x;
    int y;
    bool turns;
  };
  // Five balls reach 100 pixels: the region runs from -100 to 740 by -100 to 580, edges included.
  const Case cases[] = {
      {300, 200, true},  {-110, 200, true}, {-111, 200, false}, {730, 200, true},
      {731, 200, false}, {300, 570, true},  {300, 571, false},  {300, -111, false},
  };
  GameState.scrollX = 0;
  for (const Case& c : cases) {
    cFireCircle circle(c.x, c.y, 5);  // centre is 10 pixels in
    circle.angle = 10.0f;
    circle.update();
    EXPECT_EQ(circle.angle, c.turns ? 12.0f : 10.0f) << c.x << "," << c.y;
  }
  // It resumes where it stopped once the view comes near.
  cFireCircle far(2000, 200, 5);
  far.angle = 40.0f;
  far.update();
  EXPECT_EQ(far.angle, 40.0f);
  GameState.scrollX = 1500;
  far.update();
  EXPECT_EQ(far.angle, 42.0f);
}

TEST_F(FireCircle, BallsHurtTheHeroAndAnEmptyChainOnlyTurns) {
  cFireCircle empty(300, 300, 0);
  placeHero(300.0f, 290.0f);
  empty.angle = 0.0f;
  empty.update();
  EXPECT_EQ(empty.angle, 2.0f);
  EXPECT_FALSE(heroWasHit());

  cFireCircle chain(300, 300, 4);
  chain.angle = 90.0f;
  placeHero(360.0f, 280.0f);  // over the outer balls to the right
  chain.update();
  EXPECT_TRUE(heroWasHit());
}

TEST_F(FireCircle, AnimationCyclesThroughThreePictures) {
  cFireCircle circle(300, 300, 1);
  EXPECT_EQ(circle.animPhase, 1.0f);
  int wraps = 0;
  float last = circle.animPhase;
  for (int i = 0; i < 60; ++i) {
    circle.update();
    ASSERT_LT(circle.animPhase, 3.0f);
    if (circle.animPhase < last) ++wraps;
    last = circle.animPhase;
  }
  EXPECT_EQ(wraps, 2);  // about 30 frames per cycle, starting from picture 1
}

}  // namespace

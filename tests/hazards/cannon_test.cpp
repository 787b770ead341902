#include <gtest/gtest.h>

#include "enemies/cannon.h"
#include "hazard_fixture.h"

namespace {

class Cannon : public HazardTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    usePicture(GameState.cannonPictures[0], 40, 40);
    usePicture(GameState.cannonPictures[1], 32, 22);
    usePicture(GameState.cannonPictures[2], 32, 22);
  }
};

TEST_F(Cannon, FiresInItsFirstFrameOnScreenTowardTheHero) {
  struct Case {
    float heroX;
    int speed;
    int bulletX;  // after the first frame's move
  };
  const Case cases[] = {
      {600.0f, 3, 400 + 30 + 3},
      {400.0f, 3, 400 + 30 + 3},  // exactly at the cannon: right
      {399.0f, -3, 400 - 30 - 3},
  };
  for (const Case& c : cases) {
    cCannon cannon(400, 200);
    placeHero(c.heroX, 1000.0f);
    cannon.update();
    EXPECT_EQ(cannon.bulletSpeed, c.speed) << c.heroX;
    EXPECT_EQ(cannon.bulletX, c.bulletX) << c.heroX;
    EXPECT_EQ(cannon.bulletY, 209);
    EXPECT_GE(cannon.fireTimer, 0);
    EXPECT_LT(cannon.fireTimer, CANNON_RELOAD);
  }
}

TEST_F(Cannon, NeverFiresOffScreen) {
  cCannon cannon(2000, 200);
  for (int i = 0; i < 500; ++i) cannon.update();
  EXPECT_EQ(cannon.bulletSpeed, 0);
  EXPECT_EQ(cannon.bulletX, BULLET_PARKED);
  EXPECT_FALSE(cannon.onScreen);
  GameState.scrollX = 1800;
  cannon.update();
  EXPECT_TRUE(cannon.onScreen);
  EXPECT_NE(cannon.bulletSpeed, 0);
}

TEST_F(Cannon, OneBulletAtATimeUntilItHasLeftTheScreen) {
  cCannon cannon(100, 200);
  placeHero(600.0f, 1000.0f);
  cannon.update();
  int previousX = cannon.bulletX;
  int shots = 1;
  for (int frame = 0; frame < 400; ++frame) {
    cannon.fireTimer = CANNON_RELOAD;  // ready at every frame: only the bullet holds the cannon back
    cannon.update();
    if (cannon.bulletX != previousX + 3) {
      ++shots;
      // The bullet's box starts at the bullet's left edge; it must be past the screen's right edge.
      EXPECT_GE(previousX, 640) << frame;
      break;
    }
    previousX = cannon.bulletX;
  }
  EXPECT_EQ(shots, 2);
}

TEST_F(Cannon, AStompedBulletScoresDropsHarmlesslyAndDelaysTheNextShot) {
  cCannon cannon(400, 200);
  placeHero(600.0f, 1000.0f);
  cannon.update();  // bullet at 433, 209, flying right
  const int scoreBefore = GameState.score;
  // Feet 5 pixels into the bullet's top, where it will be after this frame's move.
  placeHero(430.0f, 209.0f + 5.0f - HERO_HEIGHT_BIG);
  cannon.update();
  EXPECT_EQ(cannon.bulletFalling, 1);
  EXPECT_EQ(cannon.bulletSpeed, 1);
  EXPECT_EQ(hero().vy, -10.0f);
  EXPECT_EQ(GameState.score, scoreBefore + BULLET_POINTS);
  EXPECT_FALSE(heroWasHit());
  // Falling: 4 down and 1 sideways per frame, and harmless even on the hero.
  const int x = cannon.bulletX;
  const int y = cannon.bulletY;
  placeHero(static_cast<float>(x), static_cast<float>(y));
  cannon.update();
  EXPECT_EQ(cannon.bulletX, x + 1);
  EXPECT_EQ(cannon.bulletY, y + 4);
  EXPECT_FALSE(heroWasHit());
  placeHero(9000.0f, 100.0f);
  while (cannon.bulletFalling != 0) {
    cannon.update();
    ASSERT_LT(cannon.bulletY, 1000);
  }
  EXPECT_GE(cannon.bulletY, 480);
  EXPECT_EQ(cannon.fireTimer, CANNON_AFTER_STOMP);
  // Pushed a screen away; the cannon may fire again 150 frames later.
  for (int i = 0; i < 149; ++i) cannon.update();
  EXPECT_EQ(cannon.bulletSpeed, 1);
  cannon.update();
  EXPECT_EQ(cannon.bulletSpeed, 3);  // a new shot, toward the hero far to the right
}

TEST_F(Cannon, TouchingAFlyingBulletOtherwiseHurts) {
  cCannon cannon(400, 200);
  placeHero(600.0f, 1000.0f);
  cannon.update();
  placeHero(440.0f, 190.0f);  // head-on, feet far below the bullet's top
  cannon.update();
  EXPECT_EQ(cannon.bulletFalling, 0);
  EXPECT_TRUE(heroWasHit());
}

}  // namespace

/*
 * Checks a platform that moves 3 pixels a frame, 100 frames down and 100 up, and the hero it
 * carries. The tests call update directly; the hero's place, his jump counter and the scroll
 * position decide whether he is taken along.
 */
#include <gtest/gtest.h>

#include "enemies/brett.h"
#include "hazard_fixture.h"

namespace {

class Brett : public HazardTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    usePicture(GameState.brettPicture, 120, 20);
  }
};

TEST_F(Brett, GoesDownThreeHundredPixelsAndBackInTwoHundredFrames) {
  cBrett platform(100, 200);
  struct Step {
    int frames;  // total frames run
    int y;
  };
  const Step steps[] = {{1, 203}, {50, 350}, {100, 500}, {101, 497}, {150, 350}, {200, 200}, {201, 203}, {400, 200}};
  int run = 0;
  int lowest = 200;
  int highest = 200;
  // The frame counts are totals, so run carries over from step to step. At frame 101 the platform
  // has turned: 500 - 3 = 497.
  for (const Step& step : steps) {
    while (run < step.frames) {
      platform.update();
      ++run;
      lowest = std::max(lowest, platform.y);
      highest = std::min(highest, platform.y);
    }
    EXPECT_EQ(platform.y, step.y) << "after " << step.frames << " frames";
  }
  EXPECT_EQ(lowest, 500);
  EXPECT_EQ(highest, 200);
}

TEST_F(Brett, CarriesAHeroWhoseFeetAreOnIt) {
  cBrett platform(100, 200);
  // Going down: the hero is put 10 pixels below the top.
  placeHero(110.0f, 203.0f - HERO_HEIGHT_BIG);
  platform.update();
  EXPECT_TRUE(hero().onPlatform);
  EXPECT_EQ(hero().vy, -1.0f);
  EXPECT_EQ(hero().y, static_cast<float>(203 - HERO_HEIGHT_BIG + 10));
  // Going up: exactly on the top.
  platform.travel = 100;
  platform.update();
  hero().onPlatform = false;
  // He is placed 3 pixels above the present top, where the rising platform will be after the next
  // update.
  placeHero(110.0f, static_cast<float>(platform.y - 3 - HERO_HEIGHT_BIG));
  platform.update();
  EXPECT_TRUE(hero().onPlatform);
  EXPECT_EQ(hero().y, static_cast<float>(platform.y - HERO_HEIGHT_BIG));
}

TEST_F(Brett, LetsGoOfAJumpingHeroAndOfAHeroBesideIt) {
  cBrett platform(100, 200);
  hero().jumpCounter = 10;
  placeHero(110.0f, 200.0f - HERO_HEIGHT_BIG);
  platform.update();
  EXPECT_FALSE(hero().onPlatform);
  EXPECT_EQ(hero().y, 200.0f - HERO_HEIGHT_BIG);

  hero().jumpCounter = JUMP_READY;
  placeHero(400.0f, 200.0f - HERO_HEIGHT_BIG);
  platform.update();
  EXPECT_FALSE(hero().onPlatform);
}

TEST_F(Brett, OffScreenItCarriesNobody) {
  cBrett platform(100, 200);
  GameState.scrollX = 2000;
  // Less the scroll of 2000, his hit box is at x 110, which would lie over the platform's level
  // position of 100. Mixing up screen and level positions would show here.
  placeHero(2110.0f, 203.0f - HERO_HEIGHT_BIG);
  platform.update();
  EXPECT_FALSE(hero().onPlatform);
}

}  // namespace

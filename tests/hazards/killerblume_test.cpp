#include <gtest/gtest.h>

#include "enemies/killerblume.h"
#include "hazard_fixture.h"

namespace {

class KillerBlume : public HazardTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    for (SDL_Surface*& picture : GameState.killerBlumePictures) usePicture(picture, 40, 40);
  }
};

constexpr int START_Y = 300;

TEST_F(KillerBlume, RisesStandsSinksHidesThenWaitsForTheHeroToStepAway) {
  cKillerBlume plant(200, START_Y);
  placeHero(242.0f, 300.0f);  // inside the watch zone, just clear of the plant itself
  int lowest = START_Y;
  int highest = START_Y;
  int frame = 0;
  // Out of the pipe until the sinking ends.
  while (plant.cycle > 0) {
    plant.update();
    ++frame;
    highest = std::min(highest, plant.y);
    lowest = std::max(lowest, plant.y);
    ASSERT_LT(frame, 400);
  }
  EXPECT_EQ(frame, 242);        // cycle 1 to 243
  EXPECT_EQ(highest, START_Y - 44);
  EXPECT_EQ(plant.y, START_Y);  // back at its start height
  EXPECT_EQ(plant.cycle, -KILLER_BLUME_HIDE);
  // Hidden for 150 frames, out of every hit's reach, then held at 0 while the hero stays in the zone.
  for (int i = 0; i < KILLER_BLUME_HIDE; ++i) {
    plant.update();
    ASSERT_EQ(plant.rect.x, KILLER_BLUME_PARKED_X);
  }
  EXPECT_EQ(plant.cycle, 0);
  for (int i = 0; i < 300; ++i) plant.update();
  EXPECT_EQ(plant.cycle, 0);
  EXPECT_EQ(plant.y, START_Y);
  EXPECT_FALSE(heroWasHit());
  // The hero steps out of the zone: the plant comes out in the frame after.
  placeHero(400.0f, 100.0f);
  plant.update();
  EXPECT_EQ(plant.cycle, 1);
  EXPECT_EQ(plant.y, START_Y);
  plant.update();
  EXPECT_EQ(plant.y, START_Y - 1);
}

TEST_F(KillerBlume, WatchZoneReachesFortyLeftEightyRightEightyUpAndOneSixtyDown) {
  struct Case {
    float heroX;
    float heroY;
    bool staysHidden;
  };
  // Zone: x 160 to 280, y 220 to 460 for a plant at (200, 300); the hero is 38 x 75.
  const Case cases[] = {
      {123.0f, 300.0f, true},  {122.0f, 300.0f, false}, {279.0f, 300.0f, true}, {280.0f, 300.0f, false},
      {200.0f, 146.0f, true},  {200.0f, 145.0f, false}, {200.0f, 459.0f, true}, {200.0f, 460.0f, false},
  };
  for (const Case& c : cases) {
    cKillerBlume plant(200, START_Y);
    plant.cycle = 0;
    placeHero(c.heroX, c.heroY);
    plant.update();
    EXPECT_EQ(plant.cycle, c.staysHidden ? 0 : 1) << c.heroX << "," << c.heroY;
    EXPECT_EQ(plant.rect.x, KILLER_BLUME_PARKED_X);
  }
}

TEST_F(KillerBlume, OffScreenItStopsAndResumesWhereItWas) {
  cKillerBlume plant(200, START_Y);
  for (int i = 0; i < 10; ++i) plant.update();
  const int y = plant.y;
  const int cycle = plant.cycle;
  GameState.scrollX = 2000;
  for (int i = 0; i < 50; ++i) plant.update();
  EXPECT_EQ(plant.y, y);
  EXPECT_EQ(plant.cycle, cycle);
  GameState.scrollX = 0;
  plant.update();
  EXPECT_EQ(plant.y, y - 1);
}

TEST_F(KillerBlume, HurtsOnContactWhileOut) {
  cKillerBlume plant(200, START_Y);
  for (int i = 0; i < 60; ++i) plant.update();  // standing, top at 256
  placeHero(190.0f, 230.0f);
  plant.update();
  EXPECT_TRUE(heroWasHit());
}

// The frame in which the plant is back in its pipe: the hero is still tested against the box just
// drawn, but fireballs and the star, later in the frame, find it parked.
TEST_F(KillerBlume, ParkedInTheSameUpdateThatEndsItsSinking) {
  const struct {
    float heroX;  // the last drawn box spans x 200..240 at y START_Y - 1
    bool hit;
  } cases[] = {{190.0f, true}, {400.0f, false}};
  for (const auto& c : cases) {
    GameState.killerBlumes.add(new cKillerBlume(200, START_Y));
    cKillerBlume& plant = *GameState.killerBlumes.items[0];
    hero().power = 1;
    hero().height = HERO_HEIGHT_BIG;
    hero().blinkTimer = 0;
    placeHero(9000.0f, 100.0f);
    while (plant.cycle != KILLER_BLUME_DOWN - 1) plant.update();
    const SDL_Rect drawn = {static_cast<Sint16>(plant.x), static_cast<Sint16>(plant.y), 40, 40};
    placeHero(c.heroX, static_cast<float>(START_Y) - 20.0f);
    plant.update();
    EXPECT_LT(plant.cycle, 0);
    EXPECT_EQ(heroWasHit(), c.hit) << c.heroX;
    EXPECT_EQ(plant.rect.x, KILLER_BLUME_PARKED_X) << c.heroX;
    EXPECT_FALSE(killPlantsTouching(drawn)) << c.heroX;
    EXPECT_FALSE(plant.killed);
    GameState.killerBlumes.clear();
  }
}

TEST_F(KillerBlume, AKilledPlantNeitherMovesNorHurts) {
  cKillerBlume dead(200, START_Y);
  for (int i = 0; i < 60; ++i) dead.update();
  dead.killed = true;
  const int y = dead.y;
  placeHero(190.0f, 230.0f);
  for (int i = 0; i < 300; ++i) dead.update();
  EXPECT_FALSE(heroWasHit());
  EXPECT_EQ(dead.y, y);
}

TEST_F(KillerBlume, AFireballOrStarKillsEachTouchedPlantOnceForTwoHundredFiftyPoints) {
  GameState.killerBlumes.add(new cKillerBlume(200, START_Y));
  GameState.killerBlumes.add(new cKillerBlume(600, START_Y));
  cKillerBlume& touched = *GameState.killerBlumes.items[0];
  cKillerBlume& apart = *GameState.killerBlumes.items[1];
  touched.rect = {200, 280, 40, 40};
  apart.rect = {600, 280, 40, 40};
  const SDL_Rect fireball = {230, 300, 20, 20};
  const int score = GameState.score;

  EXPECT_TRUE(killPlantsTouching(fireball));
  EXPECT_TRUE(touched.killed);
  EXPECT_FALSE(apart.killed);
  EXPECT_EQ(GameState.score, score + KILLER_BLUME_POINTS);
  // A dead plant is not hit again, so a second fireball flies on.
  EXPECT_FALSE(killPlantsTouching(fireball));
  EXPECT_EQ(GameState.score, score + KILLER_BLUME_POINTS);
  GameState.killerBlumes.clear();
}

}  // namespace

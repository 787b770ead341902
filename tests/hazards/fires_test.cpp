/*
 * Checks the list of fires, the flame made of single pixels, and what a fire does to the hero. The
 * first tests use the shared GameState.fires directly; the contact tests add a quiet level and a
 * picture of known size, then compare a fire's effect with that of hitHero. The list outlives each
 * test, so it is cleared before fires are added.
 */
#include <gtest/gtest.h>

#include "harness.h"
#include "hazard_fixture.h"
#include "player/fires.h"
#include "shell/gamestate.h"

namespace {

TEST(Fires, AddStoresTheCellCornerFifteenPixelsLowerAndIgnoresFiresBeyondThreeHundred) {
  cFires& fires = *GameState.fires;
  fires.clear();
  fires.add(400, 800);
  EXPECT_EQ(fires.fireX[0], 400);
  EXPECT_EQ(fires.fireY[0], 815);
  // With 300 slots, i from 1 to 299 lands in slot i and the last 20 calls are dropped, so slot 299
  // still holds 299.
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
  // Rising pixels lower the sum and restarted ones raise it, so the test asks for a difference,
  // not for a direction.
  EXPECT_NE(before, after);
  // Restarted pixels go back to rows 60 to 64; none ever leaves the surface's reach from below.
  for (const tFlamePixel& pixel : fires.flamePixels) ASSERT_LE(pixel.y, 64);
}

}  // namespace

namespace {

class FireContact : public HazardTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    GameState.fullscreen = false;
    savedBlood = GameState.blood;
    GameState.blood = false;  // a short death: the wipe alone
    // With this picture, a fire added at 400, 200 has a hit box from 400, 215 to 440, 280.
    usePicture(GameState.fires->picture, 40, 65);
    GameState.fires->clear();
  }
  void TearDown() override {
    GameState.fires->clear();
    GameState.blood = savedBlood;
    HazardTest::TearDown();
  }
  bool savedBlood = true;
};

struct HeroState {
  int power;
  int blinkTimer;
  int starTimer;
  float y;
  bool dead;
};

HeroState heroState() {
  const cPlayer& h = *GameState.hero;
  return {h.power, h.blinkTimer, h.starTimer, h.y, h.dead};
}

void setHero(int power, int blink, int star) {
  cPlayer& h = *GameState.hero;
  h.power = power;
  // placeHero takes the height of the hit box from h.height, so the height must follow the power,
  // and setHero must run before placeHero.
  h.height = power ? HERO_HEIGHT_BIG : HERO_HEIGHT_SMALL;
  h.blinkTimer = blink;
  h.starTimer = star;
  h.dead = false;
}

TEST_F(FireContact, HurtsExactlyLikeAnEnemy) {
  struct Case {
    const char* name;
    int power;
    int blink;
    int star;
    int powerAfter;
    bool dies;
  };
  // Power 0 is small, 1 big and 2 fire. Blinking saves the small hero from dying but does not keep
  // the fire hero from shrinking.
  const Case cases[] = {
      {"big shrinks", 1, 0, 0, 0, false},        {"fire shrinks while blinking", 2, 100, 0, 0, false},
      {"small blinking is spared", 0, 50, 0, 0, false}, {"small dies", 0, 0, 0, 0, true},
      {"a star protects", 1, 0, 300, 1, false},
  };
  GameState.fires->add(400, 200);  // drawn at 400, 215
  for (const Case& c : cases) {
    setHero(c.power, c.blink, c.star);
    placeHero(410.0f, 220.0f);
    hitHero();
    const HeroState byEnemy = heroState();

    // The first hit may have changed the hero, so his state and position are set again to give the
    // fire the same start.
    setHero(c.power, c.blink, c.star);
    placeHero(410.0f, 220.0f);
    GameState.fires->update();
    const HeroState byFire = heroState();

    EXPECT_EQ(byFire.power, c.powerAfter) << c.name;
    EXPECT_EQ(byFire.dead, c.dies) << c.name;
    EXPECT_EQ(byFire.power, byEnemy.power) << c.name;
    EXPECT_EQ(byFire.blinkTimer, byEnemy.blinkTimer) << c.name;
    EXPECT_EQ(byFire.y, byEnemy.y) << c.name;
    EXPECT_EQ(byFire.dead, byEnemy.dead) << c.name;
  }
}

TEST_F(FireContact, OnlyFiresOnScreenAreDrawnAndTested) {
  GameState.fires->add(400, 200);
  GameState.scrollX = 2000;
  placeHero(410.0f, 220.0f);  // on the fire's level spot, but the fire is off screen
  // placeHero left the box at 410 - 2000 = -1590. With the box back on the screen, the hero cannot
  // be spared merely for being outside it.
  hero().rect = {10, 10, HERO_WIDTH, HERO_HEIGHT_BIG};
  GameState.fires->update();
  EXPECT_FALSE(heroWasHit());
  GameState.scrollX = 0;
  placeHero(480.0f, 220.0f);  // just right of the 40-pixel picture: the drawn size is the hit box
  GameState.fires->update();
  EXPECT_FALSE(heroWasHit());
  // One pixel of overlap is enough: the picture's last column is 400 + 39 = 439.
  placeHero(439.0f, 220.0f);
  GameState.fires->update();
  EXPECT_TRUE(heroWasHit());
}

}  // namespace

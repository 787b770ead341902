/*
 * Checks what the hero's form means for him: size and blink time after a power change, the price
 * of a hit, the two death sequences, the star, the picture drawn and the typed words. Rules with
 * many inputs run through tables of cases, whose text or inputs are printed when one fails. The
 * timed tests load a flat level, let the hero settle and then step the frame loop. Drawing is
 * judged by reading raw pixels back from GameState.screen, and virtual time lets the death tests
 * demand an exact number of ticks.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "harness.h"
#include "items/particles.h"
#include "level/level.h"
#include "player/blood.h"
#include "player/herofixture.h"
#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

namespace {

using Forms = HeroTest;

// Only the low 24 bits are compared, so whatever the top byte holds does not matter. The offset
// takes four bytes a pixel and steps rows by pitch, because a surface's rows may be padded.
bool isRaw(int x, int y, Uint32 raw) {
  SDL_Surface* s = GameState.screen;
  SDL_LockSurface(s);
  Uint32 pixel = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
  SDL_UnlockSurface(s);
  return (pixel & 0xFFFFFF) == raw;
}

// Counts over the full screen width in rows y0 up to but not including y1. The two must differ, as
// their distance is part of the divisor.
double shareOfRaw(int y0, int y1, Uint32 raw) {
  int hits = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < SCREEN_W; ++x) hits += isRaw(x, y, raw) ? 1 : 0;
  return static_cast<double>(hits) / ((y1 - y0) * SCREEN_W);
}

TEST_F(Forms, SetPowerLiftsBlinksAndResizesByTheRules) {
  struct Case {
    const char* what;
    int power, blink, star, newPower;
    int wantPower, wantLift, wantBlink, wantHeight;
  };
  // The lift is 40 whether he grows or shrinks. Blinking starts only where the power drops, as
  // from 2 to 1; a change to the same or a higher power clears it, so 150 becomes 0 on a second
  // mushroom. A running star leaves power, position and blink time as they were.
  const Case cases[] = {
      {"mushroom on small", 0, 0, 0, 1, 1, 40, 0, HERO_HEIGHT_BIG},
      {"hurt when big", 1, 0, 0, 0, 0, 40, BLINK_AFTER_SHRINK, HERO_HEIGHT_SMALL},
      {"hurt while blinking", 2, 120, 0, 0, 0, 40, BLINK_AFTER_SHRINK, HERO_HEIGHT_SMALL},
      {"mushroom on big ends the blinking", 1, 150, 0, 1, 1, 40, 0, HERO_HEIGHT_BIG},
      {"mushroom on fire loses the fire", 2, 0, 0, 1, 1, 40, BLINK_AFTER_SHRINK, HERO_HEIGHT_BIG},
      {"flower", 1, 0, 0, 2, 2, 40, 0, HERO_HEIGHT_BIG},
      {"star ignores everything", 1, 0, 300, 0, 1, 0, 0, HERO_HEIGHT_BIG},
  };
  for (const Case& c : cases) {
    // A local copy per case keeps one case's changes out of the next and leaves the fixture's hero
    // alone.
    cPlayer h = *pristine;
    h.power = c.power;
    h.height = c.power ? HERO_HEIGHT_BIG : HERO_HEIGHT_SMALL;
    h.blinkTimer = c.blink;
    h.starTimer = c.star;
    h.y = 3000;
    h.setPower(c.newPower);
    EXPECT_EQ(h.power, c.wantPower) << c.what;
    // y grows downwards, so being lifted by 40 turns 3000 into 2960.
    EXPECT_FLOAT_EQ(3000 - h.y, c.wantLift) << c.what;
    EXPECT_EQ(h.blinkTimer, c.wantBlink) << c.what;
    EXPECT_EQ(h.height, c.wantHeight) << c.what;
    EXPECT_EQ(h.width, HERO_WIDTH) << c.what;
  }
}

TEST_F(Forms, GrowingThrowsFiveSparkleBurstsAtTheHerosTile) {
  cParticles& sparkles = *GameState.particles;
  sparkles.next = 0;
  hero().x = 1010;
  hero().y = 3158;
  hero().setPower(1);  // y becomes 3118: tile column 25, row 77
  // Five bursts of ten sparkles advance next from 0 to 50, so the indices below tell which burst a
  // sparkle belongs to.
  EXPECT_EQ(sparkles.next, 50);
  for (int i = 0; i < 50; ++i) {
    const tSparkle& s = sparkles.sparkles[i];
    // The first two bursts, indices 0 to 19, lie in row 77 (y 3080 to 3120) and the other three in
    // the row below. Only the first burst starts with a speed.
    const int row = i < 20 ? 77 : 78;
    EXPECT_GE(s.x, 1000.0f) << i;
    EXPECT_LT(s.x, 1040.0f) << i;
    EXPECT_GE(s.y, row * 40.0f) << i;
    EXPECT_LT(s.y, row * 40.0f + 40) << i;
    EXPECT_FLOAT_EQ(s.vx, i < 10 ? 5.0f : 0.0f) << i;
    EXPECT_FLOAT_EQ(s.vy, i < 10 ? 3.0f : 0.0f) << i;
  }
}

TEST_F(Forms, HitHeroShrinksBigHeroesAndKillsOnlyUnprotectedSmallOnes) {
  loadLevel("flat", flatLevel(1000, 3158));
  struct Case {
    const char* what;
    int power, blink, star;
    bool immortal;
    int wantPower;
    bool wantDead;
    int wantBlink;
  };
  // Blinking saves only the small hero: at power 1 with 90 left he still shrinks, and the timer
  // starts afresh. Fire does not stop at big on the way down. Under the star nothing changes, not
  // even the blink time of 200.
  const Case cases[] = {
      {"small dies", 0, 0, 0, false, 0, true, BLINK_AFTER_ABSORBED_HIT},
      {"small while blinking survives", 0, 90, 0, false, 0, false, 90},
      {"big shrinks even while blinking", 1, 90, 0, false, 0, false, BLINK_AFTER_SHRINK},
      {"fire drops straight to small", 2, 0, 0, false, 0, false, BLINK_AFTER_SHRINK},
      {"star protects the big form", 1, 200, 200, false, 1, false, 200},
      {"the demo hero only blinks", 0, 0, 0, true, 0, false, BLINK_AFTER_ABSORBED_HIT},
  };
  for (const Case& c : cases) {
    // The full copy also clears dead, which the first case sets.
    hero() = *pristine;
    hero().x = 1000;
    hero().y = 3158;
    hero().power = c.power;
    hero().blinkTimer = c.blink;
    hero().starTimer = c.star;
    hero().immortal = c.immortal;
    hitHero();
    EXPECT_EQ(hero().power, c.wantPower) << c.what;
    EXPECT_EQ(hero().dead, c.wantDead) << c.what;
    EXPECT_EQ(hero().blinkTimer, c.wantBlink) << c.what;
  }
}

TEST_F(Forms, DeathWithoutBloodIsSixtyWipeFramesOfDottedRed) {
  loadLevel("flat", flatLevel(1000, 3158));
  settle();
  // Frame waits are measured from lastWaitEnd. Setting it to now makes the first wipe frame last a
  // whole slot, which the exact tick count below relies on.
  GameState.lastWaitEnd = clockTicks();
  const Uint32 start = clockTicks();
  hero().die();
  EXPECT_TRUE(hero().dead);
  EXPECT_EQ(clockTicks() - start, 60u * frameSlot(70));
  // Both curtains reached the middle: every band of the screen is densely dotted.
  for (int band = 0; band < SCREEN_H; band += 40) EXPECT_GT(shareOfRaw(band, band + 40, DEATH_WIPE_COLOR), 0.3) << band;
  EXPECT_LT(shareOfRaw(0, SCREEN_H, DEATH_WIPE_COLOR), 0.9);  // dotted, not filled
}

TEST_F(Forms, DeathWithBloodSpraysTwoHundredFramesThenWipesInThirty) {
  loadLevel("flat", flatLevel(1000, 3158));
  settle();
  GameState.blood = true;
  GameState.lastWaitEnd = clockTicks();
  const Uint32 start = clockTicks();
  hero().die();
  EXPECT_TRUE(hero().dead);
  // The wipe takes 30 frames here instead of 60, after 200 frames of spraying; 70 is the game
  // speed that SetUp sets.
  EXPECT_EQ(clockTicks() - start, (200u + 30u) * frameSlot(70));
  // The drops painted during the blood frames still show between the wipe's dots.
  EXPECT_GT(shareOfRaw(0, SCREEN_H, BLOOD_COLOR), 0.0);
}

TEST_F(Forms, StarBlinksSparklesShowsItsBarAndGivesTheMusicBack) {
  loadLevel("flat", flatLevel(1000, 3158));
  settle();
  GameState.particles->next = 0;
  hero().starTimer = 12;
  frames(1);  // 12 is a multiple of 6: one burst above the hero
  // The frame acts on 12 and then counts down, and the blink time follows the star's new value.
  EXPECT_EQ(hero().starTimer, 11);
  EXPECT_EQ(hero().blinkTimer, 11);
  EXPECT_EQ(GameState.particles->next, 10);
  EXPECT_NEAR(GameState.particles->sparkles[0].vy, -10.0f, 1.0f);  // one random step already taken
  EXPECT_FALSE(hero().musicRestored);
  // The bar is starTimer / 2 pixels long from x 100, rows 100 to 109.
  EXPECT_TRUE(isRaw(100, 100, STAR_BAR_COLOR));
  // The bar is drawn from the timer after the countdown: 11 / 2 is 5 pixels, x 100 to 104, so 105
  // must be free.
  EXPECT_TRUE(isRaw(104, 109, STAR_BAR_COLOR));
  EXPECT_FALSE(isRaw(105, 104, STAR_BAR_COLOR));
  EXPECT_FALSE(isRaw(100, 110, STAR_BAR_COLOR));
  // These frames start with the timer at 11, 10, 9, 8 and 7, none a multiple of 6, so no burst is
  // added.
  frames(5);
  EXPECT_EQ(GameState.particles->next, 10);
  frames(6);  // the next burst comes at 6
  EXPECT_EQ(GameState.particles->next, 20);
  EXPECT_EQ(hero().starTimer, 0);
  EXPECT_FALSE(hero().musicRestored);
  // The music comes back one frame after the timer has reached 0, not in the frame that brings it
  // there.
  frames(1);
  EXPECT_TRUE(hero().musicRestored);
}

// Swaps the hero's pictures for plain ones, each filled with its own number, so that one pixel on
// the screen tells which picture was drawn.
TEST_F(Forms, DrawPicksTheFormsPictureByFacingFrameAndAir) {
  SDL_Surface* saved[2][HERO_PICTURES];
  std::memcpy(saved[0], hero().picRight, sizeof saved[0]);
  std::memcpy(saved[1], hero().picLeft, sizeof saved[1]);
  SDL_Surface* pictures[2][HERO_PICTURES];
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < HERO_PICTURES; ++i) {
      pictures[side][i] = SDL_CreateRGBSurface(SDL_SWSURFACE, 38, 42, 32, 0xFF0000, 0xFF00, 0xFF, 0);
      // The number is the index plus 1, plus 100 for the left side; starting at 1 keeps 0 free to
      // mean an untouched screen.
      SDL_FillRect(pictures[side][i], nullptr, static_cast<Uint32>(side * 100 + i + 1));
      (side ? hero().picLeft : hero().picRight)[i] = pictures[side][i];
    }
  struct Case {
    int power, frame, blink;
    bool right, ground;
    int wantRaw;  // 0: nothing drawn
  };
  // The index is power * 4 + frame, and in the air frame 2 replaces the current one. Power 2,
  // frame 3, facing left gives 11, so 100 + 11 + 1 = 112; power 1 in the air facing left gives 6,
  // so 107. A blink time of 4 hides him, while 3 shows him.
  const Case cases[] = {
      {0, 1, 0, true, true, 2},     {1, 0, 0, true, true, 5},     {2, 3, 0, false, true, 112},
      {1, 0, 0, false, false, 107}, {2, 1, 0, true, false, 11},   {0, 0, 4, true, true, 0},
      {0, 0, 3, true, true, 1},
  };
  for (const Case& c : cases) {
    SDL_FillRect(GameState.screen, nullptr, 0);
    hero().power = c.power;
    hero().animFrame = c.frame;
    hero().blinkTimer = c.blink;
    hero().facingRight = c.right;
    hero().onGround = c.ground;
    hero().rect = {200, 150, 0, 0};
    hero().draw();
    EXPECT_TRUE(isRaw(210, 160, static_cast<Uint32>(c.wantRaw))) << c.power << c.frame << c.blink;
    if (c.wantRaw) {
      EXPECT_EQ(hero().rect.w, 38);
    }
  }
  // At (620, 460) only 20 by 20 pixels of the 38 by 42 picture fit on the screen, and the blit
  // writes that clipped size back into rect.
  hero().rect = {620, 460, 0, 0};
  hero().blinkTimer = 0;
  hero().draw();
  EXPECT_EQ(hero().rect.w, 20);  // the clipped size is his hit size
  EXPECT_EQ(hero().rect.h, 20);
  // His own pictures must be back before the test ones are freed, or he would be left holding
  // pointers to freed surfaces.
  std::memcpy(hero().picRight, saved[0], sizeof saved[0]);
  std::memcpy(hero().picLeft, saved[1], sizeof saved[1]);
  for (auto& side : pictures)
    for (SDL_Surface* p : side) SDL_FreeSurface(p);
}

TEST_F(Forms, CheatWordsKillShrinkAndTheChordLifts) {
  loadLevel("flat", flatLevel(1000, 3158));
  settle();
  // Each letter gets its own handleKeys call, so the word arrives in order, one key at a time.
  for (char letter : {'g', 'u', 'n'}) {
    holdKey(letter);
    handleKeys();
  }
  EXPECT_TRUE(hero().dead);
  // Brings him back by hand for the next word, as no frame runs here to revive him.
  hero().dead = false;

  hero().power = 2;
  hero().height = HERO_HEIGHT_BIG;
  for (char letter : {'s', 'm'}) {
    holdKey(letter);
    handleKeys();
  }
  EXPECT_EQ(hero().power, 0);
  releaseAllKeys();

  // Both keys have to be down in the same handleKeys call, unlike the letters of a word.
  holdKey(SDLK_8);
  holdKey(SDLK_9);
  handleKeys();
  EXPECT_FLOAT_EQ(hero().vy, CHEAT_LIFT_SPEED);
}

}  // namespace

/*
 * Follows one item slot from its spawn in a box through rising, walking and falling to being taken
 * by the hero. The first 35 updates only lift the item out of the box; after that it moves,
 * collides and can be taken. Tests therefore use riseOutOfBox before they place the hero, and call
 * update once more to let him take the item.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "enemies/playfield.h"
#include "items/item.h"
#include "player/player.h"
#include "shell/gamestate.h"

namespace {

class Item : public PlayField {
 protected:
  cItem& slot() { return *GameState.items[0]; }
  // Spawns an item in the box at (10, 5) on a floor and lets it rise out.
  void riseOutOfBox(int kind) {
    // The floor row includes the box's own cell, so the item ends up standing on it.
    floor(0, 30, 5);
    slot().spawn(10, 5, kind);
    for (int i = 0; i < 35; ++i) slot().update();
  }
};

TEST_F(Item, RisesOutOfItsBoxUntouchable) {
  floor(0, 30, 5);
  slot().spawn(10, 5, ITEM_MUSHROOM);
  // The hero overlaps the item's path from the start, so only the rising phase keeps it from being
  // taken.
  placeHero(400, 150);
  GameState.hero->power = 0;
  for (int i = 0; i < 35; ++i) {
    slot().update();
    EXPECT_TRUE(slot().active);
  }
  // One pixel per update: from 195 down to 160 in 35 updates.
  EXPECT_FLOAT_EQ(slot().y, 160);
  EXPECT_EQ(GameState.hero->power, 0);
  slot().update();
  EXPECT_FALSE(slot().active) << "taken once it is out";
  EXPECT_EQ(GameState.hero->power, 1);
}

TEST_F(Item, FlowersStandStillAndMushroomsWalkEitherWay) {
  bool left = false, right = false;
  // The direction is random, so several seeds are tried until both have been seen; the speed is
  // 1.5 either way.
  for (unsigned seed = 1; seed < 20; ++seed) {
    std::srand(seed);
    slot().spawn(10, 5, ITEM_MUSHROOM);
    EXPECT_FLOAT_EQ(std::abs(slot().vx), 1.5f);
    left |= slot().vx < 0;
    right |= slot().vx > 0;
    slot().spawn(10, 5, ITEM_FLOWER);
    EXPECT_FLOAT_EQ(slot().vx, 0);
  }
  EXPECT_TRUE(left && right);
}

TEST_F(Item, AWalkingItemTurnsAtAWall) {
  riseOutOfBox(ITEM_MUSHROOM);
  // Overrides the random direction so that the item heads for the wall. 100 updates cover up to
  // 150 pixels, enough to get there from x 400.
  slot().vx = 1.5f;
  solid(13, 4);  // wall from x 520
  float furthest = 0;
  for (int i = 0; i < 100; ++i) {
    slot().update();
    furthest = std::max(furthest, slot().x);
  }
  EXPECT_LE(furthest + ITEM_SIZE, 521);
  EXPECT_LT(slot().vx, 0);
}

TEST_F(Item, TheHeroTakesEachKind) {
  struct Case {
    int kind;
    int powerBefore;
    int powerAfter;
    int score;
    int lifes;
    int starTimer;
  };
  // A mushroom always sets power 1, even from 2, while a flower sets 2 straight from 0. Only a
  // flower taken at power 2 pays points.
  const Case cases[] = {
      {ITEM_MUSHROOM, 0, 1, 0, 3, 0}, {ITEM_MUSHROOM, 2, 1, 0, 3, 0}, {ITEM_FLOWER, 0, 2, 0, 3, 0},
      {ITEM_FLOWER, 2, 2, 1000, 3, 0}, {ITEM_STAR, 1, 1, 0, 3, 500},  {ITEM_LIFE, 0, 0, 0, 4, 0},
  };
  for (const Case& c : cases) {
    // Resets score, lives and star timer, which would otherwise carry over from the case before.
    SetUp();
    GameState.hero->power = c.powerBefore;
    riseOutOfBox(c.kind);
    placeHero(slot().x, slot().y);
    slot().update();
    EXPECT_FALSE(slot().active);
    EXPECT_EQ(GameState.hero->power, c.powerAfter) << "kind " << c.kind;
    EXPECT_EQ(GameState.score, c.score) << "kind " << c.kind;
    EXPECT_EQ(GameState.lifes, c.lifes) << "kind " << c.kind;
    EXPECT_EQ(GameState.hero->starTimer, c.starTimer) << "kind " << c.kind;
  }
}

TEST_F(Item, TwoStarsAddUp) {
  for (int i = 0; i < 2; ++i) {
    // Taking the first star frees the slot, so the second can use it again; each adds 500 frames.
    riseOutOfBox(ITEM_STAR);
    placeHero(slot().x, slot().y);
    slot().update();
  }
  EXPECT_EQ(GameState.hero->starTimer, 1000);
}

TEST_F(Item, AnItemFallingOutOfTheLevelKeepsItsSlot) {
  slot().spawn(10, 95, ITEM_FLOWER);  // falls straight down
  bool seen = false;
  for (int i = 0; i < 20000; ++i) {
    slot().update();
    // A rectangle with a width means the item was drawn in that update.
    if (slot().rect.w != 0 && slot().y > LEVEL_HEIGHT) seen = true;
  }
  EXPECT_TRUE(slot().active);
  // SDL_Rect holds y in 16 bits, so a position past 65536 would wrap round to small values and
  // could look visible again. The fall has to go beyond that point for the check below to mean
  // anything.
  EXPECT_GT(slot().y, 65536 + 480);
  EXPECT_FALSE(seen) << "never drawn again, not even far below";
}

}  // namespace

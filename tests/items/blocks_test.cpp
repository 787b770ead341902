/*
 * Drives the hero's head into one block at cell (10, 5) and checks what the hit does to the cell,
 * the score, the items and whatever stands on top. A hit that bumps puts code 8 into the cell and
 * starts an animation that drawBump advances by one frame per call. The cell's final code appears
 * only when that animation ends, so tests call finishBump before they read it. Tests that loop
 * over cases call SetUp again for each one, so that score, coins and items start afresh.
 */
#include <gtest/gtest.h>

#include "enemies/mumpel.h"
#include "enemies/playfield.h"
#include "enemies/turtle.h"
#include "items/debris.h"
#include "items/item.h"
#include "level/level.h"
#include "player/player.h"
#include "shell/gamestate.h"

namespace {

constexpr int COL = 10;
constexpr int ROW = 5;  // the block spans x 400-439, y 200-239

class Blocks : public PlayField {
 protected:
  // Returned by reference, so tests both set up and read the block through it.
  static int& cell() { return GameState.level->bonus[COL * LEVEL_ROWS + ROW]; }
  // The hero's head at the block's bottom, both head points in its cell.
  static void headIntoBlock() { GameState.level->headHit(405, 239, 433, 239); }
  static void finishBump() {
    // A bump lasts 16 frames; a bumpCounter of 16 or more means that none is running.
    for (int i = 0; i < 16; ++i) drawBump();
  }
  static int flyingFragments() {
    int flying = 0;
    // A fragment counts as flying only while its y lies strictly inside the level, so a default
    // tFragment is not counted.
    for (const tFragment& f : GameState.debris->fragments) flying += (f.y > 0 && f.y < LEVEL_HEIGHT) ? 1 : 0;
    return flying;
  }
  static int activeItems() {
    int active = 0;
    for (cItem* item : GameState.items) active += item->active ? 1 : 0;
    return active;
  }
};

TEST_F(Blocks, ABigHeroBreaksBricksAndASmallOneBumpsThem) {
  struct Case {
    int code;
    int power;
    bool breaks;
    int fragmentPicture;
  };
  // Codes 1 and 14 are both bricks; they differ in the picture of their fragments. Any power above
  // 0 breaks them.
  const Case cases[] = {{1, 0, false, 0}, {14, 0, false, 0}, {1, 1, true, 0}, {14, 2, true, 1}};
  for (const Case& c : cases) {
    SetUp();
    // Cleared here so that fragments from an earlier case cannot be counted in this one.
    for (tFragment& f : GameState.debris->fragments) f = tFragment();
    cell() = c.code;
    GameState.hero->power = c.power;
    GameState.hero->jumpCounter = 3;
    headIntoBlock();
    EXPECT_EQ(GameState.hero->jumpCounter, JUMP_READY) << "a block hit ends the jump boost";
    if (c.breaks) {
      EXPECT_EQ(cell(), 0);
      // Both head points lie in the same cell, yet the brick pays 50 once and throws one set of
      // ten fragments.
      EXPECT_EQ(GameState.score, 50);
      EXPECT_EQ(flyingFragments(), 10);
      // ringIndex stands just past the newest fragment, so ten back is the first one of this
      // burst.
      EXPECT_EQ(GameState.debris->fragments[GameState.debris->ringIndex - 10].picture, c.fragmentPicture);
      EXPECT_GE(GameState.bumpCounter, 16) << "a broken brick does not bump";
    } else {
      EXPECT_EQ(cell(), 8) << "solid and invisible while it bumps";
      EXPECT_EQ(GameState.score, 0);
      EXPECT_EQ(flyingFragments(), 0);
      finishBump();
      EXPECT_EQ(cell(), c.code);
    }
  }
}

// A level loaded while a block bumps keeps its own cell; the old code is not written into it.
TEST_F(Blocks, ABumpEndingInAnotherLevelLeavesItsCellAlone) {
  cell() = 2;
  GameState.hero->power = 0;
  headIntoBlock();
  ASSERT_EQ(cell(), 8);
  for (int i = 0; i < 5; ++i) drawBump();
  // Had the bump run its normal course, the box would now become a used one, code 7. Finding
  // something other than 8 in the cell, the end of the bump must leave it alone.
  cell() = 2;  // the fresh level's box in the same cell
  finishBump();
  EXPECT_EQ(cell(), 2);
}

TEST_F(Blocks, TheBumpedBlockRisesAndSinks) {
  cell() = 1;
  GameState.hero->power = 0;
  headIntoBlock();
  int highest = 200;
  for (int i = 0; i < 16; ++i) {
    drawBump();
    // The cell stays 8 for the first 15 frames; the 16th writes the real code back.
    if (i < 15) {
      EXPECT_EQ(cell(), 8);
    }
    highest = std::min(highest, GameState.bumpY);
  }
  // The block starts at y 200, climbs 14 pixels to 186 and ends 4 pixels below its start, at 204.
  EXPECT_EQ(highest, 200 - 14);
  EXPECT_EQ(GameState.bumpY, 200 + 4);
  EXPECT_EQ(cell(), 1);
  // Idle again: the next hit bumps anew.
  headIntoBlock();
  EXPECT_EQ(cell(), 8);
}

TEST_F(Blocks, BoxesGiveTheirContentByTheHerosForm) {
  struct Case {
    int code;
    int power;
    int kind;  // -1: a coin
  };
  // Code 2 depends on the hero: a mushroom for power 0, a flower otherwise. The other codes give
  // the same thing whatever his form.
  const Case cases[] = {{2, 0, ITEM_MUSHROOM}, {2, 1, ITEM_FLOWER}, {2, 2, ITEM_FLOWER}, {3, 0, ITEM_STAR},
                        {4, 1, ITEM_LIFE},     {15, 0, ITEM_LIFE},  {16, 1, -1}};
  for (const Case& c : cases) {
    SetUp();
    cell() = c.code;
    GameState.hero->power = c.power;
    GameState.items[0]->active = true;  // the first free slot is used
    headIntoBlock();
    finishBump();
    EXPECT_EQ(cell(), 7) << "code " << c.code;
    EXPECT_EQ(GameState.score, 0) << "code " << c.code;
    if (c.kind < 0) {
      EXPECT_EQ(GameState.coins, 1);
      // Only the slot occupied beforehand is active: a coin is credited directly and takes no item
      // slot.
      EXPECT_EQ(activeItems(), 1);
      EXPECT_EQ(GameState.bumpCooldown, 0);
    } else {
      EXPECT_EQ(GameState.coins, 0);
      ASSERT_TRUE(GameState.items[1]->active) << "code " << c.code;
      EXPECT_EQ(GameState.items[1]->kind, c.kind) << "code " << c.code;
      EXPECT_EQ(activeItems(), 2) << "both head points in one box give one item";
      EXPECT_FLOAT_EQ(GameState.items[1]->x, 400);
      // The item waits 5 pixels above the block's top at 200. drawBump does not move items, so
      // this is still the spawn height.
      EXPECT_FLOAT_EQ(GameState.items[1]->y, 195);
      EXPECT_EQ(GameState.bumpCooldown, 20);
    }
  }
}

TEST_F(Blocks, ABoxWithAllSlotsBusyIsUsedUpWithoutAnItem) {
  // Code 3 would give a star, so filling the slots with ITEM_LIFE makes an overwritten slot show
  // up.
  for (cItem* item : GameState.items) {
    item->active = true;
    item->kind = ITEM_LIFE;
  }
  cell() = 3;
  headIntoBlock();
  finishBump();
  EXPECT_EQ(cell(), 7);
  for (cItem* item : GameState.items) EXPECT_EQ(item->kind, ITEM_LIFE);
}

TEST_F(Blocks, AUsedBoxOnlyStopsHeadTestsForAWhile) {
  cell() = 7;
  headIntoBlock();
  EXPECT_EQ(GameState.bumpCooldown, 20);
  EXPECT_EQ(cell(), 7);
  EXPECT_GE(GameState.bumpCounter, 16);
}

TEST_F(Blocks, HeadPointsOutsideTheLevelHitNothing) {
  GameState.level->bonus[0] = 2;
  // These points fall in columns -2 and 500 and rows -2 and 125, far outside the 400 by 100 cells.
  GameState.level->headHit(-100, -100, 20000, 5000);
  // Column 0 is valid here, but -45 / 40 gives row -1, which would be index -1 in the block map.
  GameState.level->headHit(5, -45, 30, -45);
  EXPECT_EQ(GameState.level->bonus[0], 2);
  hitBlock(-1, 0);
  // Column 400 is the first one past the end: index 400 * 100 = 40000.
  bumpBlock(400, 0);
  EXPECT_GE(GameState.bumpCounter, 16);
}

TEST_F(Blocks, ABumpKnocksOutWhatStandsOnTheBlockEvenWhenFlattened) {
  cMumpel* flat = new cMumpel(410, 160);
  flat->deathTimer = 5;
  cMumpel* beside = new cMumpel(480, 160);
  // Starts left of the block's edge at 400 but reaches over it, which is enough to be knocked out.
  cTurtle* turtle = new cTurtle(380, 140);
  GameState.mumpels.add(flat);
  GameState.mumpels.add(beside);
  GameState.turtles.add(turtle);
  cell() = 1;
  GameState.hero->power = 0;
  headIntoBlock();
  EXPECT_TRUE(flat->knockedOut);
  EXPECT_TRUE(turtle->knockedOut);
  EXPECT_FALSE(beside->knockedOut);
  EXPECT_EQ(GameState.score, 100 + 200);
}

TEST_F(Blocks, ItemsOnABumpedBlockJumpAndTurn) {
  solid(9, ROW);
  solid(11, ROW);
  cell() = 1;
  cItem* onBlock = GameState.items[0];
  cItem* aside = GameState.items[1];
  for (cItem* item : {onBlock, aside}) {
    item->active = true;
    item->kind = ITEM_MUSHROOM;
    // Marks the rise out of the box as finished, so update treats the item as a walking one.
    item->riseCounter = 35;
    item->vx = 1.5f;
    item->vy = 0;
    item->y = 160;
  }
  onBlock->x = 400;
  aside->x = 440;  // on the next block
  onBlock->update();
  aside->update();
  GameState.hero->power = 0;
  headIntoBlock();
  EXPECT_FLOAT_EQ(onBlock->vy, -3.0f);
  EXPECT_FLOAT_EQ(onBlock->vx, -1.5f);
  EXPECT_FLOAT_EQ(aside->vy, 0.0f);
  const float y = onBlock->y;
  onBlock->update();
  EXPECT_LT(onBlock->y, y) << "it jumps up";
}

}  // namespace

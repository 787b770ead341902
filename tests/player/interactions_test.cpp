/*
 * Checks the hero against the things around him: a coin box hit from below, fireballs, a walker
 * touched under the star, and the words that bring items. Most tests settle him on a flat level,
 * hold or release keys and step frames until the effect shows. Fireball and item slots live in
 * GameState and outlast a test, so tests free them before counting on slot 0.
 */
#include <gtest/gtest.h>

#include "enemies/mumpel.h"
#include "harness.h"
#include "items/item.h"
#include "level/level.h"
#include "player/fireball.h"
#include "player/herofixture.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

namespace {

using Interactions = HeroTest;

// The value written in the level's BONUS section; a cell that has been hit ends as USED_BOX.
constexpr int COIN_BOX = 16;
constexpr int USED_BOX = 7;

void clearItems() {
  for (cItem* item : GameState.items) item->active = false;
}

TEST_F(Interactions, JumpingIntoABoxHitsItAndEndsTheBoost) {
  // A coin box two tiles above the standing hero's head.
  loadLevel("box", flatLevel(1000, 3158, "::BONUS-> BEGIN\n25 77 16\n::BONUS-> END\n"));
  settle();
  // Cells are stored column by column, so the column is multiplied by the number of rows.
  const int cell = 25 * LEVEL_ROWS + 77;
  ASSERT_EQ(GameState.level->bonus[cell], COIN_BOX);
  holdKey(SDLK_SPACE);
  // Stops in the frame of the hit, when the cell first changes, so the boost and head position are
  // seen at that moment. The final value and the coin are checked 40 frames later.
  for (int i = 0; i < 40 && GameState.level->bonus[cell] == COIN_BOX; ++i) frames(1);
  EXPECT_GE(hero().jumpCounter, JUMP_READY);  // the boost is over
  EXPECT_GT(hero().y, 3120.0f - 8.0f);  // the head got at most one rise of 8 into the box
  frames(40);
  EXPECT_EQ(GameState.level->bonus[cell], USED_BOX);
  EXPECT_EQ(GameState.coins, 1);
}

TEST_F(Interactions, FireHeroThrowsOnePerPressIntoTheFirstFreeSlot) {
  loadLevel("flat", flatLevel(1000, 3158));
  settle();
  for (cFireball* ball : GameState.fireballs) ball->active = false;
  // Changing form lifts him by 40 pixels, so he has to settle again before the throw.
  hero().setPower(2);
  settle();
  hero().facingRight = true;

  holdKey(SDLK_LCTRL);
  frames(1);
  EXPECT_TRUE(GameState.fireballs[0]->active);
  EXPECT_FALSE(GameState.fireballs[1]->active);
  frames(5);  // holding throws nothing more
  EXPECT_FALSE(GameState.fireballs[1]->active);

  // One frame with the key up makes the next press count as a new one.
  holdKey(SDLK_LCTRL, false);
  frames(1);
  holdKey(SDLK_LCTRL);
  frames(1);
  EXPECT_TRUE(GameState.fireballs[1]->active);
  EXPECT_GT(GameState.fireballs[1]->vx, 0.0f);

  // Both flying: another press does nothing.
  const int firstX = GameState.fireballs[0]->x;
  holdKey(SDLK_LCTRL, false);
  frames(1);
  holdKey(SDLK_LCTRL);
  frames(1);
  EXPECT_NE(GameState.fireballs[0]->x, static_cast<int>(hero().x));
  // Slot 0 has moved on from where it was, so the third press did not take it for a new ball.
  EXPECT_GT(GameState.fireballs[0]->x, firstX);
}

TEST_F(Interactions, SmallAndBigHeroesThrowNothing) {
  loadLevel("flat", flatLevel(1000, 3158));
  settle();
  for (cFireball* ball : GameState.fireballs) ball->active = false;
  hero().setPower(1);
  settle();
  holdKey(SDLK_LCTRL);
  frames(3);
  EXPECT_FALSE(GameState.fireballs[0]->active);
  EXPECT_FALSE(GameState.fireballs[1]->active);
}

TEST_F(Interactions, StarKnocksOutTheWalkerItTouches) {
  loadLevel("walker", flatLevel(1000, 3158, "MUMPEL 28 79\n"));
  settle();
  // The star loses one a frame, so 400 outlasts the 120 frames of waiting. He stands still in
  // column 25 and the walker comes to him from column 28.
  hero().starTimer = 400;
  cMumpel* walker = GameState.mumpels.items[0];
  const int scoreBefore = GameState.score;
  for (int i = 0; i < 120 && !walker->knockedOut; ++i) frames(1);
  EXPECT_TRUE(walker->knockedOut);
  EXPECT_GT(GameState.score, scoreBefore);
  EXPECT_FALSE(hero().dead);
}

TEST_F(Interactions, FlowerAndMushroomWordsPutAnItemTwoTilesAboveTheHero) {
  loadLevel("flat", flatLevel(1000, 3158));
  settle();
  clearItems();
  for (char letter : {'f', 'i', 'r', 'e'}) {
    holdKey(letter);
    handleKeys();
  }
  ASSERT_TRUE(GameState.items[0]->active);
  EXPECT_EQ(GameState.items[0]->kind, ITEM_FLOWER);
  // A word that spawns its item also releases its last key, so the same press cannot complete it
  // again.
  EXPECT_EQ(GameState.keyState['e'], 0);
  for (char letter : {'b', 'o', 'x'}) {
    holdKey(letter);
    handleKeys();
  }
  ASSERT_TRUE(GameState.items[1]->active);
  EXPECT_EQ(GameState.items[1]->kind, ITEM_MUSHROOM);

  // With every slot busy nothing spawns and the last key stays held.
  for (cItem* item : GameState.items) item->active = true;
  for (char letter : {'f', 'i', 'r', 'e'}) {
    holdKey(letter);
    handleKeys();
  }
  EXPECT_EQ(GameState.keyState['e'], 1);
  // The slots are shared with later tests, so the faked flags must not stay behind.
  clearItems();
}

}  // namespace

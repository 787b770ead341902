/*
 * Feeds level text through the loader and checks which enemies end up in the lists of GameState.
 * One test places a single enemy of each kind and reads back counts and pixel positions; the other
 * overfills two lists and also checks the log that load returns. A cell is 40 pixels wide and
 * high, so cell (3, 4) is expected at x 120, y 160.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/mumpel.h"
#include "enemies/mumpelbig.h"
#include "enemies/spiny.h"
#include "enemies/turtle.h"
#include "enemies/turtlefly.h"
#include "level/levelfixture.h"

namespace {

using EnemyKeywords = LevelTest;

TEST_F(EnemyKeywords, EachKeywordPutsItsKindAtItsCell) {
  // MUMPELBIGS is one letter longer than a known keyword and must add nothing, so the big walker
  // count stays at 1.
  load("MUMPEL 3 4\nTURTLE 5 6\nTURTLEFLY 7 8\nSPINY 9 10\nMUMPELBIG 11 12\nMUMPELBIGS 1 1\n");
  ASSERT_EQ(GameState.mumpels.count, 1);
  ASSERT_EQ(GameState.turtles.count, 1);
  ASSERT_EQ(GameState.turtleFlies.count, 1);
  ASSERT_EQ(GameState.spinies.count, 1);
  ASSERT_EQ(GameState.mumpelBigs.count, 1);
  EXPECT_EQ(GameState.mumpels.items[0]->x, 120);
  EXPECT_EQ(GameState.mumpels.items[0]->y, 160);
  EXPECT_EQ(GameState.turtles.items[0]->x, 200);
  EXPECT_EQ(GameState.turtleFlies.items[0]->y, 320);
  EXPECT_EQ(GameState.spinies.items[0]->x, 360);
  EXPECT_EQ(GameState.mumpelBigs.items[0]->y, 480);
  load("");
  EXPECT_EQ(GameState.mumpels.count, 0);
  EXPECT_EQ(GameState.mumpelBigs.count, 0);
}

TEST_F(EnemyKeywords, AFullListKeepsTheFirstAndSaysSoOnce) {
  std::string text;
  for (int i = 0; i < OBJECT_LIST_CAPACITY + 3; ++i) text += "SPINY " + std::to_string(i) + " 5\n";
  for (int i = 0; i < BIG_WALKER_CAPACITY + 2; ++i) text += "MUMPELBIG " + std::to_string(i) + " 5\n";
  const std::string log = load(text);
  ASSERT_EQ(GameState.spinies.count, OBJECT_LIST_CAPACITY);
  EXPECT_EQ(GameState.spinies.items[OBJECT_LIST_CAPACITY - 1]->x, (OBJECT_LIST_CAPACITY - 1) * 40);
  ASSERT_EQ(GameState.mumpelBigs.count, BIG_WALKER_CAPACITY);
  EXPECT_EQ(GameState.mumpelBigs.items[BIG_WALKER_CAPACITY - 1]->x, (BIG_WALKER_CAPACITY - 1) * 40);
  // The limits are written out as 200 and 5, so these strings must follow the capacity constants.
  // Three SPINY lines are surplus, yet only one message may appear.
  const size_t first = log.find("more than 200 SPINY");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("more than 200 SPINY", first + 1), std::string::npos) << log;
  EXPECT_NE(log.find("more than 5 MUMPELBIG"), std::string::npos) << log;
}

}  // namespace

/*
 * Writes short level texts into a temporary directory, loads them through GameState.level->create
 * and checks the hazard objects that then stand in GameState. The objects outlive loadLevel, so a
 * test reads them after the call returns. A new load drops the hazards of the one before; both
 * tests rely on this and end with a level that holds none, so nothing is left over for later
 * tests.
 */
#include <gtest/gtest.h>

#include "enemies/brett.h"
#include "enemies/cannon.h"
#include "enemies/firecircle.h"
#include "enemies/graxor.h"
#include "enemies/killerblume.h"
#include "harness.h"
#include "level/level.h"
#include "player/fires.h"
#include "shell/gamestate.h"

namespace {

void loadLevel(const char* text) {
  // Must stay alive until create has read the file, which is why writing and loading share one
  // function.
  ScopedTempDir dir;
  dir.write("level", text);
  captureStdout([] { GameState.level->create("level", 0); });
}

TEST(HazardKeywords, CreateEachObjectWhereTheLineSays) {
  loadLevel(
      "FIRECIRCLE 5 10 4\n"
      "KILLERBLUME 3 4\n"
      "CANNON 10 90\n"
      "BRETT 100 200\n"
      "FIRE 7 8\n"
      "GRAXOR 20 50 6\n");
  ASSERT_EQ(GameState.fireCircles.count, 1);
  // Cells are 40 pixels wide, and each kind adds its own offset: 5 * 40 + 10 = 210 here, 3 * 40 +
  // 20 = 140 for the KILLERBLUME line.
  EXPECT_EQ(GameState.fireCircles.items[0]->centerX, 210);
  EXPECT_EQ(GameState.fireCircles.items[0]->centerY, 410);
  EXPECT_EQ(GameState.fireCircles.items[0]->ballCount, 4);
  ASSERT_EQ(GameState.killerBlumes.count, 1);
  EXPECT_EQ(GameState.killerBlumes.items[0]->x, 140);
  EXPECT_EQ(GameState.killerBlumes.items[0]->y, 200);
  ASSERT_EQ(GameState.cannons.count, 1);
  EXPECT_EQ(GameState.cannons.items[0]->x, 400);
  EXPECT_EQ(GameState.cannons.items[0]->y, 3600);
  // A cannon also fills its cell in the block map: column 10 * 100 rows + row 90 = 1090.
  EXPECT_EQ(GameState.level->bonus[1090], 8);
  ASSERT_EQ(GameState.bretts.count, 1);
  // BRETT takes pixels, not cells, so its numbers arrive unchanged.
  EXPECT_EQ(GameState.bretts.items[0]->x, 100);
  EXPECT_EQ(GameState.bretts.items[0]->y, 200);
  ASSERT_EQ(GameState.fires->count, 1);
  EXPECT_EQ(GameState.fires->fireX[0], 280);
  EXPECT_EQ(GameState.fires->fireY[0], 335);
  ASSERT_NE(GameState.graxor, nullptr);
  EXPECT_EQ(GameState.graxor->column, 20);
  EXPECT_EQ(GameState.graxor->row, 51);
  EXPECT_EQ(GameState.graxor->hammerCount, 6);
  // The bridge lies four rows below the row in the line: 50 + 4 = 54.
  EXPECT_EQ(GameState.level->bonus[20 * LEVEL_ROWS + 54], BONUS_BRIDGE);

  // The next load deletes them all.
  loadLevel("BGCOLOR 5\n");
  EXPECT_EQ(GameState.fireCircles.count, 0);
  EXPECT_EQ(GameState.killerBlumes.count, 0);
  EXPECT_EQ(GameState.cannons.count, 0);
  EXPECT_EQ(GameState.bretts.count, 0);
  EXPECT_EQ(GameState.fires->count, 0);
  EXPECT_EQ(GameState.graxor, nullptr);
}

TEST(HazardKeywords, BallAndHammerCountsAreHeldToWhatTheObjectsCanDo) {
  struct Case {
    const char* line;
    // Expected count after limiting; the GRAXOR cases use it for hammers.
    int balls;
  };
  const Case circles[] = {{"FIRECIRCLE 5 5 -3\n", 0}, {"FIRECIRCLE 5 5 100000\n", 40}, {"FIRECIRCLE 5 5 40\n", 40}};
  for (const Case& c : circles) {
    loadLevel(c.line);
    ASSERT_EQ(GameState.fireCircles.count, 1) << c.line;
    EXPECT_EQ(GameState.fireCircles.items[0]->ballCount, c.balls) << c.line;
  }
  const Case bosses[] = {{"GRAXOR 20 50 31\n", 30}, {"GRAXOR 20 50 -1\n", 0}, {"GRAXOR 20 50 30\n", 30}};
  for (const Case& c : bosses) {
    loadLevel(c.line);
    ASSERT_NE(GameState.graxor, nullptr) << c.line;
    EXPECT_EQ(GameState.graxor->hammerCount, c.balls) << c.line;
  }
  loadLevel("GRAXOR 20 50 3\nGRAXOR 40 50 9\n");
  EXPECT_EQ(GameState.graxor->column, 20);  // one boss per level: the second line is skipped
  loadLevel("BGCOLOR 5\n");
}

}  // namespace

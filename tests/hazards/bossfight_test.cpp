/*
 * Plays the end of the castle boss through the whole game loop: a level written as text is loaded,
 * held keys walk the hero to the axe, and runFrame moves everything on. Hero, boss and level are
 * read from the shared GameState, so a check sees what the last frame left there. The phases build
 * on one another: walk and jump, collapse, fall.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/graxor.h"
#include "harness.h"
#include "level/level.h"
#include "player/player.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

namespace {

// A castle floor in row 60, the boss's bridge over a pit (columns 20 to 34), the axe at
// column 34 and the barrier at column 35, with the floor going on behind it.
std::string bossLevel() {
  std::string text = "::TILES-> BEGIN\n";
  for (int c = 0; c < 60; ++c) {
    // Columns 20 to 35 get no floor here, because loading the GRAXOR line fills them with the
    // bridge, the axe and the barrier.
    if (c >= 20 && c <= 35) continue;
    text += std::to_string(c) + " 60 1\n" + std::to_string(c) + " 61 1\n";
  }
  text += "::TILES-> END\nGRAXOR 20 56 0\nSTART 0 200 2350 0\n";
  return text;
}

int barrierCells() {
  int cells = 0;
  // The grid is stored column by column, so a cell's index is column * LEVEL_ROWS + row. Each
  // comparison adds 0 or 1.
  for (int r = 56; r <= 59; ++r) cells += GameState.level->bonus[35 * LEVEL_ROWS + r] == BONUS_BARRIER;
  return cells;
}

TEST(BossFight, AHeroWhoReachesTheAxeBreaksTheBridgeDropsTheBossAndOpensTheBarrier) {
  ScopedTempDir dir;
  dir.write("boss", bossLevel());
  const int savedSound = GameState.soundMode;
  GameState.soundMode = 0;
  std::srand(3);
  captureStdout([] { GameState.level->create("boss", 0); });
  cPlayer& hero = *GameState.hero;
  cGraxor& boss = *GameState.graxor;
  hero.setPower(0);
  hero.blinkTimer = 100000;  // the boss's touch cannot kill him on the way
  releaseAllKeys();
  ASSERT_EQ(barrierCells(), 4);

  // Walk right along the floor and the bridge; at the wall under the axe, jump.
  int frames = 0;
  // The frame limit turns a hero who gets stuck into a failed assertion instead of an endless
  // loop. The jump key goes down at x 1300, 20 pixels before the trigger at 33 * 40 = 1320, to
  // lift his top into the boss's rows.
  while (!boss.collapsing && frames < 2000) {
    holdKey(hero.keyRight);
    holdKey(hero.keyJump, hero.x >= 1300.0f);
    runFrame();
    ++frames;
  }
  ASSERT_TRUE(boss.collapsing) << "the axe rule: a hero whose left edge reaches the bridge's column + 13, his top in the "
                                  "boss's two rows, starts the collapse; the hero got to "
                               << hero.x << "," << hero.y;
  EXPECT_GE(hero.x, (20 + 13) * 40.0f) << "the axe rule: the collapse starts no sooner than column 33";
  EXPECT_EQ(GameState.level->bonus[34 * LEVEL_ROWS + 58], 0) << "the axe rule: the axe is taken away";
  EXPECT_EQ(GameState.level->bonus[34 * LEVEL_ROWS + 59], BONUS_BRIDGE)
      << "the axe rule: a bridge stone replaces the invisible block under the axe";

  holdKey(hero.keyJump, false);
  const int bossY = boss.y;
  for (int i = 0; i < 160; ++i) {
    // The expected count hangs on boss.collapsing, not on the frame number, so the barrier must go
    // in the same frame in which the shaking ends.
    ASSERT_EQ(barrierCells(), boss.collapsing ? 4 : 0) << "the collapse rule: the barrier stands while the bridge "
                                                          "shakes, frame "
                                                       << i;
    runFrame();
  }
  EXPECT_FALSE(boss.collapsing) << "the collapse rule: the bridge shakes for 160 frames";
  EXPECT_EQ(boss.defeatCounter, 160) << "the collapse rule: the bridge shakes for 160 frames";
  EXPECT_EQ(barrierCells(), 0) << "the collapse rule: the barrier behind the axe goes when the bridge breaks";
  for (int c = 20; c <= 34; ++c)
    EXPECT_EQ(GameState.level->bonus[c * LEVEL_ROWS + 60], 0) << "the collapse rule: no stone is left, column " << c;
  const int fallingFrom = boss.y;
  for (int i = 0; i < 50; ++i) runFrame();
  EXPECT_EQ(boss.y, fallingFrom + 100) << "the fall rule: with the bridge gone the boss drops 2 pixels a frame";
  EXPECT_GT(boss.y, bossY);
  EXPECT_FALSE(hero.dead) << "the blinking hero survives the boss's touch";

  releaseAllKeys();
  GameState.soundMode = savedSound;
  captureStdout([] { GameState.level->create("missing", 0); });
}

}  // namespace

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
    if (c >= 20 && c <= 35) continue;
    text += std::to_string(c) + " 60 1\n" + std::to_string(c) + " 61 1\n";
  }
  text += "::TILES-> END\nGRAXOR 20 56 0\nSTART 0 200 2350 0\n";
  return text;
}

int barrierCells() {
  int cells = 0;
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
  while (!boss.collapsing && frames < 2000) {
    holdKey(hero.keyRight);
    holdKey(hero.keyJump, hero.x >= 1300.0f);
    runFrame();
    ++frames;
  }
  ASSERT_TRUE(boss.collapsing) << "hero at " << hero.x << "," << hero.y;
  EXPECT_GE(hero.x, (20 + 13) * 40.0f);
  EXPECT_EQ(GameState.level->bonus[34 * LEVEL_ROWS + 58], 0);             // the axe is gone
  EXPECT_EQ(GameState.level->bonus[34 * LEVEL_ROWS + 59], BONUS_BRIDGE);  // a stone to stand on

  holdKey(hero.keyJump, false);
  const int bossY = boss.y;
  for (int i = 0; i < GRAXOR_COLLAPSE_FRAMES; ++i) {
    ASSERT_EQ(barrierCells(), boss.collapsing ? 4 : 0) << i;
    runFrame();
  }
  EXPECT_FALSE(boss.collapsing);
  EXPECT_EQ(boss.defeatCounter, GRAXOR_COLLAPSE_FRAMES);
  EXPECT_EQ(barrierCells(), 0);
  for (int c = 20; c <= 34; ++c) EXPECT_EQ(GameState.level->bonus[c * LEVEL_ROWS + 60], 0) << c;
  // With the bridge gone the boss drops 2 pixels a frame.
  const int fallingFrom = boss.y;
  for (int i = 0; i < 50; ++i) runFrame();
  EXPECT_EQ(boss.y, fallingFrom + 100);
  EXPECT_GT(boss.y, bossY);
  EXPECT_FALSE(hero.dead);

  releaseAllKeys();
  GameState.soundMode = savedSound;
  captureStdout([] { GameState.level->create("missing", 0); });
}

}  // namespace

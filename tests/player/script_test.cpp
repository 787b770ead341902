#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "harness.h"
#include "items/item.h"
#include "level/level.h"
#include "player/herofixture.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

namespace {

// Ground with a top row of grass over two rows of earth, from column first to last.
std::string ground(int first, int last) {
  std::string text = "::TILES-> BEGIN\n";
  for (int c = first; c <= last; ++c)
    text += std::to_string(c) + " 80 1\n" + std::to_string(c) + " 81 2\n" + std::to_string(c) + " 82 2\n";
  return text + "::TILES-> END\n";
}

const char* const TEXTURES =
    "TEXTURE data/gfx/tiles/ground/top.png\n"
    "TEXTURE data/gfx/tiles/ground/fill.png\n";

// Run, a wall to jump, a mushroom box, a walker, a pit; a death restarts in the castle level.
std::string firstLevel() {
  return std::string(TEXTURES) + "START 0 400 3158 0\nRESTART data/levels/castle\n" + closedExits() + ground(0, 74) +
         ground(78, 150) + "::TILES-> BEGIN\n22 79 1\n22 78 1\n::TILES-> END\n" +
         "::BONUS-> BEGIN\n32 77 2\n::BONUS-> END\nMUMPEL 60 79\n";
}

std::string castleLevel() {
  return std::string(TEXTURES) + "START 0 400 3158 0\nRESTART data/levels/castle\n" + closedExits() + ground(0, 150) +
         "CASTLE 1000 2840 0 data/levels/end 0\n";
}

class HeroScript : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    std::filesystem::create_directories(dir.path() + "/data");
    std::filesystem::create_directory_symlink(gameDir() + "/data/gfx", dir.path() + "/data/gfx");
    writeLevel("castle", castleLevel());
    writeLevel("end", std::string(TEXTURES) + "START 0 300 3158 0\n" + ground(0, 100));
    GameState.blood = true;
    GameState.lifes = 5;  // a stray death fails the checks below instead of ending the game
    std::srand(11);
  }
  // Holds right (and no other key) until the hero's x reaches the mark.
  void walkTo(float mark) {
    releaseAllKeys();
    holdKey(SDLK_RIGHT);
    for (int i = 0; i < 1000 && hero().x < mark; ++i) frames(1);
  }
  // Holds jump for n frames with the current direction keys.
  void jumpFor(int n) {
    holdKey(SDLK_SPACE);
    frames(n);
    holdKey(SDLK_SPACE, false);
  }
  // Steers towards the first active item until it is taken (at most limit frames).
  void chaseItem(int limit) {
    for (int i = 0; i < limit; ++i) {
      const cItem* item = nullptr;
      for (cItem* slot : GameState.items)
        if (slot->active) item = slot;
      if (!item) return;
      const bool itemRight = item->x > hero().x + 10;
      const bool itemLeft = item->x < hero().x - 10;
      holdKey(SDLK_RIGHT, itemRight);
      holdKey(SDLK_LEFT, itemLeft);
      frames(1);
    }
  }
};

TEST_F(HeroScript, RunsJumpsGrowsShrinksDiesAndFinishesAtTheCastle) {
  for (cItem* item : GameState.items) item->active = false;
  loadLevel("first", firstLevel());
  settle();

  walkTo(700);
  EXPECT_FLOAT_EQ(hero().vx, 4.0f) << "walking speed: 4 pixels a frame without the run control";
  jumpFor(16);
  walkTo(1000);
  EXPECT_GT(hero().x, 22 * 40.0f) << "the jump rule: a walking jump (boost held 16 frames) clears a two-tile wall";

  walkTo(1255);
  jumpFor(10);
  releaseAllKeys();
  frames(40);
  EXPECT_EQ(GameState.level->bonus[32 * LEVEL_ROWS + 77], 7)
      << "the box rule: a mushroom box hit from below turns into a used box";
  chaseItem(600);
  EXPECT_EQ(hero().power, 1) << "the mushroom rule: a small hero who takes a mushroom becomes big";
  EXPECT_EQ(hero().height, 75) << "the mushroom rule: a big hero is 75 pixels tall";

  walkTo(2700);
  EXPECT_EQ(hero().power, 0) << "the hit rule: a walker's touch shrinks a big hero";
  EXPECT_GT(hero().blinkTimer, 0) << "the hit rule: a shrunk hero blinks";

  const int lifesBefore = GameState.lifes;
  EXPECT_EQ(lifesBefore, 5) << "the hit rule: a blinking hero cannot die, so no death before the pit";
  walkTo(3050);
  for (int i = 0; i < 300 && GameState.lifes == lifesBefore; ++i) frames(1);
  EXPECT_EQ(GameState.lifes, lifesBefore - 1) << "the fall rule: below the level's bottom the hero dies, one life goes";
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/castle") << "the revive rule: the RESTART level follows a death";

  releaseAllKeys();
  settle();
  const int scoreBefore = GameState.score;
  walkTo(930);
  jumpFor(12);
  for (int i = 0; i < 100 && std::string(GameState.level->levelPath) != "data/levels/end"; ++i) frames(1);
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/end")
      << "the castle rule: touching the flag loads the castle's next level";
  EXPECT_GE(GameState.score - scoreBefore, 1200) << "the flag rule: at least 1200 points, the bottom of the pole";
  EXPECT_NE(dir.read("data/save.sav").find("data/levels/end"), std::string::npos)
      << "the castle rule: the save leads to the castle's next level";
}

}  // namespace

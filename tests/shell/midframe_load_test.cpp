// Levels loaded in the middle of a frame: the frame goes on over the new level's objects and never
// over the deleted ones of the level it started with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/killerblume.h"
#include "enemies/mumpel.h"
#include "frontend/ending.h"
#include "harness.h"
#include "level/level.h"
#include "player/player.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

namespace {

// The camera rests at (40, 40); the hero stands at level (150, 240), on screen (110, 200), inside
// the flag zone of a castle at level (100, 40). A plant of KILLERBLUME 3 5 covers him.
constexpr const char* HERO_STARTS =
    "START 0 150 240 0\nSTART 1 150 240 0\nSTART 2 150 240 0\nSTART 3 150 240 0\nSTART 4 150 240 0\n";
constexpr const char* CASTLE_TO_B = "CASTLE 100 40 0 data/levels/b 0\n";
constexpr const char* TWO_PLANTS = "KILLERBLUME 3 5\nKILLERBLUME 3 5\n";

struct tMidFrameCase {
  const char* name;
  std::string levelA;
  std::string levelB;
  // Keys the player presses inside the game's waits: one whenever the queue is empty.
  std::vector<int> keys;
  bool heroDead;  // the frame starts with the hero dead (the revive at its end)
  int lifes;
  bool escapeFirst;  // Escape is queued before the frame (the menu from the event loop)
  const char* finalLevel;
  int finalPlants;
  int finalMumpels;
};

class MidFrameLoad : public ::testing::TestWithParam<tMidFrameCase> {
 protected:
  void SetUp() override {
    saved = {GameState.soundMode, GameState.pixelation, GameState.blood,        GameState.gameStarted,
             GameState.gameInProgress, GameState.gameKeysSet, GameState.lifes};
    GameState.soundMode = 0;
    GameState.pixelation = false;
    GameState.blood = true;
    GameState.gameStarted = true;
    GameState.gameInProgress = true;
    GameState.gameKeysSet = true;  // the menu keeps this hero
    GameState.levelListShown = false;
    GameState.levelListSelection = 0;
    GameState.menuDone = true;
    releaseAllKeys();
    cPlayer& hero = *GameState.hero;
    hero.immortal = false;
    hero.blinkTimer = 0;
    hero.starTimer = 0;
    hero.setPower(0);
    hero.blinkTimer = 0;
    hero.dead = false;
    // The size his last drawing gave him; the frame moves the rectangle with him.
    hero.rect = {0, 0, HERO_WIDTH, HERO_HEIGHT_SMALL};
  }
  void TearDown() override {
    cPlayer& hero = *GameState.hero;
    hero.dead = false;
    releaseAllKeys();
    dir.write("data/levels/empty", HERO_STARTS);
    captureStdout([] { GameState.level->create("data/levels/empty", 0); });
    GameState.soundMode = saved.sound;
    GameState.pixelation = saved.pixelation;
    GameState.blood = saved.blood;
    GameState.gameStarted = saved.gameStarted;
    GameState.gameInProgress = saved.gameInProgress;
    GameState.gameKeysSet = saved.gameKeysSet;
    GameState.lifes = saved.lifes;
    GameState.menuDone = false;
    GameState.levelListShown = false;
  }

  struct {
    int sound;
    bool pixelation, blood, gameStarted, gameInProgress, gameKeysSet;
    int lifes;
  } saved = {};
  ScopedTempDir dir;
};

TEST_P(MidFrameLoad, TheFrameRunsOnlyOverObjectsOfTheLevelNowLoaded) {
  const tMidFrameCase& c = GetParam();
  dir.write("data/levels/a", c.levelA);
  dir.write("data/levels/b", c.levelB);
  // The end level goes on after its ending line; none of that belongs to the level the menu starts.
  dir.write("data/levels/e", std::string(HERO_STARTS) + "THEGAMEENDSHERE\nMUMPEL 20 5\nKILLERBLUME 3 5\n");
  dir.write("data/levels/levellist.txt", "data/levels/b\nB\n");
  // The first entry of the list the ending writes, which its menu starts.
  dir.write(ENDING_LEVEL_LIST[0].path, HERO_STARTS);
  std::snprintf(GameState.levelPaths[0], LEVEL_LIST_LINE, "data/levels/b");
  GameState.levelCount = 1;
  cLevel& level = *GameState.level;
  captureStdout([] { GameState.level->create("data/levels/a", 0); });
  GameState.lifes = c.lifes;
  GameState.hero->dead = c.heroDead;
  if (c.escapeFirst) pushKeyDown(SDLK_ESCAPE);
  size_t next = 0;
  ScopedIdlePlayer player([&] {
    if (next < c.keys.size() && eventQueueEmpty()) pushKeyDown(c.keys[next++]);
  });
  const unsigned loadsBefore = GameState.levelLoads;
  captureStdout([] { runFrame(); });
  EXPECT_GT(GameState.levelLoads, loadsBefore);
  EXPECT_STREQ(level.levelPath, c.finalLevel);
  EXPECT_EQ(GameState.killerBlumes.count, c.finalPlants);
  EXPECT_EQ(GameState.mumpels.count, c.finalMumpels);
  EXPECT_EQ(level.tokenDepth, 0);
  EXPECT_EQ(next, c.keys.size()) << "the waits took fewer keys than the path needs";
}

const std::string A_PLAIN = std::string(HERO_STARTS) + "RESTART data/levels/b\n";
const std::string B_PLAIN = std::string(HERO_STARTS) + "RESTART data/levels/b\n";
const std::vector<int> OUTRO_KEYS(OUTRO_PICTURES, 'x');

std::vector<int> withMenuChoice(std::vector<int> keys) {
  keys.push_back('l');
  keys.push_back(SDLK_RETURN);
  return keys;
}

const tMidFrameCase CASES[] = {
    // The plant's hit kills the hero; his death draws the castle, which loads b and deletes both plants.
    {"PlantAtTheCastleIntoALevelWithoutPlants", A_PLAIN + CASTLE_TO_B + TWO_PLANTS, B_PLAIN, {}, false, 3, false,
     "data/levels/b", 0, 0},
    // b's own plant takes the first entry again; the second entry of a is gone all the same.
    {"PlantAtTheCastleIntoALevelWithOnePlant", A_PLAIN + CASTLE_TO_B + TWO_PLANTS,
     B_PLAIN + "KILLERBLUME 30 5\n", {}, false, 3, false, "data/levels/b", 1, 0},
    // The castle leads into a level that ends the game; the ending's menu starts a level of the list.
    {"CastleIntoTheEnding", A_PLAIN + "CASTLE 100 40 0 data/levels/e 0\n",
     B_PLAIN, withMenuChoice(OUTRO_KEYS), false, 3, false, "data/levels/old/lab/main", 0, 0},
    // The hero stands on an exit pipe: his own update loads b before any list is run.
    {"ExitPipe", A_PLAIN + "EXIT 0 150 240 data/levels/b 0 1\n" + TWO_PLANTS, B_PLAIN + "MUMPEL 20 5\n", {},
     false, 3, false, "data/levels/b", 0, 1},
    // Dead at the end of the frame with lives left: the restart level.
    {"Revive", A_PLAIN + "MUMPEL 20 5\n", B_PLAIN + "KILLERBLUME 30 5\n", {}, true, 3, false, "data/levels/b", 1, 0},
    // Dead with the last life: the menu, where the player starts b from the list.
    {"GameOverMenu", A_PLAIN + TWO_PLANTS, B_PLAIN, withMenuChoice({}), true, 1, false, "data/levels/b", 0, 0},
    // Escape during play: the menu from the event loop, before any object has moved.
    {"EscapeMenu", A_PLAIN + TWO_PLANTS, B_PLAIN + "MUMPEL 20 5\n", withMenuChoice({}), false, 3, true,
     "data/levels/b", 0, 1},
};

INSTANTIATE_TEST_SUITE_P(Paths, MidFrameLoad, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<tMidFrameCase>& p) { return p.param.name; });

}  // namespace

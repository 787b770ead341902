/*
 * Follows the game from one level to the next: reading the level list, completing a level at its
 * castle, and dying with or without lives left. The tests write small level files, place the hero
 * by hand, call completeLevel, hitHero or reviveHero, and then look at the level path, the save
 * file, the score and the hero. Death takes two steps: hitHero marks the hero dead, and a later
 * frame or reviveHero does the restart. Input for the menu has to be queued before the call that
 * opens it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "frontend/menu.h"
#include "frontend/savegame.h"
#include "harness.h"
#include "level/level.h"
#include "level/progression.h"
#include "player/herofixture.h"
#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

namespace {

TEST(LevelList, PairsOfPathAndTitleLines) {
  // One character more than fits, since a stored line needs room for its terminating zero.
  const std::string longLine(LEVEL_LIST_LINE, 'x');
  const std::string fullLine(LEVEL_LIST_LINE - 1, 'y');
  struct Case {
    const char* what;
    std::string text;
    int count;
    std::string lastPath, lastTitle;
  };
  // A path whose title is missing or too long still counts, with an empty title. A path that is
  // too long ends the list before its pair is counted.
  const Case cases[] = {
      {"three lines", "data/levels/1/main\nLev. 1\ndata/levels/2/main\n", 2, "data/levels/2/main", ""},
      {"a title may start with #", "p\n# not a comment\n", 1, "p", "# not a comment"},
      {"CR LF endings", "p\r\nTitle\r\nq\r\nLast", 2, "q", "Last"},
      {"an empty path line", "\nNameless\n", 1, "", "Nameless"},
      {"149 characters fit", fullLine + "\n" + fullLine + "\n", 1, fullLine, fullLine},
      {"a long path ends the list", "a\nA\n" + longLine + "\nB\nc\nC\n", 1, "a", "A"},
      {"a long title ends the list", "a\nA\nb\n" + longLine + "\nc\nC\n", 2, "b", ""},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    dir.write(LEVEL_LIST_FILE, c.text);
    loadLevelList();
    ASSERT_EQ(GameState.levelCount, c.count) << c.what;
    EXPECT_EQ(GameState.levelPaths[c.count - 1], c.lastPath) << c.what;
    EXPECT_EQ(GameState.levelTitles[c.count - 1], c.lastTitle) << c.what;
  }
}

TEST(LevelList, MissingFileGivesNoneAndEightyIsTheLimit) {
  ScopedTempDir dir;
  // A count left from an earlier list has to go back to 0 when the file is missing.
  GameState.levelCount = 7;
  loadLevelList();
  EXPECT_EQ(GameState.levelCount, 0);
  std::string text;
  for (int i = 0; i < 90; ++i) text += "path" + std::to_string(i) + "\ntitle" + std::to_string(i) + "\n";
  dir.write(LEVEL_LIST_FILE, text);
  loadLevelList();
  // Of 90 pairs the first 80 are kept, so the last title has index 79.
  EXPECT_EQ(GameState.levelCount, LEVEL_LIST_CAPACITY);
  EXPECT_STREQ(GameState.levelTitles[79], "title79");
}

using Progression = HeroTest;

// A castle at (2000, 2900) whose flag hangs over the floor; it leads to start 1 of "next".
std::string castleLevel() {
  return flatLevel(1000, 3158, "CASTLE 2000 2900 0 data/levels/next 1\nRESTART data/levels/castle\n");
}

TEST_F(Progression, FlagBonusGrowsWithTheHeightOfTheGrab) {
  writeLevel("next", "START 0 500 500 0\n");
  struct Case {
    int belowTop;
    int points;
  };
  // The bonus is 3800 less 10 for each pixel below the castle's top: 100 pixels give 2800, 260
  // give 1200.
  for (const Case& c : {Case{0, 3800}, Case{100, 2800}, Case{260, 1200}}) {
    // Loaded again for each case, because completion leaves "next" as the current level.
    loadLevel("castle", castleLevel());
    GameState.score = 0;
    hero().x = 1990;
    hero().y = static_cast<float>(2900 + c.belowTop);
    GameState.level->completeLevel();
    EXPECT_EQ(GameState.score, c.points) << c.belowTop;
  }
}

TEST_F(Progression, CompletionWalksIntoTheCastleThenLoadsTheNextLevel) {
  // The castle names start 1, so the hero must arrive at 4000, 3000 and not at start 0.
  writeLevel("next", "START 0 500 500 0\nSTART 1 4000 3000 0\n" + tileRow(0, 399, 80, 1));
  loadLevel("castle", castleLevel());
  hero().x = 1990;
  hero().y = 3000;
  // Frame pacing counts from the end of the last wait. Setting it to now makes the first frame
  // last a full slot, which the exact sum below relies on.
  GameState.lastWaitEnd = clockTicks();
  const Uint32 start = clockTicks();
  GameState.level->completeLevel();
  // 95 paced walking frames, half a second inside the castle, the saved picture's two seconds.
  EXPECT_EQ(clockTicks() - start, 95u * frameSlot(70) + CASTLE_PAUSE_MS + 2000u);
  EXPECT_NE(dir.read("data/save.sav").find("data/levels/next"), std::string::npos);
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/next");
  EXPECT_FLOAT_EQ(hero().x, 4000.0f);
  EXPECT_FLOAT_EQ(hero().y, 3000.0f);
  // The walk is steered through the key state. A key left pressed would carry the hero on in the
  // new level.
  EXPECT_EQ(GameState.keyState[SDLK_RIGHT], 0);
  EXPECT_EQ(hero().jumpCounter, JUMP_READY);
}

TEST_F(Progression, APipeTakenOnTheWalkIntoTheCastleStillLeadsToTheCastlesNextLevel) {
  writeLevel("next", "START 0 500 500 0\nSTART 1 4000 3000 0\n" + tileRow(0, 399, 80, 1));
  struct Case {
    const char* what;
    std::string pipeLevel;
    const char* saved;  // the level the save leads to, which is the level loaded last
  };
  const Case cases[] = {
      // A room without a castle keeps the castle's next level (its start is that of a teardown, 0).
      {"a room without a castle", "START 0 6000 3158 0\n" + closedExits() + tileRow(0, 399, 80, 1),
       "data/levels/next"},
      // A room with a castle under the hero: the walk goes on, no second completion starts, and the
      // room's own castle leads on.
      {"a room with a castle under the hero",
       "START 0 6000 3000 0\n" + closedExits() + tileRow(0, 399, 80, 1) + "CASTLE 5990 2900 0 data/levels/beyond 0\n",
       "data/levels/beyond"},
  };
  // Reached only through the room's own castle, in the second case.
  writeLevel("beyond", "START 0 700 3158 0\n" + tileRow(0, 399, 80, 1));
  for (const Case& c : cases) {
    writeLevel("room", c.pipeLevel);
    // A right pipe in the hero's way as he walks from the pole into the castle.
    loadLevel("castle", flatLevel(1000, 3158,
                                  "CASTLE 2000 2900 0 data/levels/next 1\nEXIT 0 2250 3150 data/levels/room 0 2\n"));
    hero().x = 1990;
    hero().y = 3000;
    GameState.score = 0;
    // Levels are counted by difference, since the counter runs on across tests.
    const unsigned loadsBefore = GameState.levelLoads;
    GameState.level->completeLevel();
    EXPECT_EQ(GameState.levelLoads - loadsBefore, 2u) << c.what << ": the room, then the next level";
    EXPECT_STREQ(GameState.level->levelPath, c.saved) << c.what;
    EXPECT_NE(dir.read("data/save.sav").find(c.saved), std::string::npos) << c.what;
    // The grab at y 3000 is 100 pixels below the top, worth 2800. A second completion in the room
    // would add to it.
    EXPECT_EQ(GameState.score, 2800) << c.what << ": one flag bonus";
    EXPECT_EQ(GameState.keyState[SDLK_RIGHT], 0) << c.what;
  }
}

// Keeps the flips of a run bounded for the scope's lifetime.
struct ScopedFlipBudget {
  explicit ScopedFlipBudget(long flips) { setFlipBudget(flips); }
  // -1 lifts the bound again, so the following frames and tests are not cut short.
  ~ScopedFlipBudget() { setFlipBudget(-1); }
};

TEST_F(Progression, ABoundedRunSkipsThePicturesOfCompletionAndDeathButKeepsTheirMoves) {
  writeLevel("next", "START 0 500 500 0\nSTART 1 4000 3000 0\n" + tileRow(0, 399, 80, 1));
  writeLevel("restart", "START 0 700 3158 0\n" + tileRow(0, 399, 80, 1));
  loadLevel("castle", castleLevel());
  hero().x = 1990;
  hero().y = 3000;
  {
    // Three flips are far fewer than the 95 walking frames, so the budget runs out during the
    // completion. The save, the next level and the release of the key must come all the same.
    ScopedFlipBudget budget(3);
    GameState.level->completeLevel();
    EXPECT_TRUE(flipBudgetSpent());
  }
  EXPECT_NE(dir.read("data/save.sav").find("data/levels/next"), std::string::npos);
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/next");
  EXPECT_FLOAT_EQ(hero().x, 4000.0f);
  EXPECT_EQ(GameState.keyState[SDLK_RIGHT], 0);

  loadLevel("died", flatLevel(1000, 3158, "RESTART data/levels/restart\n"));
  settle();
  GameState.blood = true;
  {
    ScopedFlipBudget budget(5);
    hitHero();
    EXPECT_TRUE(flipBudgetSpent());
  }
  // With the death pictures skipped the hero is still only marked dead; the restart and the lost
  // life belong to the frame that follows outside the budget.
  EXPECT_TRUE(hero().dead);
  frames(1);
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/restart");
  EXPECT_EQ(GameState.lifes, 2);
}

TEST_F(Progression, DeathWithThreeLivesRestartsTheLevelWithTwo) {
  writeLevel("restart", "START 0 700 3158 0\n" + tileRow(0, 399, 80, 1));
  loadLevel("died", flatLevel(1000, 3158, "RESTART data/levels/restart\n"));
  settle();
  hero().setPower(2);
  // Cleared before each hit, so that a running blink time cannot keep the hit from counting.
  hero().blinkTimer = 0;
  GameState.lifes = 3;
  // Two hits are needed: only a small hero dies.
  hitHero();  // fire drops to small
  hero().blinkTimer = 0;
  hitHero();
  ASSERT_TRUE(hero().dead);
  frames(1);
  EXPECT_EQ(GameState.lifes, 2);
  EXPECT_FALSE(hero().dead);
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/restart");
  EXPECT_FLOAT_EQ(hero().x, 700.0f);
  EXPECT_EQ(hero().power, 0);
  EXPECT_EQ(hero().vx, 0.0f);
  EXPECT_EQ(hero().vy, 0.0f);
}

TEST_F(Progression, DeathWithTheLastLifeEndsTheGameInTheMenu) {
  writeLevel("restart", "START 0 700 3158 0\n" + tileRow(0, 399, 80, 1));
  writeLevel("listed", "START 0 900 3158 0\n" + tileRow(0, 399, 80, 1));
  loadLevel("died", flatLevel(1000, 3158, "RESTART data/levels/restart\n"));
  settle();
  GameState.lifes = 1;
  GameState.gameInProgress = true;
  GameState.gameStarted = true;
  GameState.levelCount = 1;
  // The list is filled in memory, so no list file is needed.
  std::snprintf(GameState.levelPaths[0], LEVEL_LIST_LINE, "data/levels/listed");
  GameState.levelListSelection = 0;
  GameState.levelListShown = false;
  const bool keysWereSet = GameState.gameKeysSet;
  GameState.gameKeysSet = true;  // the test's own hero stays in place
  // A speed other than 0 shows that the new game resets it.
  hero().vx = 3;
  // In the menu Escape no longer resumes; the player starts the listed level instead.
  pushKeyDown(SDLK_ESCAPE);
  // L opens the level list, and Return starts the selected entry 0. The keys are queued first
  // because reviveHero runs the menu before it returns.
  pushKeyDown(SDLK_l);
  pushKeyDown(SDLK_RETURN);
  reviveHero();
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/listed");
  EXPECT_FALSE(hero().dead);
  EXPECT_EQ(hero().vx, 0.0f);
  EXPECT_EQ(hero().power, 0);
  GameState.gameKeysSet = keysWereSet;
}

TEST_F(Progression, AGameContinuedAfterGameOverKeepsTheSavedForm) {
  writeLevel("saved", "START 0 900 3158 0\n" + tileRow(0, 399, 80, 1));
  // The second STAT number is the form plus FORM_CHECK_ADDEND, so it has to be computed from the
  // same 2 as the first.
  dir.write(SAVE_FILE,
            "#This is a savegame for Tumbroland.\n#Just try to modify any value!\n\n"
            "LEVEL Yeah,that's_right.Looks_easy. data/levels/saved 0 Rockin' Home.\n"
            "LIFE 3 213\nSTAT 2 " + std::to_string(2 + FORM_CHECK_ADDEND) + "\n");
  loadLevel("died", flatLevel(1000, 3158, ""));
  settle();
  GameState.lifes = 1;
  GameState.gameInProgress = true;
  GameState.gameStarted = true;
  const bool keysWereSet = GameState.gameKeysSet;
  GameState.gameKeysSet = true;  // the test's own hero stays in place
  // The arrow lies on the load item: Return continues the saved game.
  GameState.menuItemRects[ITEM_LOAD] = {200, 200, 240, 40};
  // The arrow covers x 160 to 219 and the item starts at 200, so they overlap by 20 pixels.
  GameState.drawRect = {160, 210, 60, 20};
  pushKeyDown(SDLK_RETURN);
  reviveHero();
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/saved");
  EXPECT_EQ(GameState.lifes, 3);
  // Form 2 comes from the save file. The reset to form 0 after a game over must not run after the
  // saved game has been loaded.
  EXPECT_EQ(hero().power, 2);
  // The height must match the restored form as well.
  EXPECT_EQ(hero().height, 75);
  EXPECT_FALSE(hero().dead);
  GameState.gameKeysSet = keysWereSet;
}

}  // namespace

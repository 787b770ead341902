/*
 * Loads small level files written as text and checks what the level, the hero and the screen hold
 * afterwards. Most of what is checked is how a load clears the previous level, what it carries
 * over, and how the hero enters through a start, a pipe or the pixel transition. Level, hero and
 * GameState are shared between tests, so a test that changes pixelation or gameInProgress sets
 * them back at its end. Elapsed clockTicks serve as the sign that an animation ran.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "levelfixture.h"
#include "player/blood.h"
#include "player/fires.h"
#include "shell/clock.h"

namespace {

using LevelModel = LevelTest;

// Gives the teardown something to clear in each group it is checked for. The last line opens a
// tile section and never closes it, so inTiles is still true when the load ends. START 0 has
// direction 0, so no pipe entry runs.
const char* const RICH_LEVEL =
    "TEXTURE t.bmp\nTEXTURE t.bmp\nTEXTURE t.bmp\n"
    "::TILES-> BEGIN\n3 4 1\n::TILES-> END\n"
    "::BONUS-> BEGIN\n3 5 2\n::BONUS-> END\n"
    "::COIN-> BEGIN\n3 6\n::COIN-> END\n"
    "BGCOLOR 123\n"
    "START 0 400 3600 0\nSTART 1 10 20 2\nSTART 2 30 40 3\n"
    "EXIT 0 1 2 a 0 0\nEXIT 1 3 4 b 1 1\nEXIT 2 5 6 c 2 2\n"
    "CASTLE 1000 3000 1 next 3\n"
    "RESTART again\n"
    "FIRE 2 2\n"
    "BACKGROUND bg.bmp\n"
    "::TILES-> BEGIN\n";

TEST_F(LevelModel, TeardownEmptiesTheLevelAndKeepsWhatFilesInherit) {
  writePicture("t.bmp", 40, 40, 1, 1, 1);
  writePicture("bg.bmp", 640, 480, 2, 2, 2);
  load(RICH_LEVEL);
  // The count starts at 1, so three TEXTURE lines leave 4.
  ASSERT_EQ(level.textureCount, 4);
  ASSERT_TRUE(level.inTiles);
  ASSERT_TRUE(level.hasBackground);
  // Used drops, a finished level and a coin frame other than 10 make the resets below visible.
  GameState.bloodDrops->spray(100, 100);
  level.levelDone = true;
  level.coinFrame = 12.5f;
  // The pointers are kept because the checks at the end ask for the same surfaces, not for equal
  // pictures loaded again.
  SDL_Surface* const background = level.textures[BACKGROUND_SLOT];
  SDL_Surface* const cloud = level.textures[91];
  SDL_Surface* const coinPicture = level.blockPictures[10];

  // Rewrites exit 0 only, so exit 2, the starts and the paths can show what is inherited.
  load("EXIT 0 7 7 z 0 0\n");
  // ASSERT stops at the first leftover cell instead of reporting thousands of them.
  for (int cell = 0; cell < LEVEL_CELLS; ++cell) {
    ASSERT_EQ(level.tiles[cell], 0);
    ASSERT_EQ(level.bonus[cell], 0);
    ASSERT_EQ(level.coinMarks[cell], 0);
  }
  EXPECT_EQ(level.textureCount, 1);
  for (int slot = 0; slot <= MAX_TEXTURES; ++slot) EXPECT_EQ(level.textures[slot], nullptr) << slot;
  EXPECT_FALSE(level.hasBackground);
  EXPECT_FALSE(level.levelDone);
  EXPECT_FALSE(level.inTiles || level.inBonus || level.inCoins);
  EXPECT_FALSE(level.castle.present);
  EXPECT_FALSE(level.castle.big);
  EXPECT_EQ(level.castle.x, 0);
  EXPECT_EQ(level.castle.y, 0);
  EXPECT_EQ(level.castle.nextStart, 0);
  EXPECT_EQ(level.coinFrame, 10.0f);
  // The same value as TEARDOWN_BG_COLOR, 0x1E8483.
  EXPECT_EQ(level.bgColor, 2000003u);
  EXPECT_EQ(GameState.fires->count, 0);
  for (const tBloodDrop& drop : GameState.bloodDrops->drops) {
    ASSERT_TRUE(drop.stuck);
    ASSERT_EQ(drop.trailX[0], 0.0f);
  }

  // Inherited from the level before.
  EXPECT_STREQ(level.exits[0].path, "z");
  EXPECT_STREQ(level.exits[2].path, "c");
  // The file says 2; exits store the direction one higher.
  EXPECT_EQ(level.exits[2].direction, 3);
  EXPECT_EQ(level.starts[2].x, 30);
  EXPECT_STREQ(level.restartPath, "again");
  EXPECT_STREQ(level.castle.nextPath, "next");
  EXPECT_STREQ(level.levelPath, "lvl");
  // The background picture stays in its slot although hasBackground is now false, so the flag and
  // not the pointer tells whether the level has one.
  EXPECT_EQ(level.textures[BACKGROUND_SLOT], background);
  EXPECT_EQ(level.textures[91], cloud);
  EXPECT_EQ(level.blockPictures[10], coinPicture);
}

TEST_F(LevelModel, ConsoleLinesOfALoadAlsoForAMissingFile) {
  // Calls create directly, since the fixture's load would write the file first.
  std::string log = captureStdout([&] { level.create("no/such/file", 0); });
  EXPECT_EQ(log, "...destroying level\n...Level destroyed\n...creating level\n...Level successful created\n");
  EXPECT_STREQ(level.levelPath, "no/such/file");
}

TEST_F(LevelModel, TheCallersPathIsCopiedBeforeTheFileRewritesIt) {
  // After the next load restartPath holds "second". Reading that file turns it into "first" while
  // create still works from the same buffer, yet levelPath must say "second".
  dir.write("second", "RESTART first\nCASTLE 0 0 0 third 0\n");
  load("RESTART second\n");
  // A restart passes the level's own restartPath, which the new file replaces.
  captureStdout([&] { level.create(level.restartPath, 0); });
  EXPECT_STREQ(level.restartPath, "first");
  EXPECT_STREQ(level.levelPath, "second");
}

TEST_F(LevelModel, PixelationRunsOnlyWhenAGameMovesToAnotherFile) {
  struct Case {
    bool pixelation;
    bool inProgress;
    const char* path;
    bool runs;
  };
  const Case cases[] = {{true, true, "lvl", false}, {true, true, "other", true}, {false, true, "other", false},
                        {true, false, "other", false}};
  dir.write("other", "");
  for (const Case& c : cases) {
    // Brings levelPath back to "lvl", so the first case reloads the same file and the others move
    // to a different one.
    load("");
    GameState.pixelation = c.pixelation;
    GameState.gameInProgress = c.inProgress;
    const Uint32 before = clockTicks();
    captureStdout([&] { level.create(c.path, 0); });
    EXPECT_EQ(clockTicks() != before, c.runs) << c.path << " " << c.pixelation << c.inProgress;
  }
  // The fixture's TearDown loads "lvl" after "other"; with gameInProgress still true that load
  // would run the transition as well.
  GameState.gameInProgress = false;
  GameState.pixelation = true;
}

TEST_F(LevelModel, StartWithoutDirectionPlacesTheHeroAtOnce) {
  load("START 0 400 3600 0\n");
  EXPECT_EQ(hero.x, 400.0f);
  EXPECT_EQ(hero.y, 3600.0f);
  EXPECT_EQ(hero.vx, 0.0f);
  EXPECT_FLOAT_EQ(hero.vy, -2.33f);
}

// The parameter is the direction written in the START line.
class PipeEntry : public LevelTest, public ::testing::WithParamInterface<int> {};

// The hero comes 60 pixels out of the pipe in 30 steps of 2 and ends on the start point.
TEST_P(PipeEntry, EndsOnTheStartPoint) {
  const std::string text = "START 0 2000 2000 " + std::to_string(GetParam()) + "\n";
  // Written without loading, because the probe has to copy the hero as he is before create.
  dir.write("lvl", text);
  // Where the hero's own update of the first step leaves him from the start point.
  cPlayer probe = hero;
  probe.x = 2000.0f;
  probe.y = 2000.0f;
  probe.vx = 0.0f;
  probe.vy = -2.33f;
  captureStdout([&] { level.create("lvl", 0); });
  // Runs after create, so the probe's step happens with the new level loaded.
  probe.update();
  EXPECT_FLOAT_EQ(hero.x, probe.x);
  EXPECT_FLOAT_EQ(hero.y, probe.y);
  EXPECT_EQ(hero.vx, 0.0f);
  EXPECT_EQ(hero.vy, 0.0f);
}

// 9 is outside the range of the other values and must still end on the start point.
INSTANTIATE_TEST_SUITE_P(Directions, PipeEntry, ::testing::Values(1, 2, 3, 4, 9));

// A start placed on the level's own pipe or castle: neither the pipe entry nor the transition
// takes them, so a file that leads back to itself cannot load level after level inside its entry.
TEST_F(LevelModel, TheEntryTakesNeitherAPipeNorTheCastle) {
  const struct {
    const char* name;
    const char* start;
    bool pixelation;
    const char* trigger;
  } cases[] = {
      {"pipe entry, exit pipe", "START 0 400 400 1\n", false, "EXIT 0 390 390 next 0 1\n"},
      {"pipe entry, castle", "START 0 400 400 1\n", false, "CASTLE 380 300 0 next 0\n"},
      {"transition, exit pipe", "START 0 400 400 0\n", true, "EXIT 0 390 390 next 0 1\n"},
      {"transition, castle", "START 0 400 400 0\n", true, "CASTLE 380 300 0 next 0\n"},
  };
  dir.write("next", STILL_STARTS);
  for (const auto& c : cases) {
    // Loading "before" makes "entry" a different file, which the transition requires.
    load(STILL_STARTS, 0, "before");
    GameState.pixelation = c.pixelation;
    GameState.gameInProgress = c.pixelation;
    dir.write("entry", std::string(c.start) + c.trigger);
    std::string log = captureStdout([&] { level.create("entry", 0); });
    EXPECT_STREQ(level.levelPath, "entry") << c.name;
    // The first and last match are the same when the line was printed once, so no second load ran
    // inside the entry.
    EXPECT_EQ(log.find("...creating level"), log.rfind("...creating level")) << c.name;
  }
  GameState.gameInProgress = false;
  GameState.pixelation = true;
}

TEST_F(LevelModel, PipeEntryDrawsTheHeroComingOutUnderTheTiles) {
  // A red hero picture; a tile of blue at the cell above the start point (the pipe).
  ScopedSlotPicture heroPicture(hero.picRight[hero.power * 4], 38, 42, 0xFF0000);
  writePicture("pipe.bmp", 40, 40, 0, 0, 255);
  const Uint32 before = clockTicks();
  // Cell 10, 4 covers x 400 to 439 and y 160 to 199, directly above the start point at y 200.
  load("TEXTURE pipe.bmp\n::TILES-> BEGIN\n10 4 1\n::TILES-> END\nSTART 0 400 200 1\n");
  // 30 steps with a 10 ms wait each.
  EXPECT_EQ(clockTicks() - before, 300u);
  // The last step drew the hero at the start point and the pipe tile over the cell above it.
  EXPECT_EQ(screenRgb(400 + 5 - GameState.scrollX, 200 + 5 - GameState.scrollY), 0xFF0000u);
  EXPECT_EQ(screenRgb(400 + 5 - GameState.scrollX, 199 - GameState.scrollY), 0x0000FFu);
}

TEST_F(LevelModel, SceneryStandsOnTheGroundLineAndMovesRight) {
  std::srand(11);
  level.placeScenery();
  for (int k = 0; k < 20; ++k) {
    const int picture = level.sceneryPicture[k];
    EXPECT_GE(picture, 93);
    EXPECT_LE(picture, 98);
    const int height = level.textures[picture] ? level.textures[picture]->h : 0;
    // 3960 is 99 * 40, the top of the lowest cell row. A picture that is not loaded counts as
    // height 0.
    EXPECT_EQ(level.sceneryY[k] + height, 3960);
    if (k > 0) {
      EXPECT_GE(level.sceneryX[k] - level.sceneryX[k - 1], 130);
      EXPECT_LT(level.sceneryX[k] - level.sceneryX[k - 1], 680);
    }
  }
  EXPECT_EQ(level.sceneryX[0], 50);
  // Entries 20 to 39 form a second group with pictures 91 and 92, and their x begins again at 50.
  EXPECT_EQ(level.sceneryX[20], 50);
  for (int k = 20; k < 40; ++k) {
    EXPECT_TRUE(level.sceneryPicture[k] == 91 || level.sceneryPicture[k] == 92);
    EXPECT_GT(level.sceneryY[k], 3210);
    EXPECT_LE(level.sceneryY[k], 3750);
  }
}

TEST_F(LevelModel, TextureCountFollowsTheTextureLines) {
  writePicture("t.bmp", 4, 4, 1, 1, 1);
  // 90 is the highest texture number a file may define.
  for (int lines : {0, 1, 7, 90}) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "TEXTURE t.bmp\n";
    load(text);
    EXPECT_EQ(level.textureCount - 1, lines);
    EXPECT_EQ(level.coinFrame, 10.0f);
  }
}

}  // namespace

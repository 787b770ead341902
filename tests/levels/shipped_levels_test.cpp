#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "contrast.h"
#include "enemies/graxor.h"
#include "enemies/mumpel.h"
#include "enemies/mumpelbig.h"
#include "enemies/spiny.h"
#include "enemies/turtle.h"
#include "frontend/ending.h"
#include "harness.h"
#include "level/level.h"
#include "levels/shippedlevels.h"
#include "replayscript.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

namespace {

namespace fs = std::filesystem;

constexpr int HERO_WIDTH = 38;
constexpr int HERO_HEIGHT = 42;
constexpr int CASTLE_WIDTH = 560;
constexpr int CASTLE_HEIGHT = 360;
constexpr const char* ENDING_LINE = "THEGAMEENDSHERE";

constexpr const char* END_LEVEL = "data/levels/end";
constexpr const char* DEMO_LEVEL = "data/levels/menulevel";

bool isShipped(const std::string& path) {
  static const std::vector<std::string> levels = shippedLevels();
  return std::find(levels.begin(), levels.end(), path) != levels.end();
}

// The level's place in the ending's complete list, or -1 for the demo, the end level and rooms.
int chainIndex(const std::string& path) {
  for (int i = 0; i < ENDING_LEVELS; ++i)
    if (path == ENDING_LEVEL_LIST[i].path) return i;
  return -1;
}

// Each level of the list leads to the next one that exists; until it does, to the end level.
std::string expectedCastleTarget(const std::string& path) {
  if (path == END_LEVEL) return "data/levels/1/main";
  const int index = chainIndex(path);
  if (index < 0) return "";
  if (index + 1 < ENDING_LEVELS && isShipped(ENDING_LEVEL_LIST[index + 1].path)) return ENDING_LEVEL_LIST[index + 1].path;
  return END_LEVEL;
}

std::vector<replay::Script> shippedRecordings() {
  std::vector<replay::Script> scripts;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(TUMBRO_LEVEL_SOURCES) / "recordings")) {
    if (entry.path().extension() != ".replay") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    replay::Script script;
    std::string error;
    EXPECT_TRUE(replay::parseScript(text, script, error)) << entry.path() << ": " << error;
    scripts.push_back(script);
  }
  return scripts;
}

std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The ending waits for keys and ends in the menu: the checks load a copy without it.
std::string copyWithoutEnding(const std::string& path) {
  std::string copy = (fs::temp_directory_path() / ("tumbro-level-" + std::to_string(getpid()))).string();
  std::ofstream out(copy);
  for (const std::string& line : linesOf(path))
    if (line != ENDING_LINE) out << line << "\n";
  return copy;
}

class ShippedLevels : public ::testing::TestWithParam<std::string> {
 protected:
  ScopedGameDir gameDir;
  cLevel& level = *GameState.level;
  std::string loaded;

  void SetUp() override {
    loaded = endsTheGame() ? copyWithoutEnding(GetParam()) : GetParam();
    captureStdout([&] { level.create(loaded.c_str(), 0); });
  }
  void TearDown() override {
    captureStdout([&] { level.create("", 0); });
    if (endsTheGame()) fs::remove(loaded);
  }

  bool endsTheGame() const { return GetParam() == END_LEVEL; }

  bool solidCellUnder(int x, int y) const { return level.solidAt(x, y) != 0; }

  // A walker placed with its feet inside the floor never falls out of it: it walks sunk in.
  template <typename List>
  void expectFeetAboveTheFloor(const List& list, const char* kind) const {
    for (int i = 0; i < list.count; ++i) {
      const cEnemy& walker = *list.items[i];
      const int feet = walker.y + walker.height - 1;
      EXPECT_FALSE(solidCellUnder(walker.x + walker.width / 2, feet))
          << kind << " at column " << walker.x / TILE_SIZE << " stands " << feet % TILE_SIZE + 1
          << " pixels deep in the floor";
    }
  }

  // True when no solid cell lies inside the hero's box with its top-left corner at (x, y).
  bool heroFitsAt(int x, int y) const {
    for (int px = x; px < x + HERO_WIDTH; px += 4)
      for (int py = y; py < y + HERO_HEIGHT; py += 4)
        if (solidCellUnder(px, py)) return false;
    return !solidCellUnder(x + HERO_WIDTH - 1, y + HERO_HEIGHT - 1);
  }
};

TEST_P(ShippedLevels, EveryStartLeavesTheHeroFreeInsideTheLevel) {
  for (const tStart& start : level.starts) {
    EXPECT_GE(start.x, 100) << "the hero is kept at x 100 or more";
    EXPECT_LT(start.y + HERO_HEIGHT, LEVEL_HEIGHT);
    EXPECT_TRUE(heroFitsAt(start.x, start.y)) << "start at " << start.x << ", " << start.y << " is inside a wall";
  }
  // Start 0 is where a death restarts: the hero stands, or drops, onto something solid.
  const tStart& first = level.starts[0];
  bool floorBelow = false;
  for (int y = first.y + HERO_HEIGHT; y < LEVEL_HEIGHT && !floorBelow; y += TILE_SIZE)
    floorBelow = solidCellUnder(first.x + HERO_WIDTH / 2, y);
  EXPECT_TRUE(floorBelow);
}

TEST_P(ShippedLevels, WalkersBeginWithTheirFeetAboveTheFloor) {
  expectFeetAboveTheFloor(GameState.mumpels, "walker");
  expectFeetAboveTheFloor(GameState.turtles, "turtle");
  expectFeetAboveTheFloor(GameState.spinies, "spiny");
  expectFeetAboveTheFloor(GameState.mumpelBigs, "big walker");
}

TEST_P(ShippedLevels, ExitsAndRestartLeadToShippedLevels) {
  for (const tExit& exit : level.exits) {
    if (exit.x == 0) continue;  // unused: left of the hero's smallest x
    EXPECT_TRUE(isShipped(exit.path)) << "pipe exit to " << exit.path;
    EXPECT_GE(exit.startIndex, 0);
    EXPECT_LT(exit.startIndex, START_ENTRIES);
  }
  EXPECT_TRUE(isShipped(level.restartPath)) << "restart " << level.restartPath;
  // A death in a level of the list starts that level again, not another one.
  if (chainIndex(GetParam()) >= 0) {
    EXPECT_EQ(level.restartPath, GetParam());
  }
}

// The ending ends in the menu, which may load another level before the load that ran it goes
// on: no line may follow it, or that line would land in the other level.
TEST_P(ShippedLevels, OnlyTheEndLevelRunsTheEndingAsTheFilesLastLine) {
  const std::vector<std::string> lines = linesOf(GetParam());
  int endings = 0;
  for (const std::string& line : lines) endings += line == ENDING_LINE;
  EXPECT_EQ(endings, endsTheGame() ? 1 : 0);
  if (endsTheGame()) {
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), ENDING_LINE);
  }
}

TEST_P(ShippedLevels, TheCastleStandsOnGroundAndLeadsOnAlongTheChain) {
  const std::string target = expectedCastleTarget(GetParam());
  if (target.empty()) {
    // A room or the demo may have a castle of its own; it must lead somewhere real.
    if (level.castle.present) {
      EXPECT_TRUE(isShipped(level.castle.nextPath)) << level.castle.nextPath;
    }
  } else {
    ASSERT_TRUE(level.castle.present) << "a level of the chain needs its castle";
    EXPECT_EQ(level.castle.nextPath, target);
    EXPECT_EQ(level.castle.nextStart, 0);
  }
  if (!level.castle.present) return;
  // The hero walks into the castle after the flag: the ground must carry him all the way.
  for (int x = level.castle.x; x < level.castle.x + CASTLE_WIDTH; x += TILE_SIZE)
    EXPECT_TRUE(solidCellUnder(x, level.castle.y + CASTLE_HEIGHT)) << "no ground under the castle at x " << x;
}

// A coin drawn over the castle's picture looks lost there, and the hero walking in cannot
// reach it: every coin stands clear of the castle.
TEST_P(ShippedLevels, CoinsStandClearOfTheCastle) {
  if (!level.castle.present) return;
  for (int column = level.castle.x / TILE_SIZE; column * TILE_SIZE < level.castle.x + CASTLE_WIDTH; ++column)
    for (int row = level.castle.y / TILE_SIZE; row * TILE_SIZE < level.castle.y + CASTLE_HEIGHT; ++row)
      if (cellInGrid(column, row))
        EXPECT_EQ(level.coinMarks[column * LEVEL_ROWS + row], 0) << "a coin at column " << column << " row " << row;
}

TEST_P(ShippedLevels, IsCompiledAndHasARecordingToItsGoal) {
  EXPECT_TRUE(fs::is_regular_file(GetParam())) << "the build ships no " << GetParam();
  if (GetParam() == DEMO_LEVEL || endsTheGame()) return;
  // A level of the list is recorded to its castle; a room from its pipe in to a pipe out.
  const bool toTheCastle = chainIndex(GetParam()) >= 0;
  bool recorded = false;
  for (const replay::Script& script : shippedRecordings())
    recorded = recorded || (script.level == GetParam() && script.goalIsCastle == toTheCastle);
  EXPECT_TRUE(recorded) << "no recording of " << GetParam() << (toTheCastle ? " to its castle" : " to an exit pipe");
}

// A boss is fought: a star taken near his bridge would carry the hero through the hammers and
// past the boss untouched. No star box (bonus code 3) stands within the 40 columns before the
// bridge, nor over the bridge itself.
TEST_P(ShippedLevels, NoStarBoxWithinFortyColumnsBeforeTheBoss) {
  constexpr int STAR_BOX = 3;
  constexpr int COLUMNS_BEFORE = 40;
  if (!GameState.graxor) return;
  const int bridge = GameState.graxor->column;
  for (int column = std::max(0, bridge - COLUMNS_BEFORE); column < bridge + GRAXOR_BRIDGE_COLUMNS; ++column)
    for (int row = 0; row < LEVEL_ROWS; ++row)
      EXPECT_NE(level.bonus[column * LEVEL_ROWS + row], STAR_BOX)
          << "a star box at column " << column << " row " << row << ", " << bridge - column
          << " columns before the boss's bridge at column " << bridge;
}

// The HUD line is drawn over the level's first frame at every start: the picture behind it
// (fill colour, background, tiles) must leave its cyan readable. The camera keeps its place
// from the level before until the hero leaves its margins, so the first frame is checked with
// the camera coming from the top left and from the bottom right of the level.
TEST_P(ShippedLevels, TheHudLineReadsAtEveryStart) {
  const struct {
    const char* from;
    int scrollX, scrollY;
  } cameras[] = {{"the top left", 0, 0}, {"the bottom right", LEVEL_WIDTH, LEVEL_HEIGHT}};
  for (int start = 0; start < START_ENTRIES; ++start)
    for (const auto& camera : cameras) {
      GameState.scrollX = camera.scrollX;
      GameState.scrollY = camera.scrollY;
      // A level without a background scatters its scenery at random: the same seed every time.
      std::srand(1);
      captureStdout([&] { level.create(loaded.c_str(), start); });
      releaseAllKeys();
      runFrame();
      SDL_FillRect(GameState.screen, nullptr, level.bgColor);
      level.drawBackground();
      level.drawTiles();
      const HudContrast lowest = lowestHudContrast(GameState.screen);
      EXPECT_GE(lowest.ratio, READABLE_CONTRAST)
          << GetParam() << " at start " << start << " (camera from " << camera.from << "): the HUD reads at only "
          << lowest.ratio << ":1 over the pixel at (" << lowest.x << ", " << lowest.y << ")";
    }
}

std::string shippedLevelName(const ::testing::TestParamInfo<std::string>& level) {
  std::string name = fs::path(level.param).lexically_relative("data/levels").string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return "Level_" + name;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevels, ::testing::ValuesIn(shippedLevels()), shippedLevelName);

TEST(ShippedLevelFiles, EveryCompiledLevelHasItsSource) {
  ScopedGameDir gameDir;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator("data/levels")) {
    if (!entry.is_regular_file() || entry.path().filename() == "levellist.txt") continue;
    EXPECT_TRUE(isShipped(entry.path().generic_string())) << entry.path() << " is left over from a removed source";
  }
}

TEST(ShippedLevelFiles, EveryRecordingPlaysAShippedLevelTowardsAShippedGoal) {
  for (const replay::Script& script : shippedRecordings()) {
    EXPECT_TRUE(isShipped(script.level)) << script.level;
    if (!script.goalIsCastle) {
      EXPECT_TRUE(isShipped(script.goalPath)) << script.goalPath;
    }
  }
}

// The list a new player starts with, as shipped (the build's copy is rewritten by the ending):
// every main level that exists, in the ending's order and with its title; the extras stay
// hidden until the ending reveals them.
TEST(ShippedLevelList, NamesEveryMainLevelInOrderWithTheEndingsTitles) {
  constexpr int EXTRAS = 4;
  std::ifstream list(TUMBRO_LEVEL_SOURCES "/levellist.txt");
  std::vector<int> listed;
  std::string path, title;
  while (std::getline(list, path) && std::getline(list, title)) {
    const int index = chainIndex(path);
    ASSERT_GE(index, 0) << path << " is not a level of the game";
    EXPECT_GE(index, EXTRAS) << path << " is an extra: the ending reveals it";
    EXPECT_EQ(title, ENDING_LEVEL_LIST[index].title);
    EXPECT_TRUE(isShipped(path)) << path;
    EXPECT_TRUE(listed.empty() || index > listed.back()) << path << " is out of order";
    listed.push_back(index);
  }
  for (int i = EXTRAS; i < ENDING_LEVELS; ++i) {
    if (isShipped(ENDING_LEVEL_LIST[i].path)) {
      EXPECT_NE(std::find(listed.begin(), listed.end(), i), listed.end()) << ENDING_LEVEL_LIST[i].path << " is not listed";
    }
  }
}

}  // namespace

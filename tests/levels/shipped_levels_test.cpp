#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "enemies/mumpel.h"
#include "enemies/mumpelbig.h"
#include "enemies/spiny.h"
#include "enemies/turtle.h"
#include "harness.h"
#include "level/level.h"
#include "shell/gamestate.h"

namespace {

namespace fs = std::filesystem;

constexpr int HERO_WIDTH = 38;
constexpr int HERO_HEIGHT = 42;
constexpr int CASTLE_WIDTH = 560;
constexpr int CASTLE_HEIGHT = 360;
constexpr const char* ENDING_LINE = "THEGAMEENDSHERE";

struct ShippedLevel {
  const char* path;
  const char* restart;
  const char* castleTarget;  // nullptr: the level has no castle
  bool endsTheGame = false;  // loading it runs the ending
};

const ShippedLevel SHIPPED_LEVELS[] = {
    {"data/levels/menulevel", "data/levels/menulevel", nullptr},
    {"data/levels/1/main", "data/levels/1/main", "data/levels/2/main"},
    {"data/levels/1/bonus", "data/levels/1/main", nullptr},
    {"data/levels/2/main", "data/levels/2/main", "data/levels/3/main"},
    {"data/levels/2/bonus", "data/levels/2/main", nullptr},
    {"data/levels/3/main", "data/levels/3/main", "data/levels/4/main"},
    {"data/levels/3/bonus", "data/levels/3/main", nullptr},
    {"data/levels/4/main", "data/levels/4/main", "data/levels/5/main"},
    {"data/levels/4/bonus", "data/levels/4/main", nullptr},
    {"data/levels/5/main", "data/levels/5/main", "data/levels/end"},
    {"data/levels/5/bonus", "data/levels/5/main", nullptr},
    {"data/levels/end", "data/levels/end", "data/levels/1/main", true},
};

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

class ShippedLevels : public ::testing::TestWithParam<ShippedLevel> {
 protected:
  ScopedGameDir gameDir;
  cLevel& level = *GameState.level;
  std::string loaded;

  void SetUp() override {
    loaded = GetParam().endsTheGame ? copyWithoutEnding(GetParam().path) : GetParam().path;
    captureStdout([&] { level.create(loaded.c_str(), 0); });
  }
  void TearDown() override {
    captureStdout([&] { level.create("", 0); });
    if (GetParam().endsTheGame) fs::remove(loaded);
  }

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

TEST_P(ShippedLevels, ExitsLeadToShippedLevelsAndUnusedOnesNeverTrigger) {
  for (const tExit& exit : level.exits) {
    if (exit.x == 0) continue;  // unused: left of the hero's smallest x
    EXPECT_TRUE(fs::exists(exit.path)) << exit.path;
    EXPECT_GE(exit.startIndex, 0);
    EXPECT_LT(exit.startIndex, START_ENTRIES);
  }
  EXPECT_STREQ(level.restartPath, GetParam().restart);
  EXPECT_TRUE(fs::exists(level.restartPath)) << level.restartPath;
}

// The ending ends in the menu, which may load another level before the load that ran it goes
// on: no line may follow it, or that line would land in the other level.
TEST_P(ShippedLevels, OnlyTheLastLevelsCastleRunsTheEndingAsTheFilesLastLine) {
  const std::vector<std::string> lines = linesOf(GetParam().path);
  int endings = 0;
  for (const std::string& line : lines) endings += line == ENDING_LINE;
  EXPECT_EQ(endings, GetParam().endsTheGame ? 1 : 0);
  if (GetParam().endsTheGame) {
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), ENDING_LINE);
  }
}

TEST_P(ShippedLevels, TheCastleStandsOnGroundAndLeadsToTheNextLevel) {
  const char* target = GetParam().castleTarget;
  ASSERT_EQ(level.castle.present, target != nullptr);
  if (!target) return;
  EXPECT_STREQ(level.castle.nextPath, target);
  EXPECT_TRUE(fs::exists(level.castle.nextPath)) << level.castle.nextPath;
  EXPECT_EQ(level.castle.nextStart, 0);
  // The hero walks into the castle after the flag: the ground must carry him all the way.
  for (int x = level.castle.x; x < level.castle.x + CASTLE_WIDTH; x += TILE_SIZE)
    EXPECT_TRUE(solidCellUnder(x, level.castle.y + CASTLE_HEIGHT)) << "no ground under the castle at x " << x;
}

std::string shippedLevelName(const ::testing::TestParamInfo<ShippedLevel>& level) {
  std::string name = fs::path(level.param.path).lexically_relative("data/levels").string();
  for (char& c : name)
    if (c == '/') c = '_';
  return "Level_" + name;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevels, ::testing::ValuesIn(SHIPPED_LEVELS), shippedLevelName);

TEST(ShippedLevelFiles, EveryCompiledLevelIsCheckedAbove) {
  ScopedGameDir gameDir;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator("data/levels")) {
    if (!entry.is_regular_file() || entry.path().filename() == "levellist.txt") continue;
    bool listed = false;
    for (const ShippedLevel& shipped : SHIPPED_LEVELS) listed = listed || entry.path() == shipped.path;
    EXPECT_TRUE(listed) << entry.path() << " is shipped but not checked";
  }
}

// The list as shipped: the build's copy is rewritten whole by the ending once a game is finished.
TEST(ShippedLevelList, NamesOnlyShippedLevelsWithTheirTitles) {
  ScopedGameDir gameDir;
  std::ifstream list(TUMBRO_LEVEL_SOURCES "/levellist.txt");
  std::string path, title;
  int entries = 0;
  while (std::getline(list, path) && std::getline(list, title)) {
    ++entries;
    EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(title.rfind("Lev. " + std::to_string(entries) + " - ", 0), 0u) << title;
  }
  EXPECT_GT(entries, 0);
}

}  // namespace

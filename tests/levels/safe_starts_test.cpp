#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "level/level.h"
#include "levels/shippedlevels.h"
#include "player/herofixture.h"
#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

namespace {

namespace fs = std::filesystem;

constexpr int STANDING_FRAMES = 350;  // five seconds at 70 frames a second
constexpr const char* ENDING_LINE = "THEGAMEENDSHERE";

struct StartCase {
  std::string level;  // data/levels/...
  int start;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.level << " start " << c.start; }

// Every start of every level the build ships, found from the sources; starts at the same place
// as an earlier one (the compiler repeats start 0 for unused ones) are played once.
std::vector<StartCase> shippedStarts() {
  std::vector<StartCase> cases;
  for (const std::string& level : shippedLevels()) {
    std::ifstream in(fs::path(TUMBRO_GAME_DIR) / level);
    std::set<std::pair<int, int>> places;
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string keyword;
      int index = 0, x = 0, y = 0;
      if (!(words >> keyword >> index >> x >> y) || keyword != "START") continue;
      if (places.insert({x, y}).second) cases.push_back({level, index});
    }
    // A level without its compiled file still gets a case, which then fails on loading.
    if (places.empty()) cases.push_back({level, 0});
  }
  return cases;
}

class SafeStart : public HeroTest, public ::testing::WithParamInterface<StartCase> {
 protected:
  std::string loaded;

  void SetUp() override {
    HeroTest::SetUp();
    GameState.lifes = 5;  // a death shows as a lost life, never as the game-over menu
    GameState.gameInProgress = true;
    loaded = (fs::path(TUMBRO_GAME_DIR) / GetParam().level).string();
    if (endsTheGame(loaded)) loaded = copyWithoutEnding(loaded);
  }
  void TearDown() override {
    if (loaded.rfind(dir.path(), 0) == 0) fs::remove(loaded);
    GameState.gameInProgress = false;
    HeroTest::TearDown();
  }

  static bool endsTheGame(const std::string& path) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
      if (line == ENDING_LINE) return true;
    return false;
  }

  // The ending waits for keys and ends in the menu: the end level is played as a copy without it.
  std::string copyWithoutEnding(const std::string& path) const {
    const std::string copy = dir.path() + "/end-without-ending";
    std::ifstream in(path);
    std::ofstream out(copy);
    for (std::string line; std::getline(in, line);)
      if (line != ENDING_LINE) out << line << "\n";
    return copy;
  }
};

TEST_P(SafeStart, StandingStillForFiveSecondsTheHeroIsNotTouched) {
  ASSERT_TRUE(fs::is_regular_file(loaded)) << "the build ships no " << GetParam().level;
  ScopedGameDir inGame;  // the level's pictures and the levels a death restarts are found from here
  std::srand(1);
  GameState.level->create(loaded.c_str(), GetParam().start);
  const int power = hero().power;
  const int lifes = GameState.lifes;
  int frame = 0;
  for (; frame < STANDING_FRAMES && GameState.lifes == lifes && hero().power == power && !hero().dead; ++frame) {
    runFrame();
    waitFrame();
  }
  EXPECT_EQ(GameState.lifes, lifes) << "the hero died at frame " << frame << " near x " << int(hero().x) << ", y "
                                    << int(hero().y);
  EXPECT_EQ(hero().power, power) << "the hero was hurt at frame " << frame;
}

std::string startName(const ::testing::TestParamInfo<StartCase>& info) {
  std::string name = fs::path(info.param.level).lexically_relative("data/levels").string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return "Level_" + name + "_start_" + std::to_string(info.param.start);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SafeStart, ::testing::ValuesIn(shippedStarts()), startName);

}  // namespace

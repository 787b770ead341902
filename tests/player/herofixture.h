// A fresh keyboard hero on small fixture levels written into a temporary directory,
// driven through the frame loop in virtual time.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "player/player.h"

// Five EXIT lines that can never trigger: a level file keeps the exits of the level before
// for every entry it does not write.
std::string closedExits();
// Level text: hero start 0 at (startX, startY), closed exits, a floor in row 80 (top edge y 3200) over all
// columns, then the extra lines.
std::string flatLevel(int startX, int startY, const std::string& extra = "");
// Tile lines (a closed tile section) setting value at each cell from column first to last in row.
std::string tileRow(int first, int last, int row, int value);

class HeroTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Writes the level file data/levels/<name> into the temporary directory.
  void writeLevel(const std::string& name, const std::string& text);
  void loadLevel(const std::string& name, const std::string& text, int start = 0);
  // Runs n frames of play (runFrame), keys as currently held.
  void frames(int n);
  // Runs frames until the hero stands on the ground (at least one, at most 201).
  void settle();

  cPlayer& hero() { return testHero; }

  ScopedTempDir dir;
  cPlayer testHero = *pristine;
  cPlayer* savedHero = nullptr;
  static cPlayer* pristine;
};

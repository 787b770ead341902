// A small play field for enemy, block, item and fireball tests: an empty level, a hero, the
// effect objects and pictures of known sizes, with the camera at the level's top-left corner.
#pragma once

#include <gtest/gtest.h>

#include "level/level.h"
#include "shell/gamestate.h"

// Picture sizes the fixture gives each kind (width x height).
constexpr int TEST_MUMPEL_SIZE = 40;
constexpr int TEST_MUMPEL_BIG_SIZE = 80;
constexpr int TEST_SPINY_SIZE = 40;
constexpr int TEST_TURTLE_W = 44;      // a turtle is 4 narrower: 40
constexpr int TEST_TURTLE_H = 60;
constexpr int TEST_SHELL_H = 36;       // a shell is 3 lower: 33

class PlayField : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A solid tile at the cell (column, row).
  static void solid(int column, int row);
  // A floor of solid tiles from column first to last in one row.
  static void floor(int first, int last, int row);
  // Places the hero (top-left corner, level pixels) with a hit box of his size, drawn there.
  static void placeHero(float x, float y);
  static cLevel& level() { return *GameState.level; }
};

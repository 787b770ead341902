// The level compiler spreads a tile's variants over its cells: the same cells stay solid, each
// cell always gets the same picture, and the moving floors' numbers stay theirs.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "levelcompiler.h"

namespace {

using Cells = std::map<std::pair<int, int>, int>;

struct Compiled {
  std::map<int, std::string> textures;  // number -> path
  Cells tiles;                          // (column, row) -> number
};

Compiled compile(const std::string& source) {
  levelc::Result result = levelc::compileLevel(source, "data/levels/t/main");
  EXPECT_TRUE(result.ok) << levelc::formatDiagnostics("variants", result.diagnostics);
  Compiled out;
  std::istringstream in(result.output);
  bool inTiles = false;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("TEXTURE ", 0) == 0) out.textures[++number] = line.substr(8);
    else if (line == "::TILES-> BEGIN") inTiles = true;
    else if (line == "::TILES-> END") inTiles = false;
    else if (inTiles) {
      std::istringstream cell(line);
      int column, row, texture;
      cell >> column >> row >> texture;
      out.tiles[{column, row}] = texture;
    }
  }
  return out;
}

std::string tilePath(const std::string& name) { return "data/gfx/tiles/" + name + ".png"; }

// A block of 16 x 8 cells of '#' and a row of 16 pipe cells 'p' below it.
std::string blockSource(const std::string& header) {
  std::string source = header + "TILE p data/gfx/tiles/pipe/left.png\nSTART 0 S none\nMAP 90\nS\n";
  for (int row = 0; row < 8; ++row) source += std::string(16, '#') + "\n";
  return source + std::string(16, 'p') + "\nEND\n";
}

TEST(TileVariants, EveryFamilySpreadsOverItsOwnCellsOnly) {
  for (const levelc::TileFamily& family : levelc::tileFamilies()) {
    SCOPED_TRACE(family.tile);
    const Compiled level = compile(blockSource("TILE # " + tilePath(family.tile) + "\n"));
    std::map<std::string, int> seen;
    int pipeNumber = -1;
    for (const auto& [cell, number] : level.tiles) {
      const std::string& path = level.textures.at(number);
      if (cell.second == 99) {
        EXPECT_EQ(path, tilePath("pipe/left"));
        if (pipeNumber < 0) pipeNumber = number;
        EXPECT_EQ(number, pipeNumber) << "a tile without variants keeps one number";
        continue;
      }
      ++seen[path];
    }
    // The map stays as it is: the 128 cells of the block and the 16 pipes, nothing else.
    EXPECT_EQ(level.tiles.size(), 16u * 8u + 16u);
    for (int column = 0; column < 16; ++column)
      for (int row = 91; row <= 99; ++row) EXPECT_TRUE(level.tiles.count({column, row})) << column << ", " << row;
    EXPECT_GE(seen[tilePath(family.tile)], 128 * 35 / 100) << "the tile itself shows on about half the cells";
    EXPECT_LE(seen[tilePath(family.tile)], 128 * 65 / 100);
    for (const std::string& variant : family.variants) EXPECT_GE(seen[tilePath(variant)], 10) << variant;
    EXPECT_EQ(seen.size(), family.variants.size() + 1) << "only the family's pictures";
  }
}

TEST(TileVariants, ACellAlwaysShowsTheSamePicture) {
  const std::string source = blockSource("TILE # " + tilePath("bricks/red") + "\n");
  EXPECT_EQ(compile(source).tiles, compile(source).tiles);
  // The choice hangs on the position alone, and neighbours differ somewhere along a row.
  int changes = 0;
  for (int column = 0; column < 40; ++column) {
    EXPECT_EQ(levelc::familyMemberAt(column, 50, 3), levelc::familyMemberAt(column, 50, 3));
    changes += levelc::familyMemberAt(column, 50, 3) != levelc::familyMemberAt(column + 1, 50, 3);
  }
  EXPECT_GE(changes, 10);
  for (int column = 0; column < 40; ++column) EXPECT_EQ(levelc::familyMemberAt(column, 7, 1), 0);
}

struct NumberCase {
  const char* what;
  int plainTilesBefore;  // tiles without variants listed before the family tile
  bool movingFloors;     // the level loads the moving floors as 32 and 33
};

TEST(TileVariants, VariantsNeverTakeTheMovingFloorsNumbers) {
  const NumberCase cases[] = {
      {"31 tiles before: the variants skip 32 and 33", 31, false},
      {"the moving floors at 32 and 33", 3, true},
      {"30 tiles and the moving floors", 30, true},
  };
  const std::string symbols = "ABCDEFGHIJKLMNOPQRTUVWXYZabcdefghijkmnoqrstuvwxyz";
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string header;
    for (int i = 0; i < c.plainTilesBefore; ++i)
      header += std::string("TILE ") + symbols[i] + " data/gfx/tiles/t/" + std::to_string(i) + ".png\n";
    if (c.movingFloors) header += "TILE < data/gfx/tiles/conveyor/left.png 32\nTILE > data/gfx/tiles/conveyor/right.png 33\n";
    header += "TILE # " + tilePath("ground/fill") + "\n";
    std::string source = blockSource(header);
    if (c.movingFloors) source.replace(source.find("\nS\n"), 3, "\nS<<>>\n");
    const Compiled level = compile(source);
    for (const auto& [cell, number] : level.tiles) {
      const std::string& path = level.textures.at(number);
      const bool floor = path.find("conveyor") != std::string::npos;
      if (number == levelc::PUSH_LEFT_TEXTURE || number == levelc::PUSH_RIGHT_TEXTURE)
        EXPECT_TRUE(floor) << "cell " << cell.first << ", " << cell.second << " would push: " << path;
      else
        EXPECT_FALSE(floor);
    }
  }
}

TEST(TileVariants, AFullTableKeepsTheTileWhole) {
  // The table's 90 numbers less the moving floors' two, filled by 86 tiles without variants under
  // printable characters the block's map does not use, the pipe and the family's tile.
  std::string header;
  int listed = 0;
  for (char symbol = '!'; symbol <= '~' && listed < levelc::MAX_TEXTURE - 4; ++symbol) {
    if (std::string("#.Sp").find(symbol) != std::string::npos) continue;
    header += std::string("TILE ") + symbol + " data/gfx/tiles/t/" + std::to_string(listed++) + ".png\n";
  }
  ASSERT_EQ(listed, levelc::MAX_TEXTURE - 4);
  header += "TILE # " + tilePath("cave/rock") + "\n";
  const Compiled level = compile(blockSource(header));
  std::set<int> numbers;
  for (const auto& [cell, number] : level.tiles)
    if (cell.second < 99) numbers.insert(number);
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(level.textures.at(*numbers.begin()), tilePath("cave/rock"));
}

}  // namespace

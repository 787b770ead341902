/*
 * Feeds level text to the parser and checks which tables change and which lines are refused with a
 * "path:line: reason" message in the console output. Starts, exits and paths survive a load, so
 * several tests first load known values and then show that bad lines leave them alone. Cells are
 * numbered column * 100 + row. The tests at the end skip the files and call tokenize directly,
 * where each line taken has to be given back with releaseTokens.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "levelfixture.h"
#include "player/fires.h"

namespace {

using ParserTest = LevelTest;

// Adds up all three layers, so one comparison with the expected total shows that no other cell was
// written.
int cellSum(const cLevel& level) {
  long long sum = 0;
  for (int cell = 0; cell < LEVEL_CELLS; ++cell) sum += level.tiles[cell] + level.bonus[cell] + level.coinMarks[cell];
  return static_cast<int>(sum);
}

TEST_F(ParserTest, SectionLinesWriteTheirLayerUntilTheSectionCloses) {
  load("::TILES-> BEGIN\n3 97 2\n::TILES-> END\n4 97 2\n");
  // Column 3, row 97 is cell 397. The same kind of line after END is no longer data, so cell 497
  // stays 0.
  EXPECT_EQ(level.tiles[397], 2);
  EXPECT_EQ(level.tiles[497], 0);
  EXPECT_EQ(cellSum(level), 2);

  // In a coin section a keyword is just a data line: the word reads as column 0.
  load("::COIN-> BEGIN\nMUMPEL 5 90\n");
  // Column 0, row 5 is cell 5. A coin line needs only two numbers, so the 90 has no effect.
  EXPECT_EQ(level.coinMarks[5], 1);
  EXPECT_EQ(GameState.mumpels.count, 0);

  // Several open sections: tiles win, then bonus.
  load("::COIN-> BEGIN\n::BONUS-> BEGIN\n1 2 6\n::TILES-> BEGIN\n1 3 4\n::TILES-> X\n::BONUS-> END\n1 4\n");
  // With coins and bonus open, "1 2 6" goes to bonus; once tiles open too, "1 3 4" goes to tiles.
  // A word other than BEGIN, here X, closes a section just as END does, which leaves "1 4" to the
  // coins.
  EXPECT_EQ(level.bonus[102], 6);
  EXPECT_EQ(level.tiles[103], 4);
  EXPECT_EQ(level.bonus[103], 0);
  EXPECT_EQ(level.coinMarks[104], 1);
  // 6 in bonus, 4 in tiles and 1 coin mark.
  EXPECT_EQ(cellSum(level), 11);
}

TEST_F(ParserTest, TextureLineInsideASectionDefinesATextureAndWritesNoCell) {
  writePicture("pic.bmp", 40, 40, 1, 2, 3);
  // Read as data, the first TEXTURE line would put 9 into cell 0 and raise the sum to 11. The
  // second names a picture that the test never writes, yet it still takes a texture number, so the
  // count goes from 1 to 3.
  load("::TILES-> BEGIN\nTEXTURE pic.bmp 9\nTEXTURE 3 9\n0 3 2\n");
  EXPECT_EQ(level.textureCount, 3);
  ASSERT_NE(level.textures[1], nullptr);
  EXPECT_EQ(level.textures[1]->w, 40);
  EXPECT_EQ(level.tiles[3], 2);
  EXPECT_EQ(cellSum(level), 2);
}

TEST_F(ParserTest, ExitDirectionsAreStoredOneHigherThanWritten) {
  load("EXIT 0 1200 3500 data/levels/2/main 1 0\nSTART 1 400 3600 1\n");
  const tExit& exit = level.exits[0];
  EXPECT_EQ(exit.x, 1200);
  EXPECT_EQ(exit.y, 3500);
  EXPECT_STREQ(exit.path, "data/levels/2/main");
  EXPECT_EQ(exit.startIndex, 1);
  // Written as 0 and stored as 1, while the START direction below is stored as written.
  EXPECT_EQ(exit.direction, 1);
  EXPECT_EQ(level.starts[1].x, 400);
  EXPECT_EQ(level.starts[1].y, 3600);
  EXPECT_EQ(level.starts[1].direction, 1);
}

TEST_F(ParserTest, CannonMakesItsCellSolidUntilALaterBonusLine) {
  load("CANNON 10 90\n");
  EXPECT_EQ(level.bonus[1090], 8);
  // solidAt takes pixels: 405, 3605 lies 5 pixels inside cell 10, 90.
  EXPECT_EQ(level.solidAt(10 * 40 + 5, 90 * 40 + 5), 8);
  load("CANNON 10 90\n::BONUS-> BEGIN\n10 90 3\n");
  EXPECT_EQ(level.bonus[1090], 3);
  // Column 400 is one past the last. Row -1 in column 0 would give index -1, in front of the
  // array.
  load("CANNON 400 0\nCANNON 0 -1\n");
  EXPECT_EQ(cellSum(level), 0);
}

TEST_F(ParserTest, WhatCountsAsACommentAShortLineOrAKeyword) {
  // Only the first line counts. Keywords are case-sensitive and only spaces separate tokens, so
  // "BGCOLOR\t3" is a single unknown word.
  load("BGCOLOR 77\n# BGCOLOR 1\n #x\nbgcolor 2\nBGCOLOR\t3\nBGCOLOR1\nX\nBC\n");
  EXPECT_EQ(level.bgColor, 77u);
  // Leading and repeated spaces are skipped, and a hash starts a comment only as the first
  // character that is not a space.
  load("   BGCOLOR    88   \nCANNON 1 1 # a later hash is text\n");
  EXPECT_EQ(level.bgColor, 88u);
  EXPECT_EQ(level.bonus[101], 8);
  load("");
  EXPECT_EQ(level.bgColor, TEARDOWN_BG_COLOR);
  EXPECT_EQ(level.bgColor, 0x1E8483u);
}

TEST_F(ParserTest, LineLengthLimitAndLineEndings) {
  // Fills up with spaces, which changes the length of a line but not its tokens.
  auto padded = [](std::string line, size_t length) {
    line.resize(length, ' ');
    return line;
  };
  // 669 characters are the longest line allowed, and the CR before the LF is not counted among
  // them.
  load(padded("BGCOLOR 5", 669) + "\n" + padded("RESTART a669", 669) + "\r\nCANNON 1 1");
  EXPECT_EQ(level.bgColor, 5u);
  EXPECT_STREQ(level.restartPath, "a669");
  EXPECT_EQ(level.bonus[101], 8) << "a last line without LF is read";

  // A line of 670 characters ends the reading of the whole file, so the short line after it has no
  // effect either.
  std::string log = load("CANNON 1 1\n" + padded("CANNON 2 2", 670) + "\nCANNON 3 3\n");
  EXPECT_EQ(level.bonus[101], 8);
  EXPECT_EQ(level.bonus[202], 0);
  EXPECT_EQ(level.bonus[303], 0);
  EXPECT_NE(log.find("lvl:2: line longer than 669"), std::string::npos) << log;

  load("RESTART crlf\r\n");
  // A CR left on the line would become part of the path.
  EXPECT_STREQ(level.restartPath, "crlf");

  // Ten megabytes on one line: the reading stops after 670 characters of it.
  load("CANNON 4 4\n" + std::string(10 * 1024 * 1024, 'x') + "\nCANNON 5 5\n");
  EXPECT_EQ(level.bonus[404], 8);
  EXPECT_EQ(level.bonus[505], 0);
}

TEST_F(ParserTest, CellsOutsideTheGridAreSkippedAndReported) {
  // Each coordinate has to be checked by itself: "0 100 1" would give index 100 and "5 -1 1" index
  // 499, both inside the array but in another column. The huge number is held to a limit that is
  // still outside the grid.
  std::string log = load("::TILES-> BEGIN\n400 0 1\n-1 5 1\n0 100 1\n5 -1 1\n99999999999 0 1\n399 99 1\n");
  EXPECT_EQ(level.tiles[399 * 100 + 99], 1);
  EXPECT_EQ(cellSum(level), 1);
  for (int line = 2; line <= 6; ++line) {
    std::string expected = "lvl:" + std::to_string(line) + ": cell outside the 400 x 100 grid, line skipped\n";
    EXPECT_NE(log.find(expected), std::string::npos) << expected << log;
  }
  EXPECT_EQ(log.find("lvl:7:"), std::string::npos);
}

TEST_F(ParserTest, StartIndicesOutsideTheTableSkipTheLine) {
  load("START 0 100 200 0\nSTART 2 1 1 1\nEXIT 2 7 7 old 0 0\nCASTLE 1 1 0 oldcastle 0\n");
  // A copy, because the second load works on the same table.
  const tStart startsBefore[START_ENTRIES] = {level.starts[0], level.starts[1], level.starts[2], level.starts[3],
                                               level.starts[4]};
  // EXIT and CASTLE carry the index of a start in the next level, which is checked against the
  // same range of 0 to 4.
  std::string log = load(
      "START 5 1 1 1\nSTART -1 1 1 1\nEXIT 5 1 1 p 0 0\nEXIT 2 1 1 p 5 0\nEXIT 2 1 1 p -1 0\n"
      "CASTLE 1 1 0 p 5\nCASTLE 1 1 0 p -2\n",
      7);
  for (int i = 0; i < START_ENTRIES; ++i) {
    EXPECT_EQ(level.starts[i].x, startsBefore[i].x);
    EXPECT_EQ(level.starts[i].direction, startsBefore[i].direction);
  }
  EXPECT_STREQ(level.exits[2].path, "old");
  EXPECT_EQ(level.exits[2].x, 7);
  // The teardown cleared the flag and the refused lines do not set it again, but nextPath is
  // inherited.
  EXPECT_FALSE(level.castle.present);
  EXPECT_STREQ(level.castle.nextPath, "oldcastle");
  // Start 7 does not exist: the hero stands on start 0.
  EXPECT_EQ(hero.x, 100.0f);
  EXPECT_EQ(hero.y, 200.0f);
  for (int line = 1; line <= 7; ++line)
    EXPECT_NE(log.find("lvl:" + std::to_string(line) + ": start index outside 0 to 4, line skipped"),
              std::string::npos)
        << line;
}

// A position outside the level is refused like other bad lines: an EXIT at x 65636 would wrap to
// x 100 in a 16-bit screen rectangle and fire near the start.
TEST_F(ParserTest, PositionsOutsideTheLevelSkipTheLine) {
  load("START 0 100 200 0\nEXIT 2 7 7 old 0 0\nCASTLE 1 1 0 oldcastle 0\n");
  std::string log = load(
      "START 1 65636 200 0\nSTART 1 -1 200 0\nSTART 1 100 4000 0\n"
      "EXIT 2 65636 100 p 0 0\nEXIT 2 100 -40 p 0 0\nEXIT 2 16000 100 p 0 0\n"
      "CASTLE 99999 100 0 p 0\nCASTLE 100 -1 0 p 0\n"
      "BRETT 16000 100\nBRETT 100 -5\n"
      "MUMPEL 400 5\nTURTLE 5 100\nTURTLEFLY -1 5\nSPINY 5 -1\nFIRECIRCLE 1000 5 3\nKILLERBLUME 5 250\n"
      "MUMPELBIG 65536 5\nFIRE 5 100\nGRAXOR 400 5 2\n"
      "START 3 15999 3999 0\nEXIT 3 0 0 q 0 0\nBRETT 0 3999\nMUMPEL 399 99\n",
      3);
  // Still the 0 from the fixture's starts.
  EXPECT_EQ(level.starts[1].x, 0);
  EXPECT_EQ(level.exits[2].x, 7);
  EXPECT_STREQ(level.exits[2].path, "old");
  EXPECT_FALSE(level.castle.present);
  EXPECT_EQ(GameState.turtles.count + GameState.turtleFlies.count + GameState.spinies.count +
                GameState.fireCircles.count + GameState.killerBlumes.count + GameState.mumpelBigs.count,
            0);
  EXPECT_EQ(GameState.fires->count, 0);
  EXPECT_EQ(GameState.graxor, nullptr);
  for (int line = 1; line <= 19; ++line)
    EXPECT_NE(log.find("lvl:" + std::to_string(line) + ": position outside the level, line skipped"),
              std::string::npos)
        << line << "\n" << log;
  // The level's last pixel and cell are inside it.
  EXPECT_EQ(level.starts[3].x, 15999);
  EXPECT_STREQ(level.exits[3].path, "q");
  // Only the last BRETT and the last MUMPEL line were accepted.
  EXPECT_EQ(GameState.bretts.count, 1);
  EXPECT_EQ(GameState.mumpels.count, 1);
  EXPECT_EQ(log.find("lvl:20:"), std::string::npos);
}

TEST_F(ParserTest, PathsOfAHundredCharactersAreSkipped) {
  // 99 characters and the terminating zero make 100.
  const std::string ok(99, 'a');
  const std::string tooLong(100, 'b');
  load("RESTART " + ok + "\nEXIT 1 0 0 " + ok + " 0 0\nCASTLE 0 0 1 " + ok + " 0\n");
  std::string log = load("RESTART " + tooLong + "\nEXIT 1 0 0 " + tooLong + " 0 0\nCASTLE 0 0 1 " + tooLong + " 0\n");
  EXPECT_EQ(level.restartPath, ok);
  EXPECT_EQ(level.exits[1].path, ok);
  EXPECT_EQ(level.castle.nextPath, ok);
  // The whole line is refused, so a valid position does not make the castle appear.
  EXPECT_FALSE(level.castle.present);
  EXPECT_NE(log.find("lvl:3: path longer than 99 characters, line skipped"), std::string::npos);
}

TEST_F(ParserTest, LinesWithMissingTokensChangeNothing) {
  load("START 3 10 20 4\nEXIT 3 1 2 keep 1 1\nRESTART keep\n");
  // Each line lacks its last token. The count must be checked before the first value is stored, or
  // "START 3 1" would change x and leave the rest.
  std::string log = load(
      "START 3 1\nEXIT 3 1 2 path 1\nCASTLE 1 2 0 path\nRESTART\nBGCOLOR\nFIRE 3\nCANNON 4\nTEXTURE\n"
      "::TILES-> BEGIN\n3 4\n");
  EXPECT_EQ(level.starts[3].x, 10);
  EXPECT_EQ(level.starts[3].direction, 4);
  EXPECT_STREQ(level.exits[3].path, "keep");
  // The first load wrote 1, stored as 2.
  EXPECT_EQ(level.exits[3].direction, 2);
  EXPECT_STREQ(level.restartPath, "keep");
  EXPECT_FALSE(level.castle.present);
  EXPECT_EQ(level.bgColor, TEARDOWN_BG_COLOR);
  EXPECT_EQ(GameState.fires->count, 0);
  EXPECT_EQ(level.textureCount, 1);
  EXPECT_EQ(cellSum(level), 0);
  EXPECT_NE(log.find("lvl:10: too few numbers for a section line, line skipped"), std::string::npos) << log;
  EXPECT_NE(log.find("lvl:8: TEXTURE without a path, line skipped"), std::string::npos) << log;
}

TEST_F(ParserTest, TexturesAboveNinetyAreSkippedAndTheSceneryKept) {
  writePicture("t.bmp", 2, 2, 9, 9, 9);
  SDL_Surface* scenery[8];
  // Slots 91 to 98 hold the scenery directly behind the level textures, so a 91st TEXTURE line
  // would overwrite the first of them.
  for (int slot = 91; slot <= 98; ++slot) scenery[slot - 91] = level.textures[slot];
  std::string text;
  for (int i = 0; i < 92; ++i) text += "TEXTURE t.bmp\n";
  std::string log = load(text);
  EXPECT_EQ(level.textureCount, MAX_TEXTURES + 1);
  for (int slot = 91; slot <= 98; ++slot) EXPECT_EQ(level.textures[slot], scenery[slot - 91]);
  EXPECT_NE(log.find("lvl:91: texture number above 90, line skipped"), std::string::npos);
  EXPECT_NE(log.find("lvl:92: texture number above 90"), std::string::npos);
}

TEST_F(ParserTest, FireLinesFillTheStoreUpToItsLimit) {
  load("FIRE 3 4\n");
  ASSERT_EQ(GameState.fires->count, 1);
  // Cell 3, 4 becomes pixel 120, 160, and y is then shifted by FIRE_Y_OFFSET.
  EXPECT_EQ(GameState.fires->fireX[0], 120);
  EXPECT_EQ(GameState.fires->fireY[0], 160 + FIRE_Y_OFFSET);
  std::string text;
  for (int i = 0; i < FIRE_CAPACITY + 5; ++i) text += "FIRE 1 1\n";
  std::string log = load(text);
  EXPECT_EQ(GameState.fires->count, FIRE_CAPACITY);
  EXPECT_NE(log.find("lvl:301: more than 300 FIRE (reported once), line skipped"), std::string::npos) << log;
  EXPECT_EQ(log.find("lvl:302:"), std::string::npos);
}

TEST_F(ParserTest, BackgroundColourIsItsBottomMiddlePixel) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_FillRect(s, nullptr, 0x102030);
  // The pixel at 300, 479 differs from the rest, so the right colour can come only from there.
  SDL_Rect spot = {300, 479, 1, 1};
  SDL_FillRect(s, &spot, 0x405060);
  SDL_SaveBMP(s, "big.bmp");
  SDL_FreeSurface(s);
  // At width 300 the last column is 299, so pixel 300 does not exist.
  writePicture("small.bmp", 300, 480, 1, 1, 1);

  load("BACKGROUND big.bmp\n");
  EXPECT_TRUE(level.hasBackground);
  // The colour is stored in the screen's pixel format, not as plain RGB.
  EXPECT_EQ(level.bgColor, SDL_MapRGB(GameState.screen->format, 0x40, 0x50, 0x60));
  load("BACKGROUND big.bmp\nBGCOLOR 12\n");
  // Lines take effect in file order, so a later BGCOLOR replaces the colour taken from the
  // picture.
  EXPECT_EQ(level.bgColor, 12u);

  std::string log = load("BACKGROUND small.bmp\n");
  EXPECT_TRUE(level.hasBackground);
  // The picture is still used; only the colour is not taken from it.
  ASSERT_NE(level.textures[BACKGROUND_SLOT], nullptr);
  EXPECT_EQ(level.textures[BACKGROUND_SLOT]->w, 300);
  EXPECT_EQ(level.bgColor, TEARDOWN_BG_COLOR);
  EXPECT_NE(log.find("lvl:1: background picture smaller than 301 x 480"), std::string::npos);
}

TEST_F(ParserTest, GarbageNeverReachesOutsideTheTables) {
  // A fixed seed gives the same garbage in each run.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    // Odd rounds begin inside a tile section, so that numbers are tried as cells and not only as
    // unknown keywords.
    std::string text = round % 2 ? "::TILES-> BEGIN\n" : "";
    for (int i = 0; i < 4000; ++i) {
      // Of 64 values, 10 give digits, 4 spaces, 2 line ends and 1 a minus sign; the other 47 give
      // an arbitrary byte. That makes many short lines with numbers in them.
      unsigned value = random() % 64;
      text += value < 10 ? static_cast<char>('0' + value) : value < 14 ? ' ' : value < 16 ? '\n' : value < 17 ? '-'
              : static_cast<char>(random() % 256);
    }
    load(text);
    EXPECT_GE(level.textureCount, 1);
    EXPECT_LE(level.textureCount, MAX_TEXTURES + 1);
  }
}

struct NumberCase {
  const char* token;
  int value;
};

class TokenNumbers : public LevelTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(TokenNumbers, ReadAsADecimalPrefixHeldToTheNumberLimit) {
  // The leading X puts the token under test at index 1.
  std::string line = std::string("X ") + GetParam().token;
  level.tokenize(line.c_str());
  EXPECT_EQ(level.tokenNumber(1), GetParam().value);
  level.releaseTokens();
}

// Reading stops at the first character that is not a digit, so "0x10" gives 0. The tab in "\t5" is
// part of the token and is skipped when the number is read.
INSTANTIATE_TEST_SUITE_P(Cases, TokenNumbers,
                         ::testing::Values(NumberCase{"12abc", 12}, NumberCase{"abc", 0}, NumberCase{"-7", -7},
                                           NumberCase{"+3", 3}, NumberCase{"\t5", 5}, NumberCase{"0x10", 0},
                                           NumberCase{"99999999999999999999", TOKEN_NUMBER_LIMIT},
                                           NumberCase{"-99999999999", -TOKEN_NUMBER_LIMIT}));

TEST_F(ParserTest, TokensAreRunsOfNonSpacesAndMissingOnesReadAsZero) {
  level.tokenize("  A\tB  c   dd ");
  ASSERT_EQ(level.tokenCount, 3);
  EXPECT_STREQ(level.tokens[0], "A\tB");
  EXPECT_STREQ(level.tokens[1], "c");
  EXPECT_STREQ(level.tokens[2], "dd");
  EXPECT_EQ(level.tokenNumber(3), 0);
  EXPECT_EQ(level.tokenNumber(-1), 0);
  // "dd" reads as 0 and is raised to the lower bound 1.
  EXPECT_EQ(level.tokenClamped(2, 1, 30), 1);
  level.releaseTokens();
  EXPECT_EQ(level.tokenCount, 0);

  std::string crowded;
  // 335 digits with 334 spaces between them are 669 characters, the most tokens the longest
  // allowed line can hold.
  for (int i = 0; i < 335; ++i) crowded += "7 ";
  crowded.pop_back();
  level.tokenize(crowded.c_str());
  EXPECT_EQ(level.tokenCount, 335);
  level.releaseTokens();
}

TEST_F(ParserTest, ALoadInsideALineKeepsThatLinesTokens) {
  // The save-file reader holds its LEVEL line while the level loads.
  load("");
  dir.write("inner", "BGCOLOR 42\nCANNON 1 1\n");
  level.tokenize("LEVEL x inner 0");
  char** outer = level.tokens;
  // The path points into the outer line's tokens, so they must stay valid while create splits the
  // lines of "inner".
  captureStdout([&] { level.create(level.tokens[2], level.tokenNumber(3)); });
  EXPECT_EQ(level.bgColor, 42u);
  ASSERT_EQ(level.tokenCount, 4);
  EXPECT_EQ(level.tokens, outer);
  EXPECT_STREQ(level.tokens[0], "LEVEL");
  EXPECT_STREQ(level.tokens[2], "inner");
  EXPECT_STREQ(level.levelPath, "inner");
  level.releaseTokens();
  EXPECT_EQ(level.tokenCount, 0);
  EXPECT_EQ(level.tokens, nullptr);
  // A release with nothing held does nothing; tokenDepth stays at 0 instead of going negative.
  level.releaseTokens();
  EXPECT_EQ(level.tokenDepth, 0);

  // Deeper than the kept depths: the extra lines read as empty, the kept ones come back.
  for (int depth = 0; depth < TOKEN_DEPTH + 3; ++depth) level.tokenize(("L" + std::to_string(depth)).c_str());
  EXPECT_EQ(level.tokenCount, 0);
  // The three lines beyond the limit still count as depth, so they need their own releases before
  // the last kept line is on top again.
  for (int depth = 0; depth < 3; ++depth) level.releaseTokens();
  ASSERT_EQ(level.tokenCount, 1);
  EXPECT_EQ(level.tokens[0], "L" + std::to_string(TOKEN_DEPTH - 1));
  for (int depth = 0; depth < TOKEN_DEPTH; ++depth) level.releaseTokens();
  EXPECT_EQ(level.tokenDepth, 0);
}

}  // namespace

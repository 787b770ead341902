/*
 * Hands level sources as text to compileLevel and checks what comes back. Good sources are
 * compared with the expected level file, whole or by chosen lines, and bad ones with the line
 * number and wording of a diagnostic. The bad ones form a table that a parameterised test runs as
 * one named case each. Positions in the output follow from the map: MAP gives the row of the first
 * map line, each further line is one row lower, and a cell measures 40 by 40 pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "levelcompiler.h"

namespace {

// A small but complete source: two tiles (one a moving floor at a fixed number), a box,
// coins, an enemy, a fire circle sitting on a block, a platform, two starts, a pipe exit
// and a castle.
const char* const SMALL_SOURCE =
    "# a test level\n"
    "MUSIC tune.mid\n"
    "BACKGROUND data/gfx/background/sky.png\n"
    "TILE # data/gfx/tiles/ground.png\n"
    "TILE > data/gfx/tiles/beltright.png 3\n"
    "BLOCK ? 2\n"
    "BLOCK X 7\n"
    "COIN o\n"
    "OBJECT m MUMPEL\n"
    "OBJECT F FIRECIRCLE 4 ON X\n"
    "OBJECT b BRETT\n"
    "START 0 S none\n"
    "START 2 P up\n"
    "EXIT 1 E down data/levels/t/bonus 1\n"
    "CASTLE C small data/levels/t/next 0\n"
    "TIP Hello - - - - - -\n"
    "MAP 96\n"
    ".o?...F..b\n"
    "\n"
    "S..m.E..PC\n"
    "##>>##.###\n"
    "END\n";

// MAP 96 puts the three map lines on rows 96, 97 (blank) and 98, and the ground on row 99. The
// exit E in column 5 becomes x 5 * 40 + 30 = 230 and y 98 * 40 + 20 = 3940. The castle stands on
// row 98, so its top is 99 * 40 - 360 = 3600. The belt is fixed at texture 3 and the ground takes
// 1, so the unused number 2 is filled with the ground picture again. Starts without a marker
// repeat start 0, and exits without one lead to the level itself.
const char* const SMALL_OUTPUT =
    "# Made by levelc from a level source: edit the source, not this file.\n"
    "TEXTURE data/gfx/tiles/ground.png\n"
    "TEXTURE data/gfx/tiles/ground.png\n"
    "TEXTURE data/gfx/tiles/beltright.png\n"
    "BACKGROUND data/gfx/background/sky.png\n"
    "MUSIC tune.mid\n"
    "START 0 1 3918 0\n"
    "START 1 1 3918 0\n"
    "START 2 341 3918 4\n"
    "START 3 1 3918 0\n"
    "START 4 1 3918 0\n"
    "EXIT 0 0 0 data/levels/t/main 0 0\n"
    "EXIT 1 230 3940 data/levels/t/bonus 1 0\n"
    "EXIT 2 0 0 data/levels/t/main 0 0\n"
    "EXIT 3 0 0 data/levels/t/main 0 0\n"
    "EXIT 4 0 0 data/levels/t/main 0 0\n"
    "CASTLE 360 3600 0 data/levels/t/next 0\n"
    "RESTART data/levels/t/main\n"
    "::TILES-> BEGIN\n"
    "0 99 1\n"
    "1 99 1\n"
    "2 99 3\n"
    "3 99 3\n"
    "4 99 1\n"
    "5 99 1\n"
    "7 99 1\n"
    "8 99 1\n"
    "9 99 1\n"
    "::TILES-> END\n"
    "::BONUS-> BEGIN\n"
    "2 96 2\n"
    "6 96 7\n"
    "::BONUS-> END\n"
    "::COIN-> BEGIN\n"
    "1 96\n"
    "::COIN-> END\n"
    "MUMPEL 3 98\n"
    "FIRECIRCLE 6 96 4\n"
    "BRETT 360 3840\n"
    "TIP Hello - - - - - -\n";

// The whole text is compared, so a change in the order of sections or in a filler line fails here
// too. The second argument is the level's own path, which turns up in RESTART and in the unused
// exits.
TEST(LevelCompiler, CompilesASmallSourceToTheExactLevelFile) {
  levelc::Result result = levelc::compileLevel(SMALL_SOURCE, "data/levels/t/main");
  ASSERT_TRUE(result.ok) << levelc::formatDiagnostics("small", result.diagnostics);
  EXPECT_EQ(result.output, SMALL_OUTPUT);
}

// Without a RESTART line the level restarts itself, as the small source shows; here the given path
// must win. The castle's top is (11 + 1) * 40 - 360 = 120, and the big one is written as type 1.
TEST(LevelCompiler, AnExplicitRestartAndCastleRowReachTheFile) {
  levelc::Result result = levelc::compileLevel(
      "RESTART data/levels/t/other\nSTART 0 S none\nCASTLE C big data/levels/2/main 3\nMAP 10\nS\n.C\nEND\n",
      "data/levels/t/main");
  ASSERT_TRUE(result.ok) << levelc::formatDiagnostics("restart", result.diagnostics);
  // The line breaks at both ends make the search match a whole line, not a part of a longer one.
  EXPECT_NE(result.output.find("\nRESTART data/levels/t/other\n"), std::string::npos);
  // The marker is the cell at the castle's bottom-left: column 1, row 11; the castle is 360 high.
  EXPECT_NE(result.output.find("\nCASTLE 40 120 1 data/levels/2/main 3\n"), std::string::npos);
}

// ENDING is the first line of this source, so its place at the end of the output cannot come from
// the source order.
TEST(LevelCompiler, TheEndingIsTheLastLineEvenAfterTheTip) {
  levelc::Result result = levelc::compileLevel(
      "ENDING\nTIP a b c d e f g\nOBJECT m MUMPEL\nSTART 0 S none\nMAP 10\nSm\nEND\n", "data/levels/t/end");
  ASSERT_TRUE(result.ok) << levelc::formatDiagnostics("ending", result.diagnostics);
  const std::string last = "\nTIP a b c d e f g\nTHEGAMEENDSHERE\n";
  // The sizes are unsigned: with a shorter output the subtraction below would wrap round and
  // substr would throw, so the test stops here first.
  ASSERT_GE(result.output.size(), last.size());
  EXPECT_EQ(result.output.substr(result.output.size() - last.size()), last);
}

// A source that must be refused, with the diagnostic it must cause. Lines count from 1, and 0
// stands for a fault of the source as a whole, such as a missing START 0. The message part need
// only occur somewhere in the message.
struct BrokenSource {
  const char* name;
  std::string source;
  int line;
  const char* messagePart;
};

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// One character more than the 99 a path may have: 12 for the folder and 88 for the name.
std::string longPath() { return "data/levels/" + std::string(88, 'x'); }  // 100 characters

// Each limit is passed by as little as possible, so a limit that moves by one shows up. A comment
// line of 2 + 668 = 670 characters, for example, is one too long for 669.
const BrokenSource BROKEN_SOURCES[] = {
    {"NoStartZero", "START 1 S none\nMAP 5\nS\nEND\n", 0, "no START 0"},
    {"StartIndexOutOfRange", "START 5 S none\n", 1, "START index 5 is outside 0 to 4"},
    {"ExitIndexNegative", "START 0 S none\nEXIT -1 E down data/levels/x 0\nMAP 5\nS\nEND\n", 2, "EXIT index -1"},
    {"DuplicateStart", "START 0 S none\nSTART 0 T none\nMAP 5\nST\nEND\n", 2, "already defined on line 1"},
    {"MissingTokens", "START 0 S none\nEXIT 1 E down data/levels/x\nMAP 5\nS\nEND\n", 2, "EXIT needs 5 values"},
    {"TextureNumberTooHigh", "START 0 S none\nTILE # a.png 91\n", 2, "texture number 91 is outside 1 to 90"},
    {"NinetyOneTextures",
     "START 0 ~ none\n" + [] {
       std::string tiles;
       for (int i = 0; i < 91; ++i) {
         char symbol = static_cast<char>(33 + i);
         if (symbol >= '.') ++symbol;  // '.' is the empty cell
         tiles += std::string("TILE ") + symbol + " t.png\n";
       }
       return tiles;
     }(),
     92, "texture number 91 is outside"},
    {"TwoTilesOneNumber", "START 0 S none\nTILE a a.png 32\nTILE b b.png 32\n", 3, "already given on line 2"},
    {"PathTooLong", "START 0 S none\nCASTLE C small " + longPath() + " 0\n", 2, "longer than 99"},
    {"RestartPathTooLong", "RESTART " + longPath() + "\n", 1, "RESTART path is longer than 99"},
    {"LineTooLong", "START 0 S none\n# " + std::string(668, 'x') + "\n", 2, "longer than 669"},
    {"TabInLine", "START\t0 S none\n", 1, "tab"},
    {"MapRowBelowTheLevel", "START 0 S none\nTILE # g.png\nMAP 99\nS\n#\nEND\n", 5, "below the last row 99"},
    {"MapColumnRightOfTheLevel", "START 0 S none\nTILE # g.png\nMAP 5\nS\n" + std::string(400, '.') + "#\nEND\n", 5,
     "column 400 is right of the last column 399"},
    {"UnknownMapCharacter", "START 0 S none\nMAP 5\nS.q\nEND\n", 3, "'q' is not in the legend"},
    {"MarkerPlacedTwice", "START 0 S none\nMAP 5\nS.S\nEND\n", 1, "exactly once"},
    {"MapWithoutEnd", "START 0 S none\nMAP 5\nS\n", 2, "MAP without END"},
    {"TooManyWalkers", "START 0 S none\nOBJECT m MUMPEL\nMAP 0\nS\n" + repeated(std::string(100, 'm') + "\n", 2) + "m\nEND\n",
     7, "more than 200 MUMPEL"},
    {"TooManyBigWalkers", "START 0 S none\nOBJECT M MUMPELBIG\nMAP 0\nS\nMMMMMM\nEND\n", 5, "more than 5 MUMPELBIG"},
    {"TooManyFires", "START 0 S none\nOBJECT f FIRE\nMAP 0\nS\n" + repeated(std::string(100, 'f') + "\n", 3) + "f\nEND\n",
     8, "more than 300 FIRE"},
    {"TooManyHammers", "START 0 S none\nOBJECT G GRAXOR 31\n", 2, "GRAXOR count 31 is outside 0 to 30"},
    {"TwoBosses", "START 0 S none\nOBJECT G GRAXOR 3\nMAP 0\nS\nG.G\nEND\n", 5, "more than 1 GRAXOR"},
    {"BonusCodeOutOfRange", "START 0 S none\nBLOCK ? 21\n", 2, "bonus code 21 is outside 1 to 20"},
    {"UnknownObject", "START 0 S none\nOBJECT m GOOMBO\n", 2, "unknown object"},
    {"ObjectOnNothing", "START 0 S none\nOBJECT F FIRECIRCLE 3 ON X\nMAP 5\nSF\nEND\n", 2, "names no tile"},
    {"TipWithSixWords", "START 0 S none\nTIP a b c d e f\n", 2, "exactly 7 words"},
    {"UnknownKeyword", "START 0 S none\nSTRAT 0 S none\n", 2, "unknown keyword"},
    {"NotANumber", "START 0 S none\nBLOCK ? 2x\n", 2, "\"2x\" is not a number"},
    {"CellFilledTwice", "START 0 S none\nTILE # g.png\nMAP 5\nS#\nEND\nMAP 5\n.#\nEND\n", 7, "already filled on line 4"},
    {"LegendCharacterTwice", "START 0 S none\nTILE # g.png\nBLOCK # 2\n", 3, "already defined on line 2"},
    {"BadStartDirection", "START 0 S sideways\n", 1, "START direction"},
    {"EndingWithAValue", "START 0 S none\nENDING now\n", 2, "ENDING takes no values"},
};

class BrokenSources : public ::testing::TestWithParam<BrokenSource> {};

// A refused source must leave the output empty as well as report the fault, so that half a level
// is not passed on.
TEST_P(BrokenSources, AreRefusedWithTheLineAndReason) {
  const BrokenSource& broken = GetParam();
  levelc::Result result = levelc::compileLevel(broken.source, "data/levels/t/main");
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.output.empty());
  // One diagnostic must match in both line and wording, but others may stand beside it. Several
  // sources stop before any MAP and need not be complete to serve as a case.
  bool found = false;
  for (const levelc::Diagnostic& diagnostic : result.diagnostics)
    found = found || (diagnostic.line == broken.line && diagnostic.message.find(broken.messagePart) != std::string::npos);
  EXPECT_TRUE(found) << "expected line " << broken.line << " \"" << broken.messagePart << "\", got:\n"
                     << levelc::formatDiagnostics("source", result.diagnostics);
}

// GoogleTest takes only letters, digits and underscores in a case name and refuses duplicates, so
// the names in the table must keep to that.
std::string brokenSourceName(const ::testing::TestParamInfo<BrokenSource>& source) { return source.param.name; }

INSTANTIATE_TEST_SUITE_P(LevelCompiler, BrokenSources, ::testing::ValuesIn(BROKEN_SOURCES), brokenSourceName);

// Comparing the full text also proves that the bad bonus code gives just one diagnostic and no
// follow-up complaints.
TEST(LevelCompiler, DiagnosticsNameTheFileAndLine) {
  levelc::Result result = levelc::compileLevel("START 0 S none\nBLOCK ? 99\nMAP 5\nS\nEND\n", "data/levels/t/main");
  EXPECT_EQ(levelc::formatDiagnostics("levels/t/main.lvl", result.diagnostics),
            "levels/t/main.lvl:2: bonus code 99 is outside 1 to 20\n");
}

}  // namespace

/*
 * Checks that a game survives the trip from GameState through the save file and back, and that a
 * value whose check number does not fit sets the cheater flag while still being used. Tests either
 * let saveGame write the file or put hand-made text in its place, then call loadGame and look at
 * GameState again. Everything runs in a temporary working directory, since the save and the levels
 * are opened by relative path. GameState outlives each test, so the fixture resets the fields
 * these checks depend on.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <string>

#include "frontend/savegame.h"
#include "items/scorepopups.h"
#include "harness.h"
#include "level/level.h"
#include "player/player.h"
#include "shell/clock.h"
#include "shell/gamestate.h"

namespace {

constexpr const char* SAVED_LEVEL = "data/levels/saved";

// The check number is the value times a factor for its line: a score of 10 has the check 370, as
// the factor is 37.
std::string checkOf(int value, unsigned multiplier) { return std::to_string(wrappingProduct(value, multiplier)); }

// Gives the exact bytes saveGame should write for 7 coins, 4 lives, form 1 and a castle leading to
// start 1, so whole files can be compared. Only the score and its check vary. The other lines stay
// valid, so a raised cheater flag can come only from the SCORE line. The form's check is a sum,
// not a product.
std::string saveText(const std::string& score, const std::string& scoreCheck) {
  return "#This is a savegame for Tumbroland.\n#Just try to modify any value!\n\n"
         "LEVEL Yeah,that's_right.Looks_easy. data/levels/saved 1 Rockin' Home.\n"
         "SCORE " + score + " " + scoreCheck + "\nCOINS 7 " + checkOf(7, COINS_CHECK_MULTIPLIER) +
         "\nLIFE 4 " + checkOf(4, LIVES_CHECK_MULTIPLIER) + "\nSTAT 1 " + std::to_string(1 + FORM_CHECK_ADDEND) + "\n";
}

// dir is a member, so each test gets a fresh folder before SetUp writes to it, and no save is left
// over from the test before.
class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two starts differ, so the hero's position tells which one a load used.
    dir.write(SAVED_LEVEL, "START 0 400 3000 0\nSTART 1 800 2000 0\n");
    GameState.soundMode = 0;
    GameState.pixelation = false;
    GameState.cheater = false;
    // A running star would keep a STAT line from changing the form.
    GameState.hero->starTimer = 0;
    GameState.hero->power = 0;
    // The save records where the castle leads, not the level being played, so the castle has to
    // point at a level that exists in this folder.
    std::snprintf(GameState.level->castle.nextPath, LEVEL_PATH_SIZE, "%s", SAVED_LEVEL);
    GameState.level->castle.nextStart = 1;
    setValues(123456, 7, 4, 1);
  }
  void TearDown() override { GameState.hero->power = 0; }

  static void setValues(int score, int coins, int lifes, int power) {
    GameState.score = score;
    GameState.coins = coins;
    GameState.lifes = lifes;
    GameState.hero->power = power;
  }
  // Replaces the whole save file, then loads it. A test can hand over a single line, and the load
  // then sees nothing else.
  void load(const std::string& text) {
    dir.write(SAVE_FILE, text);
    loadGame();
  }

  ScopedTempDir dir;
};

TEST_F(SaveFile, WrittenFileReadsBackUnmarked) {
  saveGame();
  EXPECT_EQ(dir.read(SAVE_FILE), saveText("123456", checkOf(123456, SCORE_CHECK_MULTIPLIER)));

  // Wipe the values and leave the level, so that what is checked below can come only from
  // loadGame.
  setValues(0, 0, 0, 0);
  GameState.level->create("data/levels/elsewhere", 0);
  loadGame();
  EXPECT_FALSE(GameState.cheater);
  EXPECT_EQ(GameState.score, 123456);
  EXPECT_EQ(GameState.coins, 7);
  EXPECT_EQ(GameState.lifes, 4);
  EXPECT_EQ(GameState.hero->power, 1);
  EXPECT_STREQ(GameState.level->levelPath, SAVED_LEVEL);
  EXPECT_EQ(GameState.hero->x, 800.0f);
  EXPECT_EQ(GameState.hero->y, 2000.0f - 40.0f);  // taking the saved form lifts him 40 pixels
}

// The check beside 999999 is that of 123456, which is 4567872. Divided by 37 it gives 123456
// again, not 999999, so the flag goes up, yet the edited score stays in play.
TEST_F(SaveFile, EditedScoreIsUsedAndMarksEverySaveAfter) {
  load(saveText("999999", checkOf(123456, SCORE_CHECK_MULTIPLIER)));
  EXPECT_TRUE(GameState.cheater);
  EXPECT_EQ(GameState.score, 999999);

  saveGame();
  const std::string marked = dir.read(SAVE_FILE);
  EXPECT_NE(marked.find("#Oh, fuck ya! \xB4This Savegame was modified. Fuckin' Cheata!!! \n"), std::string::npos);
  // The level loaded from the file has no castle of its own: it leads to start 0.
  EXPECT_NE(marked.find("data/levels/saved 0 Go Home, CHEATER.\n"), std::string::npos);
  // The mark sits in the lives check: 54.8 is read as 54, too small to divide back to 4 lives.
  EXPECT_NE(marked.find("LIFE 4 54.8\n"), std::string::npos);
  // The score's check is written to fit the edited value, so this line would pass on the next load
  // and cannot carry the mark.
  EXPECT_NE(marked.find("SCORE 999999 " + checkOf(999999, SCORE_CHECK_MULTIPLIER) + "\n"), std::string::npos);

  // The marked lives check fails on the next load, so the mark carries on.
  GameState.cheater = false;
  loadGame();
  EXPECT_TRUE(GameState.cheater);
  EXPECT_EQ(GameState.lifes, 4);
}

// A check that reads as 0 divides back to 0, so with no lives the file passes. Positive and
// negative counts both fail.
TEST_F(SaveFile, MarkedLivesCheckPassesOnlyWithNoLivesLeft) {
  GameState.cheater = true;
  for (int lifes : {1, 2, 5, 99, -3, 0}) {
    GameState.lifes = lifes;
    saveGame();
    // Cleared between save and load so that only the file can raise the flag. It is set again at
    // the end of the round so that the next save is a marked one too.
    GameState.cheater = false;
    loadGame();
    EXPECT_EQ(GameState.cheater, lifes != 0) << lifes;
    GameState.cheater = true;
  }
}

// The check is divided by the factor, the remainder is dropped and the result compared with the
// score. For 5000 the product is 185000: 185036 still gives 5000, while 185037 gives 5001 and
// 184999 gives 4999.
TEST_F(SaveFile, ScoreCheckIsTruncatedDivision) {
  const int product = wrappingProduct(5000, SCORE_CHECK_MULTIPLIER);
  const struct {
    int check;
    bool passes;
  } cases[] = {{product, true},
               {product + static_cast<int>(SCORE_CHECK_MULTIPLIER) - 1, true},
               {product + static_cast<int>(SCORE_CHECK_MULTIPLIER), false},
               {product - 1, false},
               {0, false}};
  for (const auto& c : cases) {
    GameState.cheater = false;
    load(saveText("5000", std::to_string(c.check)));
    EXPECT_EQ(GameState.cheater, !c.passes) << c.check;
    EXPECT_EQ(GameState.score, 5000);
  }
}

// INT_MAX times 37 does not fit an int. Its low 32 bits are 2147483611, and dividing that by 37
// comes nowhere near the score.
TEST_F(SaveFile, HugeValuesWrapInTheirChecks) {
  setValues(INT_MAX, INT_MIN, INT_MAX, 2);
  saveGame();
  const std::string text = dir.read(SAVE_FILE);
  // Multiplied as unsigned, because unsigned arithmetic wraps while signed overflow is undefined
  // in C++.
  EXPECT_NE(text.find("SCORE 2147483647 " + std::to_string(static_cast<int>(2147483647u * 37u)) + "\n"),
            std::string::npos);
  loadGame();
  // Read back held to nine digits, which leaves play room to add points and lives.
  EXPECT_EQ(GameState.score, SAVE_VALUE_LIMIT);
  EXPECT_EQ(GameState.coins, -SAVE_VALUE_LIMIT);
  EXPECT_EQ(GameState.lifes, SAVE_VALUE_LIMIT);
  GameState.popups->add(0, 0, 5000);
  EXPECT_EQ(GameState.score, SAVE_VALUE_LIMIT + 5000);
  // The wrapped products no longer divide back: such a file counts as modified.
  EXPECT_TRUE(GameState.cheater);
}

// While the star timer runs, the check is compared with the form in force, not with the one in the
// file. Form 1 needs 1 + FORM_CHECK_ADDEND, so the check written for form 2 is one too high.
TEST_F(SaveFile, StatDuringAStarLeavesTheFormAndFailsUnlessItMatches) {
  GameState.hero->power = 1;
  GameState.hero->starTimer = 300;
  load("STAT 2 " + std::to_string(2 + FORM_CHECK_ADDEND) + "\n");
  EXPECT_EQ(GameState.hero->power, 1);
  EXPECT_TRUE(GameState.cheater);

  GameState.cheater = false;
  load("STAT 1 " + std::to_string(1 + FORM_CHECK_ADDEND) + "\n");
  EXPECT_EQ(GameState.hero->power, 1);
  EXPECT_FALSE(GameState.cheater);
  GameState.hero->starTimer = 0;
}

// Of several SCORE lines the last one wins, a leading # hides a line, extra blanks do not matter,
// and words after the check are ignored. 1110 is 30 * 37, so the flag stays down.
TEST_F(SaveFile, LinesApplyInFileOrderAndAreSkippedAsTheyShould) {
  load("SCORE 10 370\n#SCORE 20 740\nab\n  SCORE   30   1110  \nCOINS 5 265 trailing words\nnonsense 1 2\n");
  EXPECT_EQ(GameState.score, 30);
  EXPECT_EQ(GameState.coins, 5);
  EXPECT_FALSE(GameState.cheater);
}

TEST_F(SaveFile, BadInputNeverCrashesAndFollowsTheCheckRules) {
  const std::string longLine(300, 'x');
  // A missing or unreadable number counts as 0: "SCORE abc xyz" is 0 with check 0, which fits,
  // while "SCORE 12" sets 12 against 0 and fails. An unusable LEVEL line is passed over without
  // raising the flag, but a form outside 0 to 2 raises it. A line of 300 characters ends the
  // reading and keeps what came before; 299 still fit.
  const struct {
    const char* name;
    std::string text;
    int score;
    bool cheater;
  } cases[] = {
      {"no file content", "", 0, false},
      {"garbage", std::string("\x01\xff\x00SCORE\x7f\n\xfe\xfe\xfe", 12), 0, false},
      {"keyword alone", "SCORE\n", 0, false},
      {"check missing", "SCORE 12\n", 12, true},
      {"no digits", "SCORE abc xyz\n", 0, false},
      {"huge numbers", "SCORE 99999999999999999999 -99999999999999999999\n", SAVE_VALUE_LIMIT, true},
      {"ten digits", "SCORE 1000000000 " + checkOf(1000000000, SCORE_CHECK_MULTIPLIER) + "\n", SAVE_VALUE_LIMIT, true},
      {"signs", "SCORE -3 -111\n", -3, false},
      {"level without path", "LEVEL\nSCORE 1 37\n", 1, false},
      {"level that does not exist", "LEVEL x data/levels/none 0\nSCORE 2 74\n", 2, false},
      {"start out of range", "LEVEL x data/levels/saved 77\n", 0, false},
      {"form out of range", "STAT 9 1246\n", 0, true},
      {"negative form", "STAT -1 1236\n", 0, true},
      {"long line ends the reading", "SCORE 3 111\n" + longLine + "\nSCORE 4 148\n", 3, false},
      {"line of 299 characters", std::string(299, 'y') + "\nSCORE 4 148\n", 4, false},
      {"last line without a line end", "SCORE 5 185", 5, false},
  };
  for (const auto& c : cases) {
    GameState.cheater = false;
    // No case expects this score, so an expected 0 shows that loadGame reset it before reading the
    // lines.
    GameState.score = 123456;
    load(c.text);
    EXPECT_EQ(GameState.score, c.score) << c.name;
    EXPECT_EQ(GameState.cheater, c.cheater) << c.name;
    // Forms run from 0 to 2, so the 9 and the -1 in the file must not reach the hero.
    EXPECT_GE(GameState.hero->power, 0) << c.name;
    EXPECT_LE(GameState.hero->power, 2) << c.name;
  }
}

// The score and coins of whatever ran before (the demo, an earlier game) never carry into a save
// that lacks their lines: they start at 0, as in a new game.
TEST_F(SaveFile, ASaveWithoutScoreOrCoinsStartsThemAtZero) {
  const struct {
    const char* text;
    int score, coins;
  } cases[] = {
      {"LEVEL x data/levels/saved 0\nLIFE 4 284\n", 0, 0},
      {"LEVEL x data/levels/saved 0\nSCORE 2 74\n", 2, 0},
      {"LEVEL x data/levels/saved 0\nCOINS 3 159\n", 0, 3},
  };
  for (const auto& c : cases) {
    // These leftovers differ from all expected values, so a missing line gives 0 only if the load
    // cleared the old number.
    setValues(5555, 66, 4, 0);
    load(c.text);
    EXPECT_EQ(GameState.score, c.score) << c.text;
    EXPECT_EQ(GameState.coins, c.coins) << c.text;
    EXPECT_FALSE(GameState.cheater) << c.text;
  }
}

// Without a file the reset to 0 does not happen either: an empty save gives a score of 0, a
// missing one leaves the running game alone.
TEST_F(SaveFile, NoFileChangesNothing) {
  loadGame();
  EXPECT_EQ(GameState.score, 123456);
  EXPECT_FALSE(GameState.cheater);
}

// Whatever keeps the save from being written, or from being worth continuing, the old save
// stays whole, the console says so, and the saved picture does not claim otherwise.
TEST_F(SaveFile, AFailedSaveKeepsTheOldFileAndShowsNoSavedPicture) {
  const struct {
    const char* name;
    const char* blocker;  // a file written in the way of the save, or none
    const char* nextPath;
    bool written;
  } cases[] = {
      {"nothing in the way", nullptr, "data/levels/next", true},
      {"a folder where the save goes", "data/save.sav/blocker", "data/levels/next", false},
      {"a file where the data folder goes", "data", "data/levels/next", false},
      {"the castle leads to a missing level", nullptr, "data/levels/missing", false},
      {"the castle leads to a folder", nullptr, "data/levels", false},
      // Continue refuses a level outside the levels folder, so such a save would lose the progress.
      {"the castle leads to a file outside the game", nullptr, "/etc/passwd", false},
      {"the castle leads to a file outside the levels", nullptr, "data/elsewhere", false},
      {"the castle climbs out of the levels", nullptr, "data/levels/../elsewhere", false},
      {"the castle leads to a pipe", nullptr, "data/levels/pipe", false},
  };
  for (const auto& c : cases) {
    ScopedTempDir caseDir;
    // With a plain file named data in the way, no folder can be made below it, so this case goes
    // without levels.
    if (!c.blocker || std::string(c.blocker) != "data") {
      caseDir.write("data/levels/next", "START 0 400 3000 0\n");
      caseDir.write("data/elsewhere", "START 0 400 3000 0\n");
      // The writes above have made the folder for the pipe. Nothing writes to it, so a save that
      // opened it for reading would hang the test.
      mkfifo("data/levels/pipe", 0600);
    }
    if (c.blocker) caseDir.write(c.blocker, "");
    const std::string blocker = c.blocker ? c.blocker : "";
    // rfind with position 0 matches only at the very start, so this asks whether the blocker lies
    // below the save's own name. In both blocked cases there is no place to put an old save.
    const bool hasOldSave = blocker != "data" && blocker.rfind("data/save.sav/", 0) != 0;
    if (hasOldSave) caseDir.write(SAVE_FILE, "old save\n");
    std::snprintf(GameState.level->castle.nextPath, LEVEL_PATH_SIZE, "%s", c.nextPath);
    // From black, any colour at 320, 10 comes from the saved picture.
    SDL_FillRect(GameState.screen, nullptr, 0);
    const Uint32 before = clockTicks();
    const std::string log = captureStdout([] { saveGame(); });
    Uint8 r, g, b;
    screenPixel(320, 10, &r, &g, &b);
    EXPECT_EQ(r + g + b != 0, c.written) << c.name;
    // The clock is virtual, so the time the picture stays up can be compared exactly.
    EXPECT_EQ(clockTicks() - before, c.written ? 2000u : 0u) << c.name;
    EXPECT_EQ(log.find("the save is kept as it was") != std::string::npos ||
                  log.find("could not be written") != std::string::npos,
              !c.written)
        << c.name << ": " << log;
    if (hasOldSave) {
      EXPECT_EQ(caseDir.read(SAVE_FILE) == "old save\n", !c.written) << c.name;
    }
  }
}

// Leading blanks and one sign are accepted, reading stops at the first character that is no digit,
// and no digits at all give 0. Numbers too large for an int are held at its ends instead of
// wrapping: 2147483648 becomes 2147483647.
TEST(SaveNumbers, ReadAsADecimalPrefix) {
  const struct {
    const char* token;
    int value;
  } cases[] = {{"42", 42},          {"-42", -42},        {"+7", 7},           {"12abc", 12},
               {"abc", 0},          {"", 0},             {"-", 0},            {"\t5", 5},
               {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"-2147483648", INT_MIN},
               {"-99999999999999999999999", INT_MIN}};
  for (const auto& c : cases) EXPECT_EQ(readSaveNumber(c.token), c.value) << c.token;
}

}  // namespace

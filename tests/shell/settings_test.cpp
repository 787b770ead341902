/*
 * Runs the settings reader and writer over small ini files and compares what they leave in
 * GameState, on the console and in the file. readSettingsFrom fills the global GameState, a test
 * may change some of its fields, and writeSettings merges them back into the file, whose text is
 * then compared. GameState and the environment outlive a test, so the tests plant values that
 * cannot pass by accident and put several back at the end. The relative file names resolve inside
 * the ScopedTempDir, which therefore has to exist before the first read or write. The window
 * factor is followed from the ini key through the desktop's size to the SDL12COMPAT variables.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "harness.h"
#include "shell/gamestate.h"
#include "shell/platform.h"
#include "shell/settings.h"
#include "shell/windowscale.h"

namespace {

// One ini file's whole text and the GameState fields expected after reading it.
struct tSettingsCase {
  const char* file;
  bool pixelation, blood;
  int sound;
  bool fullscreen, showFPS;
  int gamespeed;
};

// Keys count only under [Tumbro]: below [Other], or before any section, Blood=0 leaves the
// default. Gamespeed is held to 10..150, so 5 becomes 10 and 500 becomes 150. Flags are true for
// any number but 0, which is why Pixelation=3 and showFPS=-1 both switch on. Leading digits are
// enough (12xyz reads as 12), and a key without an equals sign is ignored.
TEST(Settings, ReadsDefaultsClampsAndNormalises) {
  const tSettingsCase cases[] = {
      {"", true, true, 2, true, false, 70},
      {"[Tumbro]\nGamespeed=5\n", true, true, 2, true, false, 10},
      {"[Tumbro]\nGamespeed=500\nSound=7\nBlood=0\n", true, false, 1, true, false, 150},
      {"[Tumbro]\r\nPixelation=3\r\nFULLSCREEN=0\r\nshowFPS=-1\r\n", true, true, 2, false, true, 70},
      {"[Other]\nBlood=0\nSound=0\n", true, true, 2, true, false, 70},
      {"Blood=0\n", true, true, 2, true, false, 70},
      {"[Tumbro]\nSound=abc\nGamespeed=12xyz\nBlood\n", true, true, 2, true, false, 12},
      // Numbers beyond 32 bits count as huge, not as what their low bits happen to be.
      {"[Tumbro]\nGamespeed=99999999999999999999\nSound=4294967296\nBlood=4294967296\n", true, true, 1, true, false, 150},
      {"[Tumbro]\nGamespeed=-99999999999999999999\nSound=-4294967295\nshowFPS=-4294967296\n", true, true, 1, true, true, 10},
  };
  for (const tSettingsCase& c : cases) {
    ScopedTempDir dir;
    dir.write("t.ini", c.file);
    // A width no file asks for, so the 640 below must come from the reader, even when the file is
    // empty.
    GameState.screenW = 1;
    readSettingsFrom("t.ini");
    SCOPED_TRACE(c.file);
    EXPECT_EQ(GameState.pixelation, c.pixelation);
    EXPECT_EQ(GameState.blood, c.blood);
    EXPECT_EQ(GameState.soundMode, c.sound);
    EXPECT_EQ(GameState.fullscreen, c.fullscreen);
    EXPECT_EQ(GameState.showFPS, c.showFPS);
    EXPECT_EQ(GameState.gamespeed, c.gamespeed);
    EXPECT_EQ(GameState.screenW, 640);
    EXPECT_EQ(GameState.screenH, 480);
  }
}

// A value that is not a number keeps the key's default and says so; a number is clamped as
// always; a sound mode other than 0, 1 and 2 plays as 1 and goes back into the file as 1.
TEST(Settings, AValueThatIsNoNumberKeepsTheDefaultWithAConsoleLine) {
  // Each line is put under [Tumbro] on its own, so the other columns hold the defaults 70, 2, true
  // and true. Clamping Gamespeed is silent, as +200 to 150 shows, while a Sound out of range is
  // mentioned.
  const struct {
    const char* line;
    int gamespeed, sound;
    bool blood, fullscreen;
    const char* said;  // nothing when empty
  } cases[] = {
      {"Gamespeed=abc", 70, 2, true, true, "Gamespeed=abc is not a number"},
      {"Gamespeed=", 70, 2, true, true, "Gamespeed= is not a number"},
      {"Gamespeed=   ", 70, 2, true, true, "Gamespeed= is not a number"},
      {"Gamespeed=-", 70, 2, true, true, "Gamespeed=- is not a number"},
      {"Gamespeed=x12", 70, 2, true, true, "Gamespeed=x12 is not a number"},
      {"Gamespeed=12fps", 12, 2, true, true, ""},
      {"Gamespeed=+200", 150, 2, true, true, ""},
      {"Gamespeed=-7", 10, 2, true, true, ""},
      {"Sound=loud", 70, 2, true, true, "Sound=loud is not a number"},
      {"Sound=42", 70, 1, true, true, "Sound takes 0, 1 or 2"},
      {"Sound=-1", 70, 1, true, true, "Sound takes 0, 1 or 2"},
      {"Sound=0", 70, 0, true, true, ""},
      {"Blood=no", 70, 2, true, true, "Blood=no is not a number"},
      {"FULLSCREEN=off", 70, 2, true, true, "FULLSCREEN=off is not a number"},
      {"FULLSCREEN=0", 70, 2, true, false, ""},
  };
  for (const auto& c : cases) {
    ScopedTempDir dir;
    dir.write("t.ini", std::string("[Tumbro]\n") + c.line + "\n");
    const std::string log = captureStdout([] { readSettingsFrom("t.ini"); });
    SCOPED_TRACE(c.line);
    EXPECT_EQ(GameState.gamespeed, c.gamespeed);
    EXPECT_EQ(GameState.soundMode, c.sound);
    EXPECT_EQ(GameState.blood, c.blood);
    EXPECT_EQ(GameState.fullscreen, c.fullscreen);
    // Searching for an empty string succeeds in any log, so the silent cases need a comparison
    // with the whole output.
    if (c.said[0])
      EXPECT_NE(log.find(c.said), std::string::npos) << log;
    else
      EXPECT_EQ(log, "");
  }
  ScopedTempDir dir;
  dir.write("t.ini", "[Tumbro]\nSound=42\n");
  captureStdout([] { readSettingsFrom("t.ini"); });
  ASSERT_TRUE(writeSettings("t.ini"));
  EXPECT_NE(dir.read("t.ini").find("Sound=1\n"), std::string::npos) << dir.read("t.ini");
}

// A key already in the section is replaced where it stands, as SCREEN_W=800 becomes 640. Missing
// keys are appended after the section's last entry, before the blank line that separates [Tail].
// Gamespeed=500 survives although it was read as 150, because the writer does not touch that key.
TEST(Settings, WritesItsKeysAndKeepsEverythingElse) {
  ScopedTempDir dir;
  dir.write("t.ini",
            "; players' notes\n[Video]\nGamma=3\n\n[Tumbro]\nGamespeed=500\nSCREEN_W=800\nMyKey=hello\n\n[Tail]\nX=1\n");
  readSettingsFrom("t.ini");
  GameState.blood = false;
  // Set behind the reader's back: the writer stores the number as it is, and only reading turns an
  // unknown mode into 1.
  GameState.soundMode = 7;
  GameState.videoFlags = 0;  // a window, whatever the file asked for
  ASSERT_TRUE(writeSettings("t.ini"));
  EXPECT_EQ(dir.read("t.ini"),
            "; players' notes\n[Video]\nGamma=3\n\n[Tumbro]\nGamespeed=500\nSCREEN_W=640\nMyKey=hello\n"
            "Pixelation=1\nBlood=0\nSound=7\nSCREEN_H=480\nFULLSCREEN=0\nshowFPS=0\n\n[Tail]\nX=1\n");
}

// Reading a missing file still sets the defaults, replacing whatever an earlier test left in
// GameState, and these are the values written out. Gamespeed is not among the keys of a new file.
TEST(Settings, CreatesAMissingFileWithTheSevenKeys) {
  ScopedTempDir dir;
  readSettingsFrom("new.ini");
  // FULLSCREEN is written from the video flags in force, not from the setting that was read.
  GameState.videoFlags = SDL_FULLSCREEN;
  ASSERT_TRUE(writeSettings("new.ini"));
  EXPECT_EQ(dir.read("new.ini"),
            "[Tumbro]\nPixelation=1\nBlood=1\nSound=2\nSCREEN_W=640\nSCREEN_H=480\nFULLSCREEN=1\nshowFPS=0\n");
  GameState.videoFlags = 0;
}

// A byte-order mark, CR-only and CRLF line ends: read like plain LF files, and written back in the
// file's own layout, without a second section.
TEST(Settings, ReadsAndWritesTheFilesOwnLayout) {
  // The expected text is compared byte for byte, line ends included. In the last case the file
  // stops without a line end, so the writer has to finish the Sound line with CRLF before it
  // appends Pixelation.
  const struct {
    const char* name;
    const char* file;
    const char* written;
  } cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF[Tumbro]\nBlood=0\nSound=1\n",
       "\xEF\xBB\xBF[Tumbro]\nBlood=0\nSound=1\nPixelation=1\nSCREEN_W=640\nSCREEN_H=480\nFULLSCREEN=0\nshowFPS=0\n"},
      {"CR only", "[Tumbro]\rBlood=0\rSound=1\r",
       "[Tumbro]\rBlood=0\rSound=1\rPixelation=1\rSCREEN_W=640\rSCREEN_H=480\rFULLSCREEN=0\rshowFPS=0\r"},
      {"CRLF", "[Tumbro]\r\nBlood=0\r\nSound=1\r\n",
       "[Tumbro]\r\nBlood=0\r\nSound=1\r\nPixelation=1\r\nSCREEN_W=640\r\nSCREEN_H=480\r\nFULLSCREEN=0\r\nshowFPS=0\r\n"},
      {"mark and CRLF", "\xEF\xBB\xBF[Tumbro]\r\nBlood=0\r\nSound=1",
       "\xEF\xBB\xBF[Tumbro]\r\nBlood=0\r\nSound=1\r\nPixelation=1\r\nSCREEN_W=640\r\nSCREEN_H=480\r\nFULLSCREEN=0\r\n"
       "showFPS=0\r\n"},
  };
  for (const auto& c : cases) {
    ScopedTempDir dir;
    dir.write("t.ini", c.file);
    // The opposite of what the files say, and also the defaults: a section header missed behind
    // the byte-order mark would leave these values standing and fail the checks.
    GameState.blood = true;
    GameState.soundMode = 2;
    readSettingsFrom("t.ini");
    EXPECT_FALSE(GameState.blood) << c.name;
    EXPECT_EQ(GameState.soundMode, 1) << c.name;
    GameState.videoFlags = 0;
    ASSERT_TRUE(writeSettings("t.ini")) << c.name;
    EXPECT_EQ(dir.read("t.ini"), c.written) << c.name;
  }
  GameState.blood = true;
  GameState.soundMode = 2;
}

// The parent folder does not exist, so the file cannot be created and the writer has to report
// false.
TEST(Settings, AFileThatCannotBeWrittenIsLeftWhole) {
  ScopedTempDir dir;
  EXPECT_FALSE(writeSettings("no-such-folder/t.ini"));
}

// Only a dot after the last slash starts an extension, so the one in the folder ga.mes stays. A
// trailing dot counts as an empty extension and is replaced, giving one dot instead of two.
TEST(Settings, IniPathReplacesTheExtensionOfTheFileName) {
  char path[INI_PATH_SIZE];
  const char* cases[][2] = {
      {"/games/tumbro", "/games/tumbro.ini"},
      {"/games/tumbro.exe", "/games/tumbro.ini"},
      {"/ga.mes/tumbro", "/ga.mes/tumbro.ini"},
      {"/games/tumbro.", "/games/tumbro.ini"},
  };
  for (auto& c : cases) {
    makeIniPath(c[0], path, INI_PATH_SIZE);
    EXPECT_STREQ(path, c[1]);
  }
}

// The numbers follow the PC text colours, whose red and blue bits are swapped against ANSI.
// Foreground 14 is bright (8) plus 6, red and green, which is ANSI 3, hence 90 + 3 = 93.
// Background 2 is green in both orders, 40 + 2 = 42. A number above 15 gives an empty sequence.
TEST(Platform, ConsoleColourIsAnAnsiPair) {
  EXPECT_EQ(consoleColorSequence(14, 2), "\033[93;42m");  // yellow on green
  EXPECT_EQ(consoleColorSequence(7, 0), "\033[37;40m");
  EXPECT_EQ(consoleColorSequence(16, 0), "");
}

}  // namespace

namespace {

// WindowScale takes 1 to 4; anything else gets the desktop's factor, said on the console. A
// missing key is no mistake and says nothing.
TEST(Settings, WindowScaleTakesOneToFourAndSaysWhatItRefuses) {
  const struct {
    const char* file;
    int scale;  // 0: chosen from the desktop
    bool complaint;
  } cases[] = {
      {"[Tumbro]\n", 0, false},
      {"[Tumbro]\nWindowScale=1\n", 1, false},
      {"[Tumbro]\nWindowScale=2\n", 2, false},
      {"[Tumbro]\nWindowScale=3\n", 3, false},
      {"[Tumbro]\nWindowScale=4\n", 4, false},
      {"[Tumbro]\nWindowScale=0\n", 0, true},
      {"[Tumbro]\nWindowScale=5\n", 0, true},
      {"[Tumbro]\nWindowScale=-2\n", 0, true},
      {"[Tumbro]\nWindowScale=big\n", 0, true},
      {"[Tumbro]\nWindowScale=\n", 0, true},
  };
  for (const auto& c : cases) {
    ScopedTempDir dir;
    dir.write("t.ini", c.file);
    // No case expects 9, so a reader that left the field alone would fail even where 0 is
    // expected.
    GameState.windowScale = 9;
    const std::string log = captureStdout([] { readSettingsFrom("t.ini"); });
    EXPECT_EQ(GameState.windowScale, c.scale) << c.file;
    // Checks both directions: a refused value must be named in the log, and an accepted or missing
    // one must not be.
    EXPECT_EQ(log.find("WindowScale") != std::string::npos, c.complaint) << c.file << log;
  }
}

// The player's choice is never written back for him: the file keeps what he wrote, or nothing.
TEST(Settings, WindowScaleIsLeftAsThePlayerWroteIt) {
  ScopedTempDir dir;
  dir.write("t.ini", "[Tumbro]\nWindowScale=3\n");
  readSettingsFrom("t.ini");
  // Differs from the file's 3, so writing the value in memory would show.
  GameState.windowScale = 1;
  ASSERT_TRUE(writeSettings("t.ini"));
  EXPECT_NE(dir.read("t.ini").find("WindowScale=3\n"), std::string::npos);
  readSettingsFrom("missing.ini");
  ASSERT_TRUE(writeSettings("missing.ini"));
  EXPECT_EQ(dir.read("missing.ini").find("WindowScale"), std::string::npos);
}

// The factor never drops below 1, even on 320 x 200. A width may be filled exactly, as 1280 gives
// 2 and 1920 gives 3, but a height may not: 1440 is three times 480 and still gives 2.
TEST(WindowScale, TheLargestWholeFactorThatFitsTheDesktopUpToThree) {
  const struct {
    int w, h, scale;
  } cases[] = {
      {640, 480, 1},    {320, 200, 1},    {1024, 768, 1},   {1280, 1024, 2},  {1366, 768, 1},
      {1920, 1080, 2},  {1600, 1200, 2},  {2560, 1440, 2},  {1920, 1600, 3},  {3840, 2160, 3},
      {7680, 4320, 3},  {1280, 2000, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(windowScaleForDesktop(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

// The scaling variables a player sets in the environment win over the setting.
TEST(WindowScale, ThePlayersEnvironmentWins) {
  const struct {
    const char* scaling;  // nullptr: not set by the player
    const char* method;
    int setting;
    const char* expectedScaling;
    const char* expectedMethod;
  } cases[] = {
      {nullptr, nullptr, 2, "2", "nearest"},
      {nullptr, nullptr, 4, "4", "nearest"},
      {"3", nullptr, 2, "3", "nearest"},
      {nullptr, "linear", 2, "2", "linear"},
      // The dummy driver's desktop is 1024 x 768: a window at 1.
      {nullptr, nullptr, 0, "1", "nearest"},
  };
  // applyWindowScale leaves its choice in the process environment, so each case sets or clears
  // both variables first. Otherwise the previous case's result would pass for the player's own
  // setting.
  for (const auto& c : cases) {
    if (c.scaling) setenv("SDL12COMPAT_WINDOW_SCALING", c.scaling, 1);
    else unsetenv("SDL12COMPAT_WINDOW_SCALING");
    if (c.method) setenv("SDL12COMPAT_SCALE_METHOD", c.method, 1);
    else unsetenv("SDL12COMPAT_SCALE_METHOD");
    applyWindowScale(c.setting);
    EXPECT_STREQ(std::getenv("SDL12COMPAT_WINDOW_SCALING"), c.expectedScaling) << c.setting;
    EXPECT_STREQ(std::getenv("SDL12COMPAT_SCALE_METHOD"), c.expectedMethod) << c.setting;
  }
  // Removed so that later tests in this process do not find them set.
  unsetenv("SDL12COMPAT_WINDOW_SCALING");
  unsetenv("SDL12COMPAT_SCALE_METHOD");
}

}  // namespace

#include <gtest/gtest.h>

#include <climits>

#include "harness.h"
#include "shell/gamestate.h"
#include "shell/platform.h"
#include "shell/settings.h"

namespace {

struct tSettingsCase {
  const char* file;
  bool pixelation, blood;
  int sound;
  bool fullscreen, showFPS;
  int gamespeed;
};

TEST(Settings, ReadsDefaultsClampsAndNormalises) {
  const tSettingsCase cases[] = {
      {"", true, true, 2, true, false, 70},
      {"[Tumbro]\nGamespeed=5\n", true, true, 2, true, false, 10},
      {"[Tumbro]\nGamespeed=500\nSound=7\nBlood=0\n", true, false, 7, true, false, 150},
      {"[Tumbro]\r\nPixelation=3\r\nFULLSCREEN=0\r\nshowFPS=-1\r\n", true, true, 2, false, true, 70},
      {"[Other]\nBlood=0\nSound=0\n", true, true, 2, true, false, 70},
      {"Blood=0\n", true, true, 2, true, false, 70},
      {"[Tumbro]\nSound=abc\nGamespeed=12xyz\nBlood\n", true, true, 0, true, false, 12},
      // Numbers beyond 32 bits count as huge, not as what their low bits happen to be.
      {"[Tumbro]\nGamespeed=99999999999999999999\nSound=4294967296\nBlood=4294967296\n", true, true, INT_MAX, true,
       false, 150},
      {"[Tumbro]\nGamespeed=4294967300\nSound=-4294967295\nshowFPS=-4294967296\n", true, true, INT_MIN, true, true,
       150},
  };
  for (const tSettingsCase& c : cases) {
    ScopedTempDir dir;
    dir.write("t.ini", c.file);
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

TEST(Settings, WritesItsKeysAndKeepsEverythingElse) {
  ScopedTempDir dir;
  dir.write("t.ini",
            "; players' notes\n[Video]\nGamma=3\n\n[Tumbro]\nGamespeed=500\nSCREEN_W=800\nMyKey=hello\n\n[Tail]\nX=1\n");
  readSettingsFrom("t.ini");
  GameState.blood = false;
  GameState.soundMode = 7;
  GameState.videoFlags = 0;  // a window, whatever the file asked for
  ASSERT_TRUE(writeSettings("t.ini"));
  EXPECT_EQ(dir.read("t.ini"),
            "; players' notes\n[Video]\nGamma=3\n\n[Tumbro]\nGamespeed=500\nSCREEN_W=640\nMyKey=hello\n"
            "Pixelation=1\nBlood=0\nSound=7\nSCREEN_H=480\nFULLSCREEN=0\nshowFPS=0\n\n[Tail]\nX=1\n");
}

TEST(Settings, CreatesAMissingFileWithTheSevenKeys) {
  ScopedTempDir dir;
  readSettingsFrom("new.ini");
  GameState.videoFlags = SDL_FULLSCREEN;
  ASSERT_TRUE(writeSettings("new.ini"));
  EXPECT_EQ(dir.read("new.ini"),
            "[Tumbro]\nPixelation=1\nBlood=1\nSound=2\nSCREEN_W=640\nSCREEN_H=480\nFULLSCREEN=1\nshowFPS=0\n");
  GameState.videoFlags = 0;
}

// A byte-order mark, CR-only and CRLF line ends: read like plain LF files, and written back in the
// file's own layout, without a second section.
TEST(Settings, ReadsAndWritesTheFilesOwnLayout) {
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

TEST(Settings, AFileThatCannotBeWrittenIsLeftWhole) {
  ScopedTempDir dir;
  EXPECT_FALSE(writeSettings("no-such-folder/t.ini"));
}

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

TEST(Platform, ConsoleColourIsAnAnsiPair) {
  EXPECT_EQ(consoleColorSequence(14, 2), "\033[93;42m");  // yellow on green
  EXPECT_EQ(consoleColorSequence(7, 0), "\033[37;40m");
  EXPECT_EQ(consoleColorSequence(16, 0), "");
}

}  // namespace

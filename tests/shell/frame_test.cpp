#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"
#include "level/level.h"
#include "player/player.h"
#include "shell/cheats.h"
#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamestate.h"
#include "shell/joystick.h"

namespace {

class CheatWords : public ::testing::Test {
 protected:
  void SetUp() override {
    releaseAllKeys();
    GameState.cheatBuffer[0] = '\0';
  }
  void TearDown() override { releaseAllKeys(); }
  // Holds a key for one frame of the handler, as a player's tap does.
  void tap(char letter) {
    holdKey(letter);
    handleCheatWords();
  }
};

TEST_F(CheatWords, LettersBuildTheBufferAndAreConsumed) {
  tap('g');
  EXPECT_STREQ(GameState.cheatBuffer, "g");
  EXPECT_EQ(GameState.keyState['g'], 0);
  tap('u');
  EXPECT_STREQ(GameState.cheatBuffer, "gu");
  EXPECT_EQ(GameState.keyState['u'], 0);
  // A first letter starts over whatever the buffer held.
  tap('f');
  EXPECT_STREQ(GameState.cheatBuffer, "f");
}

TEST_F(CheatWords, LaterLettersWithoutTheFirstAppendToWhateverIsThere) {
  tap('u');
  tap('i');
  tap('r');
  EXPECT_STREQ(GameState.cheatBuffer, "uir");
  // No word matches: the last letters stay unconsumed, nothing fires.
  tap('n');
  EXPECT_EQ(GameState.keyState['n'], 1);
}

TEST_F(CheatWords, TheBufferHoldsAtMostNineLetters) {
  tap('f');
  for (int i = 0; i < 12; ++i) tap(i % 2 ? 'i' : 'r');
  EXPECT_STREQ(GameState.cheatBuffer, "friririri");
}

TEST_F(CheatWords, TheLastLetterFiresOnlyOnTheExactBuffer) {
  // "sm": the two-letter word keeps its last key held, so it repeats every frame.
  tap('s');
  tap('m');
  EXPECT_EQ(GameState.keyState['m'], 1);
  EXPECT_STREQ(GameState.cheatBuffer, "s");
  // "gun" consumes its last key; the buffer is not cleared, so pressing it again repeats.
  releaseAllKeys();
  tap('g');
  tap('u');
  tap('n');
  EXPECT_EQ(GameState.keyState['n'], 0);
  EXPECT_STREQ(GameState.cheatBuffer, "gu");
  // Letters in another order match nothing.
  tap('u');
  tap('n');
  EXPECT_EQ(GameState.keyState['n'], 1);
}

TEST(Pacing, FrameSlotsFollowTheGameSpeed) {
  const int cases[][2] = {{10, 100}, {50, 20}, {70, 14}, {100, 10}, {150, 6}};
  for (auto& c : cases) EXPECT_EQ(frameSlot(c[0]), static_cast<Uint32>(c[1]));
}

TEST(Pacing, WaitFrameEndsEachSlotOnTimeInVirtualTime) {
  GameState.showFPS = false;
  for (int speed : {10, 70, 150}) {
    GameState.gamespeed = speed;
    waitFrame();
    Uint32 start = clockTicks();
    waitFrame();
    EXPECT_EQ(clockTicks() - start, frameSlot(speed));
    // Work done in the frame counts against the slot.
    clockDelay(5);
    waitFrame();
    EXPECT_EQ(clockTicks() - start, 2 * frameSlot(speed));
    // A frame longer than its slot is not waited for.
    clockDelay(200);
    Uint32 late = clockTicks();
    waitFrame();
    EXPECT_EQ(clockTicks(), late);
  }
  GameState.gamespeed = 70;
}

TEST(Pacing, FrameRateTextEveryTenthFrameFromTheFifth) {
  GameState.showFPS = true;
  GameState.fpsFrameCounter = 5;
  GameState.fpsText[0] = '\0';
  for (int i = 0; i < 4; ++i) waitFrame();
  EXPECT_STREQ(GameState.fpsText, "");
  waitFrame();
  EXPECT_NE(std::strstr(GameState.fpsText, " FPS"), nullptr);
  EXPECT_EQ(GameState.fpsFrameCounter, 0);
  GameState.showFPS = false;
  waitFrame();
  EXPECT_EQ(GameState.fpsFrameCounter, 0);
}

SDL_Event axis(int which, int value) {
  SDL_Event e = {};
  e.type = SDL_JOYAXISMOTION;
  e.jaxis.axis = static_cast<Uint8>(which);
  e.jaxis.value = static_cast<Sint16>(value);
  return e;
}

SDL_Event button(int which, bool down) {
  SDL_Event e = {};
  e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
  e.jbutton.button = static_cast<Uint8>(which);
  return e;
}

TEST(Joystick, AxesAndButtonsSetFlagsOnlyWhenPresent) {
  cJoystick stick;
  stick.close();
  stick.updateFromEvent(axis(0, -30000));
  EXPECT_FALSE(stick.left);

  stick.present = true;  // stands for an opened device
  struct {
    int axis, value;
    bool left, right, up, down;
  } cases[] = {
      {0, -3001, true, false, false, false}, {0, -3000, false, false, false, false},
      {0, 3000, false, false, false, false}, {0, 3001, false, true, false, false},
      {1, -32768, false, false, true, false}, {1, 32767, false, false, false, true},
      {2, 32767, false, false, false, false},
  };
  for (auto& c : cases) {
    stick.clearFlags();
    stick.updateFromEvent(axis(c.axis, c.value));
    SCOPED_TRACE(c.value);
    EXPECT_EQ(stick.left, c.left);
    EXPECT_EQ(stick.right, c.right);
    EXPECT_EQ(stick.up, c.up);
    EXPECT_EQ(stick.down, c.down);
  }
  stick.updateFromEvent(axis(0, 5000));
  stick.updateFromEvent(axis(0, 0));
  EXPECT_FALSE(stick.right);

  stick.updateFromEvent(button(0, true));
  stick.updateFromEvent(button(2, true));
  stick.updateFromEvent(button(5, true));
  EXPECT_TRUE(stick.button0);
  EXPECT_FALSE(stick.button1);
  EXPECT_TRUE(stick.button2);
  stick.updateFromEvent(button(2, false));
  EXPECT_FALSE(stick.button2);
  stick.present = false;
}

TEST(Frame, HudLineIsDrawnEveryFrame) {
  GameState.score = 123456;
  GameState.coins = 42;
  GameState.lifes = 3;
  GameState.level->bgColor = 0;  // a black background, whatever level the tests before left
  releaseAllKeys();
  GameState.hero->dead = false;  // an earlier test may have typed the death word
  runFrame();
  // The HUD is drawn in cyan-ish text over the cleared screen somewhere in its 41x8 box.
  bool found = false;
  for (int x = 50; x < 50 + 41 * 8 && !found; ++x)
    for (int y = 25; y < 33 && !found; ++y) {
      Uint8 r, g, b;
      screenPixel(x, y, &r, &g, &b);
      found = g > 100 && b > 100 && r == 0;
    }
  EXPECT_TRUE(found);
  Uint8 r, g, b;
  screenPixel(50 + 41 * 8 + 4, 29, &r, &g, &b);
  EXPECT_EQ(r + g + b, 0);
}

// Tools measure what lies behind the HUD line: their look comes once a frame, before the line.
TEST(Frame, TheLookBeforeTheHudComesOnceAFrameWithoutTheLine) {
  static int looks;
  static bool hudSeen;
  looks = 0;
  hudSeen = false;
  GameState.level->bgColor = 0;
  releaseAllKeys();
  GameState.hero->dead = false;
  GameState.beforeHud = [] {
    ++looks;
    for (int x = 50; x < 50 + 41 * 8; ++x)
      for (int y = 25; y < 33; ++y) {
        Uint8 r, g, b;
        screenPixel(x, y, &r, &g, &b);
        hudSeen = hudSeen || (g > 100 && b > 100 && r == 0);
      }
  };
  for (int frame = 0; frame < 3; ++frame) runFrame();
  GameState.beforeHud = nullptr;
  EXPECT_EQ(looks, 3);
  EXPECT_FALSE(hudSeen);
}

TEST(Frame, HelpPictureShowsOnlyWhileHOrF1IsHeld) {
  SDL_Surface* help = SDL_CreateRGBSurface(SDL_SWSURFACE, 250, 44, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_FillRect(help, nullptr, SDL_MapRGB(help->format, 200, 10, 10));
  GameState.helpPicture = help;
  const struct {
    int key;
    bool shown;
  } cases[] = {{0, false}, {SDLK_h, true}, {SDLK_F1, true}};
  for (auto& c : cases) {
    releaseAllKeys();
    if (c.key) holdKey(c.key);
    runFrame();
    Uint8 r, g, b;
    screenPixel(195, 218, &r, &g, &b);  // the picture's top-left corner, centred on the screen
    EXPECT_EQ(r == 200, c.shown) << c.key;
    screenPixel(194, 218, &r, &g, &b);
    EXPECT_NE(r, 200);
  }
  releaseAllKeys();
  GameState.helpPicture = nullptr;
  SDL_FreeSurface(help);
}

// The number the generator gives after srand(seed), as the screenshot draws it.
int firstScreenshotNumber(unsigned seed) {
  std::srand(seed);
  return std::rand() % SCREENSHOT_NUMBERS;
}

std::string shotName(int number) { return "screenshots/" + std::to_string(number % SCREENSHOT_NUMBERS) + ".bmp"; }

TEST(Screenshot, TakesTheRandomNumberOrElseTheNextFreeOne) {
  unsigned wrapSeed = 1;
  while (firstScreenshotNumber(wrapSeed) < SCREENSHOT_NUMBERS - 2) ++wrapSeed;
  const struct {
    const char* name;
    unsigned seed;
    std::vector<int> taken;  // offsets from the random number that already hold a file
    std::vector<int> linked;  // offsets that hold a link to a file outside the folder
    int expected;             // offset of the new file
  } cases[] = {
      {"free", 3, {}, {}, 0},
      {"taken", 3, {0}, {}, 1},
      {"run of three", 3, {0, 1, 2}, {}, 3},
      {"a link is no free name", 3, {0}, {1}, 2},
      {"wraps past 9999", wrapSeed, {0, 1, 2}, {}, 3},
  };
  for (const auto& c : cases) {
    ScopedTempDir dir;
    dir.write("outside", "keep");
    dir.write("screenshots/.keep", "");
    const int first = firstScreenshotNumber(c.seed);
    for (int offset : c.taken) dir.write(shotName(first + offset), "old");
    for (int offset : c.linked) std::filesystem::create_symlink(dir.path() + "/outside", shotName(first + offset));
    std::srand(c.seed);
    takeScreenshot();
    for (int offset : c.taken) EXPECT_EQ(dir.read(shotName(first + offset)), "old") << c.name;
    EXPECT_EQ(dir.read("outside"), "keep") << c.name;
    const std::string made = dir.read(shotName(first + c.expected));
    EXPECT_EQ(made.substr(0, 2), "BM") << c.name << ": " << shotName(first + c.expected);
  }
}

// A screenshot that cannot be written (a full disk, a file size limit) leaves no empty or partial
// file behind and says so on the console.
TEST(Screenshot, OneThatCannotBeWrittenLeavesNoFileAndSaysSo) {
  for (const rlim_t limit : {rlim_t{0}, rlim_t{4096}}) {
    ScopedTempDir dir;
    dir.write("screenshots/.keep", "");
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit tight = old;
    tight.rlim_cur = limit;
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The limit ends before the console's capture file is written.
    const std::string log = captureStdout([&old] {
      takeScreenshot();
      setrlimit(RLIMIT_FSIZE, &old);
    });
    signal(SIGXFSZ, oldHandler);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator("screenshots"))
      if (entry.path().filename() != ".keep") left.push_back(entry.path().string());
    EXPECT_TRUE(left.empty()) << limit << ": " << left.front();
    EXPECT_NE(log.find("could not be written"), std::string::npos) << limit << ": " << log;
  }
}

}  // namespace

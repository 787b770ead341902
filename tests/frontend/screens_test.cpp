#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "enemies/cannon.h"
#include "enemies/firecircle.h"
#include "frontend/instructions.h"
#include "frontend/messagebox.h"
#include "frontend/transition.h"
#include "harness.h"
#include "level/level.h"
#include "player/pixels.h"
#include "shell/assets.h"
#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamestate.h"
#include "shell/joystick.h"

namespace {

struct tRgb {
  int r, g, b;
};

tRgb pixelAt(int x, int y) {
  Uint8 r, g, b;
  screenPixel(x, y, &r, &g, &b);
  return {r, g, b};
}

// Each channel moves 50/256 of the way to the box colour per layer, rounded down.
tRgb dimmed(tRgb c, int layers) {
  for (int i = 0; i < layers; ++i) {
    c.r += (8 - c.r) * 50 / 256 - ((8 - c.r) * 50 % 256 < 0 ? 1 : 0);
    c.g += (117 - c.g) * 50 / 256 - ((117 - c.g) * 50 % 256 < 0 ? 1 : 0);
    c.b += (94 - c.b) * 50 / 256 - ((94 - c.b) * 50 % 256 < 0 ? 1 : 0);
  }
  return c;
}

void fillScreen(Uint8 r, Uint8 g, Uint8 b) {
  SDL_FillRect(GameState.screen, nullptr, SDL_MapRGB(GameState.screen->format, r, g, b));
}

bool queueEmpty() {
  SDL_Event event;
  return SDL_PollEvent(&event) == 0;
}

void pushEvent(Uint8 type) {
  SDL_Event event = {};
  event.type = type;
  SDL_PushEvent(&event);
}

void pushJoystickButton(int button) {
  SDL_Event event = {};
  event.type = SDL_JOYBUTTONDOWN;
  event.jbutton.button = static_cast<Uint8>(button);
  event.jbutton.state = SDL_PRESSED;
  SDL_PushEvent(&event);
}

const char* const NO_TEXT[MESSAGE_LINES] = {"", "", "", "", "", "", ""};

class MessageBox : public ::testing::Test {
 protected:
  void SetUp() override {
    while (!queueEmpty()) {
    }
    savedFont = GameState.font;
    savedJoystick = GameState.joystick;
    GameState.joystick = &joystick;
  }
  void TearDown() override {
    GameState.font = savedFont;
    GameState.joystick = savedJoystick;
  }
  TTF_Font* savedFont = nullptr;
  cJoystick* savedJoystick = nullptr;
  cJoystick joystick;
};

TEST_F(MessageBox, DimsLayersTowardsTheMiddleAndWaitsForAKey) {
  GameState.font = nullptr;
  fillScreen(200, 40, 0);
  pushKeyDown(SDLK_x);
  pushKeyDown(SDLK_ESCAPE);
  messageBox(PAUSE_LINES);
  const tRgb start = {200, 40, 0};
  const struct {
    int x, y, layers;
  } cases[] = {{99, 99, 0},   {100, 100, 1}, {540, 380, 1}, {541, 200, 0}, {104, 240, 1},
               {105, 240, 2}, {320, 240, 29}, {320, 239, 28}, {320, 241, 28}};
  for (const auto& c : cases) {
    const tRgb want = dimmed(start, c.layers);
    const tRgb got = pixelAt(c.x, c.y);
    EXPECT_EQ(got.r, want.r) << c.x << "," << c.y;
    EXPECT_EQ(got.g, want.g) << c.x << "," << c.y;
    EXPECT_EQ(got.b, want.b) << c.x << "," << c.y;
  }
  // Everything queued with the closing key went too.
  EXPECT_TRUE(queueEmpty());
}

TEST_F(MessageBox, ClosesOnAnyJoystickButtonAndOnAHeldOne) {
  GameState.font = nullptr;
  joystick.present = true;
  for (int button : {0, 1, 2}) {
    joystick.clearFlags();
    pushJoystickButton(7);  // not one of the three: the box stays
    pushJoystickButton(button);
    messageBox(NO_TEXT);
    EXPECT_TRUE(queueEmpty());
  }
  // A button still held when the box opens ends it at the first event of any kind.
  joystick.button2 = true;
  pushEvent(SDL_USEREVENT);
  Uint32 before = clockTicks();
  messageBox(NO_TEXT);
  EXPECT_LT(clockTicks() - before, 1000u);
  joystick.present = false;
}

// Without its font (missing or broken) the game says so once, and the pause and tip boxes still
// show their lines, in the small built-in letters.
TEST_F(MessageBox, WithoutItsFontTheBoxStillShowsItsLines) {
  ASSERT_EQ(TTF_Init(), 0);
  for (const char* font : {"", "not a font at all"}) {
    ScopedTempDir dir;
    if (font[0]) dir.write(FONT_FILE, font);
    TTF_Font* opened = reinterpret_cast<TTF_Font*>(1);
    const std::string log = captureStdout([&] { opened = openFont(); });
    EXPECT_EQ(opened, nullptr) << font;
    EXPECT_NE(log.find(std::string(FONT_FILE) + " cannot be opened"), std::string::npos) << log;
  }
  TTF_Quit();
  GameState.font = nullptr;
  auto darkPixels = [](const char* const texts[MESSAGE_LINES]) {
    fillScreen(255, 255, 255);
    pushKeyDown(SDLK_x);
    messageBox(texts);
    int dark = 0;
    for (int y = 160; y < 176; ++y)
      for (int x = 150; x < 300; ++x) {
        const tRgb c = pixelAt(x, y);
        dark += c.r + c.g + c.b < 60 ? 1 : 0;  // the box itself is green-blue, the letters black
      }
    return dark;
  };
  EXPECT_EQ(darkPixels(NO_TEXT), 0);
  EXPECT_GT(darkPixels(PAUSE_LINES), 40);
}

TEST_F(MessageBox, TipTextShowsBlanksForUnderscores) {
  ASSERT_EQ(TTF_Init(), 0);
  {
    ScopedGameDir inGame;
    GameState.font = TTF_OpenFont("data/style.TTF", 20);
  }
  ASSERT_NE(GameState.font, nullptr);
  auto render = [](const char* line) {
    const char* texts[MESSAGE_LINES] = {"", "", line, "", "", "", ""};
    fillScreen(255, 255, 255);
    pushKeyDown(SDLK_x);
    messageBox(texts);
    std::string row;
    for (int x = 150; x < 400; ++x)
      for (int y = 220; y < 240; ++y) row += static_cast<char>(pixelAt(x, y).r);
    return row;
  };
  const std::string underscores = render("mind_the_gap");
  EXPECT_EQ(underscores, render("mind the gap"));
  EXPECT_NE(underscores, render(""));
  TTF_CloseFont(GameState.font);
  GameState.font = nullptr;
  TTF_Quit();
}

TEST_F(MessageBox, OpensOnThePauseKeyAndOnALevelTip) {
  GameState.font = nullptr;
  GameState.soundMode = 0;
  const tRgb start = {200, 40, 0};
  const tRgb once = dimmed(start, 1);

  fillScreen(200, 40, 0);
  releaseAllKeys();
  holdKey(SDLK_p);
  pushKeyDown(SDLK_x);
  handleKeys();
  holdKey(SDLK_p, false);
  EXPECT_EQ(pixelAt(100, 100).g, once.g);
  EXPECT_TRUE(queueEmpty());

  ScopedTempDir dir;
  dir.write("data/levels/tip", "TIP Mind_the_gap a b c d e f\nTIP too few words\n");
  fillScreen(200, 40, 0);
  GameState.pixelation = false;
  pushKeyDown(SDLK_x);
  const Uint32 before = clockTicks();
  GameState.level->create("data/levels/tip", 0);
  // One box for the full tip; the short line is skipped without waiting.
  EXPECT_TRUE(queueEmpty());
  EXPECT_LT(clockTicks() - before, 1000u);
}

SDL_Surface* patternSurface(int w, int h) {
  const SDL_PixelFormat* f = GameState.screen->format;
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, f->Rmask, f->Gmask, f->Bmask, f->Amask);
  SDL_LockSurface(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) putPixel(s, x, y, static_cast<Uint32>(x * 7 + y * 1301) & 0xFFFFFF);
  SDL_UnlockSurface(s);
  return s;
}

TEST(Pixelate, EachBlockTakesItsTopLeftPixel) {
  SDL_Surface* source = patternSurface(37, 23);
  for (int block : {1, 2, 3, 5, 16, 1024}) {
    SDL_Surface* result = pixelate(source, block, block);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->w, 37);
    ASSERT_EQ(result->h, 23);
    SDL_LockSurface(result);
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x)
        ASSERT_EQ(getPixel(result, x, y), getPixel(source, x / block * block, y / block * block))
            << "block " << block << " at " << x << "," << y;
    SDL_UnlockSurface(result);
    SDL_FreeSurface(result);
  }
  SDL_FreeSurface(source);
}

TEST(PixelTransition, ShowsNineteenPicturesAndEndsOnTheNewLevel) {
  ScopedTempDir dir;
  dir.write("data/levels/plain", "BGCOLOR 4660\n");
  GameState.level->create("data/levels/plain", 0);
  GameState.scrollX = 0;
  GameState.scrollY = 0;
  SDL_Surface* old = patternSurface(SCREEN_W, SCREEN_H);
  SDL_BlitSurface(old, nullptr, GameState.screen, nullptr);
  SDL_FreeSurface(old);

  const Uint32 before = clockTicks();
  pixelTransition();
  EXPECT_EQ(clockTicks() - before, 19 * TRANSITION_STEP_MS);

  // The last picture is the new level in blocks of 2: the old pattern is gone.
  SDL_Surface* screen = GameState.screen;
  SDL_LockSurface(screen);
  for (int y = 0; y < SCREEN_H; y += 2)
    for (int x = 0; x < SCREEN_W; x += 2) {
      const Uint32 corner = getPixel(screen, x, y);
      ASSERT_EQ(getPixel(screen, x + 1, y + 1), corner);
      ASSERT_EQ(getPixel(screen, x + 1, y), corner);
    }
  EXPECT_EQ(getPixel(screen, 0, 0) & 0xFFFFFF, 4660u);
  SDL_UnlockSurface(screen);
}

// A fire circle by the start and a cannon far off the view, whose first update only counts its timer.
constexpr const char* CIRCLE_AND_CANNON = "START 0 200 200 0\nFIRECIRCLE 6 5 3\nCANNON 300 5\n";

TEST(PixelTransition, TheNewLevelsFirstPictureRunsTheFireCirclesAndCannons) {
  ScopedTempDir dir;
  dir.write("data/levels/plain", "BGCOLOR 4660\n");
  dir.write("data/levels/hazards", CIRCLE_AND_CANNON);
  const bool pixelation = GameState.pixelation;
  const bool inProgress = GameState.gameInProgress;
  GameState.gameInProgress = true;
  float angles[2] = {};
  int timers[2] = {};
  for (int transition = 0; transition < 2; ++transition) {
    GameState.pixelation = transition == 1;
    captureStdout([] { GameState.level->create("data/levels/plain", 0); });
    std::srand(7);
    captureStdout([] { GameState.level->create("data/levels/hazards", 0); });
    ASSERT_EQ(GameState.fireCircles.count, 1);
    ASSERT_EQ(GameState.cannons.count, 1);
    angles[transition] = GameState.fireCircles.items[0]->angle;
    timers[transition] = GameState.cannons.items[0]->fireTimer;
  }
  GameState.pixelation = pixelation;
  GameState.gameInProgress = inProgress;
  // The same random start angle both times; the transition's picture has turned it one step.
  EXPECT_EQ(std::fmod(angles[0] + 2.0f, 360.0f), angles[1]);
  EXPECT_EQ(timers[1], timers[0] + 1);
  captureStdout([] { GameState.level->create("data/levels/plain", 0); });
}

TEST(Instructions, ShowForTwoSecondsThenUntilAKey) {
  ScopedGameDir inGame;
  pushEvent(SDL_MOUSEMOTION);  // dropped, like every event but a key-down and a quit request
  pushKeyDown(SDLK_RETURN);
  const Uint32 before = clockTicks();
  showInstructions();
  EXPECT_GE(clockTicks() - before, 2000u);
  EXPECT_LT(clockTicks() - before, 2100u);
  EXPECT_TRUE(queueEmpty());
}

// A window close, SIGTERM or SIGINT (each arrives as a quit request) ends the game on the
// instructions too, writing the settings; the key queued behind it starts no level.
TEST(InstructionsDeathTest, AQuitRequestEndsTheGame) {
  // A fresh process rather than a fork, since the sound thread does not survive a fork. It runs
  // this body again, and finds the parent's folder in its environment.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* handedDown = std::getenv("TUMBRO_QUIT_TEST_DIR");
  char folder[] = "/tmp/tumbro-quit-XXXXXX";
  if (!handedDown) {
    ASSERT_NE(mkdtemp(folder), nullptr);
    setenv("TUMBRO_QUIT_TEST_DIR", folder, 1);
  }
  const std::string iniPath = std::string(handedDown ? handedDown : folder) + "/tumbro.ini";
  std::snprintf(GameState.iniPath, INI_PATH_SIZE, "%s", iniPath.c_str());
  EXPECT_EXIT(
      {
        ScopedGameDir inGame;
        pushEvent(SDL_QUIT);
        pushKeyDown(SDLK_RETURN);
        showInstructions();
        std::fprintf(stderr, "the instructions returned\n");
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "^$");
  unsetenv("TUMBRO_QUIT_TEST_DIR");
  GameState.iniPath[0] = '\0';
  std::ifstream settings(iniPath);
  std::stringstream text;
  text << settings.rdbuf();
  EXPECT_NE(text.str().find("showFPS="), std::string::npos) << "settings not written: " << text.str();
  std::filesystem::remove_all(folder);
}

}  // namespace

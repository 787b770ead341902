/*
 * Starts the game once without a display or sound device and gives the tests their tools:
 * temporary folders, key and event input, pixel reads and captured output. A global environment
 * prepares SDL, the screen, the virtual clock and the hero before the first test runs. The helpers
 * then act on that one GameState, so what a test changes stays changed for the next.
 */
#include "harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/menu.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/clock.h"
#include "shell/gamestate.h"

namespace fs = std::filesystem;

namespace {


class HeadlessGame : public ::testing::Environment {
 public:
  void SetUp() override {
    // SDL reads these variables when it starts, so they have to be set before SDL_Init.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0) << SDL_GetError();
    GameState.screen = SDL_SetVideoMode(SCREEN_W, SCREEN_H, 32, SDL_SWSURFACE);
    ASSERT_NE(GameState.screen, nullptr) << SDL_GetError();
    GameState.colorKey = SDL_MapRGB(GameState.screen->format, 255, 0, 255);
    // The harness's own key array: writes persist and nothing outside the test changes it.
    GameState.keyState = SDL_GetKeyState(nullptr);
    clockUseVirtual(true);
    // The game as start-up leaves it, without entering the menu.
    ScopedGameDir inGame;
    initMenu();
    loadAssets();
    // The hero that the menu makes, so a frame has someone to play.
    if (!GameState.hero) GameState.hero = new cPlayer('a', 'd', 'w', 's', 'q', 'e', 12);
  }
  void TearDown() override { SDL_Quit(); }
};

// Registered while globals are initialised, before the tests run. GoogleTest takes ownership of
// the object, so nothing here deletes it.
const ::testing::Environment* const headlessGame = ::testing::AddGlobalTestEnvironment(new HeadlessGame);

// There is one slot for the running capture, so captures cannot be nested.
fs::path captureFile;
int savedStdout = -1;

}  // namespace

std::string gameDir() { return TUMBRO_GAME_DIR; }

ScopedTempDir::ScopedTempDir() {
  // mkdtemp writes the chosen name over the XXXXXX, so this has to be a writable array.
  char pattern[] = "/tmp/tumbro-test-XXXXXX";
  dir = mkdtemp(pattern);
  previous = fs::current_path().string();
  fs::current_path(dir);
}

ScopedTempDir::~ScopedTempDir() {
  // Leave the folder before deleting it. The error code keeps remove_all from throwing out of a
  // destructor.
  fs::current_path(previous);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

void ScopedTempDir::write(const std::string& relativePath, const std::string& content) const {
  fs::path file = fs::path(dir) / relativePath;
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of the statement, so the game can read the file at
  // once.
  std::ofstream(file, std::ios::binary) << content;
}

// A missing file reads as an empty string, the same as an empty one.
std::string ScopedTempDir::read(const std::string& relativePath) const {
  std::ifstream in(fs::path(dir) / relativePath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

ScopedGameDir::ScopedGameDir() : previous(fs::current_path().string()) { fs::current_path(gameDir()); }

ScopedGameDir::~ScopedGameDir() { fs::current_path(previous); }

void holdKey(int key, bool held) { GameState.keyState[key] = held ? 1 : 0; }

void releaseAllKeys() {
  for (int key = 0; key < SDLK_LAST; ++key) GameState.keyState[key] = 0;
}

// Only queues the event. keyState stays as it is, so code that looks at held keys needs holdKey.
void pushKeyDown(int key) {
  SDL_Event event = {};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = static_cast<SDLKey>(key);
  SDL_PushEvent(&event);
}

bool eventQueueEmpty() {
  SDL_Event peeked;
  return SDL_PeepEvents(&peeked, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) <= 0;
}

namespace {
// The clock takes a plain function, which cannot carry a std::function's state, so that is kept
// here.
std::function<void()> idlePlayer;
void callIdlePlayer() {
  if (idlePlayer) idlePlayer();
}
}  // namespace

ScopedIdlePlayer::ScopedIdlePlayer(std::function<void()> play) {
  idlePlayer = std::move(play);
  clockSetIdleHook(callIdlePlayer);
}

ScopedIdlePlayer::~ScopedIdlePlayer() {
  clockSetIdleHook(nullptr);
  idlePlayer = nullptr;
  // Leftover events are dropped, so the next test does not find them.
  SDL_Event drained;
  while (SDL_PollEvent(&drained)) {
  }
}

void screenPixel(int x, int y, Uint8* r, Uint8* g, Uint8* b) {
  SDL_Surface* s = GameState.screen;
  SDL_LockSurface(s);
  // Rows are pitch bytes apart and pixels 4 bytes, which fits the 32-bit screen made in SetUp.
  Uint32 pixel = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
  SDL_UnlockSurface(s);
  SDL_GetRGB(pixel, s->format, r, g, b);
}

std::string beginCapture() {
  // Text still buffered belongs to the real output, so it goes out before the switch.
  std::fflush(stdout);
  captureFile = fs::temp_directory_path() / ("tumbro-stdout-" + std::to_string(getpid()));
  savedStdout = dup(fileno(stdout));
  FILE* ignored = std::freopen(captureFile.c_str(), "w", stdout);
  (void)ignored;
  return "";
}

std::string endCapture() {
  // Without this flush the tail of the captured text would end up on the restored output.
  std::fflush(stdout);
  dup2(savedStdout, fileno(stdout));
  close(savedStdout);
  std::ifstream in(captureFile);
  std::stringstream text;
  text << in.rdbuf();
  std::error_code ignored;
  fs::remove(captureFile, ignored);
  return text.str();
}

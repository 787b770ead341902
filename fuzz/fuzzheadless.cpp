#include "fuzzheadless.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <SDL_ttf.h>

#include "frontend/menu.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/clock.h"
#include "shell/gamestate.h"

namespace {

void startSdlInTempDir() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) < 0) std::abort();
  GameState.screen = SDL_SetVideoMode(SCREEN_W, SCREEN_H, 32, SDL_SWSURFACE);
  if (!GameState.screen) std::abort();
  GameState.colorKey = SDL_MapRGB(GameState.screen->format, 255, 0, 255);
  GameState.keyState = SDL_GetKeyState(nullptr);
  GameState.soundMode = 0;
  GameState.pixelation = false;
  clockUseVirtual(true);
  char pattern[] = "/tmp/tumbro-fuzz-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  std::filesystem::current_path(pattern);
  std::filesystem::create_directories("data/levels");
  // The picture loader and the level log talk on standard output; the fuzzer's report is on stderr.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
}

}  // namespace

void startHeadlessGame() {
  startSdlInTempDir();
  loadAssets();
  GameState.hero = new cPlayer('a', 'd', 'w', 's', 'q', 'e', 12);
}

void startHeadlessGameWithData(const char* dataFolder) {
  startSdlInTempDir();
  std::error_code missing;
  if (std::filesystem::is_directory(dataFolder, missing)) {
    std::filesystem::create_directory_symlink(std::filesystem::path(dataFolder) / "gfx", "data/gfx");
    std::filesystem::create_symlink(std::filesystem::path(dataFolder) / "style.TTF", "data/style.TTF");
  }
  TTF_Init();
  initMenu();
  loadAssets();
}

void writeInput(const char* path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

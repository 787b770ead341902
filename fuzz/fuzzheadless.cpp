#include "fuzzheadless.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

// The folder goes when this process is gone, however it ends: a crash or a timeout leaves through
// _Exit, past every exit handler. A child holds the read end of a pipe whose write end only this
// process has; the read sees the end of the pipe when this process is gone, and the child then
// removes the folder. It ignores the signals that may end this process together with it.
void removeFolderWhenGone(const char* folder) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  const pid_t child = fork();
  if (child != 0) {
    close(ends[0]);
    if (child < 0) close(ends[1]);
    return;
  }
  close(ends[1]);
  for (int quiet : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) close(quiet);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(sig, SIG_IGN);
  char byte;
  ssize_t got;
  do {
    got = read(ends[0], &byte, 1);
  } while (got < 0 && errno == EINTR);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  _exit(0);
}

void startSdlInTempDir() {
  // Forked before SDL may start a thread, so the child copies a process of one thread.
  char pattern[] = "/tmp/tumbro-fuzz-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  removeFolderWhenGone(pattern);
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

#include "shell/startup.h"

#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <csignal>

#include <unistd.h>

#include "level/level.h"
#include "shell/assets.h"
#include "shell/frame.h"
#include "shell/gamefolder.h"
#include "shell/gamestate.h"
#include "shell/platform.h"
#include "shell/settings.h"
#include "shell/windowscale.h"
#include "frontend/menu.h"

tGameState GameState;

// The X server went away: nothing can be shown any more, and SDL's own shutdown would wait on the
// dead connection. The settings are kept, then the process ends without the exit handlers.
[[noreturn]] void endOnLostDisplay() {
  writeSettings(GameState.iniPath);
  std::printf("The display was lost: the game ends.\n");
  std::fflush(stdout);
  _exit(1);
}

bool openAudio() {
  // 44800, not 44100: the rate the game has always asked for.
  return Mix_OpenAudio(44800, AUDIO_S16LSB, 2, 4096) == 0;
}

// SDL turns SIGTERM and SIGINT into a quit event, which every loop of the game answers with its
// shutdown; a hang-up (the terminal the game was started from closes) is passed on as SIGTERM.
void passHangUpOn(int) { raise(SIGTERM); }

void endOnHangUp() {
  struct sigaction current = {};
  // A hang-up ignored by whoever started the game (nohup) stays ignored.
  if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction passOn = {};
  passOn.sa_handler = passHangUpOn;
  sigemptyset(&passOn.sa_mask);
  sigaction(SIGHUP, &passOn, nullptr);
}

bool initSystems() {
  // Video first and audio on its own, so that a sound device that cannot open leaves a game without sound.
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    std::fprintf(stderr, "SDL konnte nicht initialisiert werden: %s\n", SDL_GetError());
    return false;
  }
  endOnHangUp();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 || !openAudio()) {
    std::printf("Can't open audio subsystem...");
    GameState.soundMode = 1;
  }
  if (TTF_Init() < 0) std::printf("Can't open TTF Subsystem...");
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  std::atexit(SDL_Quit);

  GameState.videoFlags |= SDL_HWSURFACE | SDL_DOUBLEBUF | SDL_SRCCOLORKEY | SDL_RLEACCEL | SDL_SRCALPHA;
  if (GameState.fullscreen) GameState.videoFlags |= SDL_FULLSCREEN;
  else applyWindowScale(GameState.windowScale);
  GameState.screen = SDL_SetVideoMode(GameState.screenW, GameState.screenH, 32, GameState.videoFlags);
  if (!GameState.screen) {
    // Without a screen there is nothing to play on.
    std::fprintf(stderr, "Video mode %dx%d could not be set: %s\n", GameState.screenW, GameState.screenH,
                 SDL_GetError());
    return false;
  }

  onDisplayLost(endOnLostDisplay);
  GameState.joystick = new cJoystick();
  SDL_ShowCursor(SDL_DISABLE);
  SDL_WM_SetCaption("TUMBRO 4", nullptr);
  GameState.colorKey = SDL_MapRGB(GameState.screen->format, 255, 0, 255);
  return true;
}

void shutdown() {
  writeSettings(GameState.iniPath);
  setConsoleColor(14, 2);
  GameState.running = false;
  std::printf("\n\nbitmaps unloaded.\n\nEXIT \n0 ERRORS\n");
  std::fflush(stdout);
  Mix_CloseAudio();
  freePictures();
  if (GameState.joystick) {
    GameState.joystick->close();
    delete GameState.joystick;
    GameState.joystick = nullptr;
  }
  delete GameState.level;
  GameState.level = nullptr;
  // The player's quit is the program's normal end, so the status reports success to the shell.
  std::exit(0);
}

void runGame() {
  // The log goes out line by line even into a file or a pipe, so a crash or a kill keeps its last lines.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  GameState.fpsLastCount = perfCounter();
  GameState.fpsFrequency = perfFrequency();
  GameState.videoFlags = 0;
  GameState.fullscreen = false;
  if (!enterGameFolder(ownExecutablePath()) && !folderHoldsGameData(".")) {
    std::printf("No game data: neither beside the game nor in %s from it, nor in the current folder\n",
                INSTALLED_DATA_FOLDER);
    std::exit(1);
  }
  readSettings();
  if (!initSystems()) std::exit(1);
  initMenu();
  loadAll();
  GameState.running = true;
  while (GameState.running) {
    runFrame();
    waitFrame();
  }
  shutdown();
}

#include "session.h"

#include <SDL.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "enemies/mumpel.h"
#include "enemies/mumpelbig.h"
#include "enemies/spiny.h"
#include "enemies/turtle.h"
#include "enemies/turtlefly.h"
#include "level/level.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

namespace fs = std::filesystem;

namespace replay {
namespace {

// Enough tries that a death shows as one lost life instead of the game-over menu.
constexpr int REPLAY_LIFES = 99;
constexpr int GAME_HERO_FALL_LIMIT = 8;
constexpr const char* SAVE_FILE = "save.sav";
constexpr const char* LEVELS_FOLDER = "levels";
constexpr const char* ENDING_LINE = "THEGAMEENDSHERE";

struct HeroKey {
  Key key;
  SDLKey sym;
};
constexpr HeroKey HERO_KEYS[] = {{KEY_LEFT, SDLK_LEFT},
                                 {KEY_RIGHT, SDLK_RIGHT},
                                 {KEY_DOWN, SDLK_DOWN},
                                 {KEY_FIRE, SDLK_LCTRL},
                                 {KEY_JUMP, SDLK_SPACE}};

fs::path sandbox;

// A copy of a level file without the line that runs the game's ending, or false when it has none.
// The ending waits for keys and rewrites the level list: a replay only needs its level to load.
bool copyWithoutEnding(const fs::path& from, const fs::path& to) {
  std::ifstream in(from, std::ios::binary);
  std::string kept, line;
  bool found = false;
  while (std::getline(in, line)) {
    std::string bare = line;
    if (!bare.empty() && bare.back() == '\r') bare.pop_back();
    if (bare == ENDING_LINE)
      found = true;
    else
      kept += line + "\n";
  }
  if (!found) return false;
  std::ofstream out(to, std::ios::binary);
  out << kept;
  return true;
}

// The levels folder is rebuilt of links, so that a level file which ends the game can be
// replaced by its copy without the ending.
void mirrorLevels(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    const fs::path target = to / entry.path().filename();
    if (entry.is_directory())
      mirrorLevels(entry.path(), target);
    else if (!copyWithoutEnding(entry.path(), target))
      fs::create_symlink(entry.path(), target);
  }
}

// A working folder whose data/ links to every entry of the game's data except the save file.
bool makeSandbox(const std::string& gameDir, std::string& error) {
  fs::path data = fs::absolute(fs::path(gameDir) / "data");
  if (!fs::is_directory(data)) {
    error = data.string() + " is not the game's data folder (build the game first)";
    return false;
  }
  char pattern[] = "/tmp/tumbro-replay-XXXXXX";
  if (!mkdtemp(pattern)) {
    error = "cannot make a temporary folder";
    return false;
  }
  sandbox = pattern;
  fs::create_directories(sandbox / "data");
  fs::create_directories(sandbox / "screenshots");
  for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
    const fs::path name = entry.path().filename();
    if (name == LEVELS_FOLDER)
      mirrorLevels(entry.path(), sandbox / "data" / name);
    else if (name != SAVE_FILE)
      fs::create_symlink(entry.path(), sandbox / "data" / name);
  }
  fs::current_path(sandbox);
  return true;
}

void holdKeys(unsigned keys) {
  for (const HeroKey& hero : HERO_KEYS) GameState.keyState[hero.sym] = (keys & hero.key) ? 1 : 0;
}

unsigned heldKeys() {
  unsigned keys = 0;
  for (const HeroKey& hero : HERO_KEYS)
    if (GameState.keyState[hero.sym]) keys |= hero.key;
  return keys;
}

}  // namespace

bool startGame(const std::string& gameDir, bool headless, std::string& error) {
  if (!makeSandbox(gameDir, error)) return false;
  if (headless) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  GameState.screen = SDL_SetVideoMode(SCREEN_W, SCREEN_H, 32, headless ? SDL_SWSURFACE : SDL_HWSURFACE);
  if (!GameState.screen) {
    error = SDL_GetError();
    return false;
  }
  SDL_WM_SetCaption("Tumbro replay", nullptr);
  GameState.colorKey = SDL_MapRGB(GameState.screen->format, 255, 0, 255);
  GameState.keyState = SDL_GetKeyState(nullptr);
  clockUseVirtual(headless);
  // Headless, no frame is copied to the window: a budget of flips that cannot run out skips
  // that copy, the most costly part of a frame, and leaves the game's sequences as they are.
  if (headless) setFlipBudget(LONG_MAX);
  GameState.soundMode = 0;
  GameState.pixelation = false;
  GameState.fullscreen = false;
  loadAssets();
  GameState.gameKeysSet = true;
  GameState.gameStarted = true;
  GameState.gameInProgress = true;
  return true;
}

void stopGame() {
  SDL_Quit();
  std::error_code ignored;
  if (!sandbox.empty()) fs::remove_all(sandbox, ignored);
}

cRun::cRun(const Script& runScript) : script(runScript) {
  std::srand(script.seed);
  delete GameState.hero;
  GameState.hero = new cPlayer(SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_LCTRL, SDLK_SPACE, GAME_HERO_FALL_LIMIT);
  GameState.score = 0;
  GameState.coins = 0;
  GameState.lifes = REPLAY_LIFES;
  holdKeys(0);
  GameState.level->create(script.level.c_str(), script.start);
  observeHero();
}

void cRun::step(unsigned keys) {
  if (result.over) return;
  holdKeys(keys);
  frame();
}

unsigned cRun::stepFromKeyboard() {
  if (result.over) return 0;
  SDL_PumpEvents();
  unsigned keys = heldKeys();
  frame();
  return keys;
}

// The goal is seen as the level the castle or the named pipe leads to being loaded. A pipe may
// lead into another start of the same file, so a load counts even when the path stays.
void cRun::frame() {
  const cLevel& level = *GameState.level;
  const std::string castleTarget = level.castle.present ? level.castle.nextPath : "";
  const int lifes = GameState.lifes;
  const unsigned loads = GameState.levelLoads;
  runFrame();
  waitFrame();
  ++result.frames;
  const std::string after = level.levelPath;
  const bool wasStanding = result.standing;
  observeHero();
  result.tookOff = wasStanding && result.heroVy < 0;
  if (GameState.lifes < lifes) {
    result.died = true;
    result.over = true;
  } else if (levelReplacedSince(loads)) {
    result.reached = script.goalIsCastle ? (!castleTarget.empty() && after == castleTarget) : after == script.goalPath;
    result.over = result.reached;
  }
}

template <class List>
int countInPlay(List& list) {
  int count = 0;
  for (const cEnemy* enemy : list)
    if (enemy->inPlay()) ++count;
  return count;
}

void cRun::observeHero() {
  const cPlayer& hero = *GameState.hero;
  result.score = GameState.score;
  result.heroX = hero.x;
  result.heroY = hero.y;
  result.heroFeet = hero.y + static_cast<float>(hero.height);
  result.heroVx = hero.vx;
  result.heroVy = hero.vy;
  result.standing = hero.onGround || hero.onPlatform;
  result.power = hero.power;
  result.enemiesInPlay = countInPlay(GameState.mumpels) + countInPlay(GameState.mumpelBigs) +
                         countInPlay(GameState.turtles) + countInPlay(GameState.turtleFlies) +
                         countInPlay(GameState.spinies);
}

bool saveScreen(const std::string& path) { return SDL_SaveBMP(GameState.screen, path.c_str()) == 0; }

}  // namespace replay

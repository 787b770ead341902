// The process-wide state. Every field is grouped under the subsystem that owns (writes) it.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <cstdint>

#include "shell/joystick.h"
#include "shell/objectlist.h"

class cLevel;
class cPlayer;
class cItem;
class cFireball;
class cDebris;
class cParticles;
class cScorePopups;
class cBlood;
class cFires;
class cGraxor;
class cMumpel;
class cMumpelBig;
class cTurtle;
class cTurtleFly;
class cSpiny;
class cFireCircle;
class cCannon;
class cKillerBlume;
class cBrett;

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;
constexpr int SOUND_COUNT = 20;
constexpr int ITEM_SLOTS = 5;
constexpr int FIREBALL_SLOTS = 2;
constexpr int OBJECT_LIST_CAPACITY = 200;
constexpr int BIG_WALKER_CAPACITY = 5;
constexpr int LEVEL_LIST_CAPACITY = 80;
constexpr int LEVEL_LIST_LINE = 150;   // a level-list line holds at most 149 characters
constexpr int INI_PATH_SIZE = 4096;
constexpr int PLAYER_FOLDER_SIZE = 4096;
constexpr int CHEAT_BUFFER_SIZE = 10;  // 9 letters and the terminator
constexpr int FPS_TEXT_SIZE = 10;
constexpr int MUMPEL_PICTURES = 3;
constexpr int SPINY_PICTURES = 4;
constexpr int TURTLE_PICTURES = 12;
constexpr int BUMP_IDLE = 200;  // any bump counter of 16 or more means no block is bumping
constexpr int MENU_ITEMS = 6;
constexpr int KILLER_BLUME_PICTURES = 2;
constexpr int CANNON_PICTURES = 3;  // the cannon, its bullet flying right, flying left

struct tGameState {
  // Settings (startup): read from the INI file, written back at shutdown.
  bool pixelation = true;
  bool blood = true;
  int soundMode = 2;  // 0 silent, 1 effects, 2 effects and music; other non-zero values act as 1
  bool fullscreen = false;
  bool showFPS = false;
  int gamespeed = 70;
  int windowScale = 0;  // 1 to 4, or 0: the largest that fits the desktop
  int screenW = SCREEN_W;
  int screenH = SCREEN_H;

  // Shell (startup, frame loop, assets).
  char iniPath[INI_PATH_SIZE] = {};
  // The per-user folders for the player's files; empty while they stay in the game folder.
  char playerConfigDir[PLAYER_FOLDER_SIZE] = {};
  char playerDataDir[PLAYER_FOLDER_SIZE] = {};
  Uint32 videoFlags = 0;
  SDL_Surface* screen = nullptr;
  Uint32 colorKey = 0;
  bool running = false;
  SDL_Event event = {};
  Uint8* keyState = nullptr;
  cJoystick* joystick = nullptr;
  TTF_Font* font = nullptr;
  Mix_Music* levelMusic = nullptr;
  Mix_Music* starMusic = nullptr;
  Mix_Chunk* sounds[SOUND_COUNT] = {};
  SDL_Surface* helpPicture = nullptr;
  SDL_Rect drawRect = {};  // scratch rectangle for pictures without a rectangle of their own
  char cheatBuffer[CHEAT_BUFFER_SIZE] = {};
  int fpsFrameCounter = 5;
  uint64_t fpsLastCount = 0;
  uint64_t fpsFrequency = 1;
  char fpsText[FPS_TEXT_SIZE] = {};
  Uint32 lastWaitEnd = 0;
  // Tools look at the finished picture of a frame here, before the HUD line covers it.
  void (*beforeHud)() = nullptr;

  // Game values.
  int score = 0;
  int coins = 0;
  int lifes = 3;
  int scrollX = 0;  // camera, written only by the hero's camera
  int scrollY = 0;
  bool cheater = false;        // save file
  bool gameStarted = false;    // menu
  bool gameInProgress = false; // menu, cleared at game over
  int bumpCooldown = 0;        // block hits

  // The bumped block (block hits): one at a time, kept across levels.
  int bumpCounter = BUMP_IDLE;
  int bumpColumn = 0;
  int bumpRow = 0;
  int bumpCode = 0;  // the cell's code, given back when the bump ends
  int bumpX = 0;     // drawing position in level pixels
  int bumpY = 0;

  // Main menu (front end).
  SDL_Surface* levelListBackPicture = nullptr;
  SDL_Surface* menuItemPictures[MENU_ITEMS] = {};
  SDL_Surface* titlePicture = nullptr;
  SDL_Rect menuItemRects[MENU_ITEMS] = {};  // w and h are set by the first draw
  int arrowY = 0;                           // the arrow's top edge on screen
  bool menuDone = false;
  SDL_Surface* arrowPicture = nullptr;
  float arrowSpeed = 0;  // pixels per frame, positive downward
  int demoFrame = 0;
  int levelListSelection = 0;
  int levelListTop = 0;  // the entry on the panel's first row
  bool levelListShown = false;
  bool gameKeysSet = false;
  bool demoLevelMissing = false;  // the demo level could not be read: the menu runs without the demo
  bool endingRunning = false;  // ending: its pictures or its menu are on
  bool endingAgain = false;    // ending: met again from its own menu, to be played once more

  // Level list (level progression).
  char levelPaths[LEVEL_LIST_CAPACITY][LEVEL_LIST_LINE] = {};
  char levelTitles[LEVEL_LIST_CAPACITY][LEVEL_LIST_LINE] = {};
  int levelCount = 0;

  // Long-lived objects, created at start-up.
  cLevel* level = nullptr;
  cPlayer* hero = nullptr;
  cPlayer* demoHero = nullptr;  // the menu's demo hero once the keyboard hero has replaced him
  cItem* items[ITEM_SLOTS] = {};
  cFireball* fireballs[FIREBALL_SLOTS] = {};
  cDebris* debris = nullptr;
  cParticles* particles = nullptr;
  cScorePopups* popups = nullptr;
  cBlood* bloodDrops = nullptr;  // `blood` is the setting
  cFires* fires = nullptr;

  // Objects a level file creates; emptied by cLevel::destroy.
  unsigned levelLoads = 0;  // counts the teardowns, so code that runs during a load can tell
  ObjectList<cMumpel, OBJECT_LIST_CAPACITY> mumpels;
  ObjectList<cTurtle, OBJECT_LIST_CAPACITY> turtles;
  ObjectList<cTurtleFly, OBJECT_LIST_CAPACITY> turtleFlies;
  ObjectList<cSpiny, OBJECT_LIST_CAPACITY> spinies;
  ObjectList<cFireCircle, OBJECT_LIST_CAPACITY> fireCircles;
  ObjectList<cCannon, OBJECT_LIST_CAPACITY> cannons;
  ObjectList<cKillerBlume, OBJECT_LIST_CAPACITY> killerBlumes;
  ObjectList<cBrett, OBJECT_LIST_CAPACITY> bretts;
  ObjectList<cMumpelBig, BIG_WALKER_CAPACITY> mumpelBigs;
  cGraxor* graxor = nullptr;

  // Pictures shared by every enemy of a kind (enemies), loaded once at start-up.
  SDL_Surface* mumpelPictures[MUMPEL_PICTURES] = {};
  SDL_Surface* mumpelBigPictures[MUMPEL_PICTURES] = {};
  SDL_Surface* spinyPictures[SPINY_PICTURES] = {};
  SDL_Surface* turtlePictures[TURTLE_PICTURES] = {};  // also the flying turtles
  // Pictures shared by every hazard of a kind (hazards), loaded once at start-up.
  SDL_Surface* killerBlumePictures[KILLER_BLUME_PICTURES] = {};
  SDL_Surface* cannonPictures[CANNON_PICTURES] = {};
  SDL_Surface* brettPicture = nullptr;
};

extern tGameState GameState;

// True when a level has been torn down since `loads` was read from GameState.levelLoads: every
// object of the lists read before is gone, and so may be the caller's own object.
inline bool levelReplacedSince(unsigned loads) { return GameState.levelLoads != loads; }

// Updates the objects of a list in order; entries appended meanwhile wait for the next frame.
// An update may load a level (a death that draws the castle, the ending): the loop then stops
// rather than run on over the deleted objects.
template <class T, int N>
void updateEach(ObjectList<T, N>& list) {
  const unsigned loads = GameState.levelLoads;
  const int count = list.count;
  for (int i = 0; i < count && !levelReplacedSince(loads); ++i) list.items[i]->update();
}

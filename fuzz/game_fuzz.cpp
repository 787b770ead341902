// The whole game on a small level built from the input, played with keys from the input.
//
// The first LEVEL_BYTES bytes build two levels, f and g (a floor, objects of every kind near the
// hero, boxes, coins, a castle and pipes leading from one to the other, now and then a tip, a
// background picture or the ending). Each later byte is one frame of held keys; a byte with both
// top bits set takes the next byte as a special press for that frame (Escape, Return, pause, help,
// a cheat letter, the lifting chord). Inside the game's own waits (message box, outro pictures,
// menu) an idle player presses keys from the input too, and once it is used up, keys that lead
// out of every wait.
//
// An input costs what its bytes ask for: each frame byte buys one flip, and every flip counts
// against that budget, those of deaths, wipes, transitions, pipes, the castle and the menu too.
// Once it is spent the game's own sequences skip their pictures and the input ends.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/menu.h"
#include "fuzzheadless.h"
#include "level/level.h"
#include "level/progression.h"
#include "player/player.h"
#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

namespace {

constexpr size_t LEVEL_BYTES = 64;
constexpr size_t HEADER_BYTES = 16;
constexpr int MAX_FRAMES = 3000;
constexpr int IDLE_CALLS_PER_KEY = 16;
constexpr long IDLE_CALLS_BEFORE_RESCUE = 20000;

struct tInput {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t next = 0;
  long idleCalls = 0;
};
tInput input;

uint8_t levelByte(size_t index) { return index < input.size ? input.data[index % LEVEL_BYTES] : 0; }

bool takeByte(uint8_t* byte) {
  if (input.next >= input.size) return false;
  *byte = input.data[input.next++];
  return true;
}

void pushKey(int key) {
  SDL_Event event = {};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = static_cast<SDLKey>(key);
  SDL_PushEvent(&event);
}

// The player never closes the window: a quit request (which the headless video layer may post
// on its own) would end the process through shutdown.
void dropQuitRequests() {
  SDL_Event quit;
  while (SDL_PeepEvents(&quit, 1, SDL_GETEVENT, SDL_QUITMASK) > 0) {
  }
}

bool queueEmpty() {
  SDL_Event peeked;
  return SDL_PeepEvents(&peeked, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) <= 0;
}

// Keys for the menu that never choose an item but a level of the list: no new game that waits for
// the instructions picture, and never the exit item, which would end the process.
int menuKey(uint8_t byte) {
  switch (byte % 5) {
    case 0: return SDLK_l;
    case 1: return SDLK_UP;
    case 2: return SDLK_DOWN;
    case 3: return SDLK_ESCAPE;
    default: return GameState.levelListShown ? SDLK_RETURN : SDLK_l;
  }
}

// The player inside the game's waits: one key every few virtual milliseconds of waiting.
void idlePlayer() {
  dropQuitRequests();
  if (!queueEmpty() || ++input.idleCalls % IDLE_CALLS_PER_KEY != 0) return;
  const bool inMenu = !GameState.menuDone;
  uint8_t byte = 0;
  if (input.idleCalls > IDLE_CALLS_BEFORE_RESCUE) {
    // A wait that the input could not end: leave the menu by the list, or resume. The list may
    // refuse its entry (the ending's list names levels this folder lacks), so Return and Escape
    // take turns there.
    GameState.gameInProgress = true;
    const bool tryList = inMenu && GameState.levelListShown && (input.idleCalls / IDLE_CALLS_PER_KEY) % 2 == 0;
    pushKey(tryList ? SDLK_RETURN : SDLK_ESCAPE);
  } else if (!flipBudgetSpent() && takeByte(&byte)) {
    pushKey(inMenu ? menuKey(byte) : 'x');
  } else {
    pushKey(inMenu ? (GameState.levelListShown ? SDLK_RETURN : SDLK_l) : 'x');
  }
}

const char* const BONUS_CODES = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0e\x0f\x10\x11\x14";

// One level's text from the level bytes, read from `offset` on; `other` is the level its castle
// and pipes lead to.
std::string buildLevel(size_t offset, const char* self, const char* other, bool endsTheGame) {
  auto at = [offset](size_t i) { return levelByte((offset + i) % LEVEL_BYTES); };
  std::string tiles;
  std::string bonus;
  std::string coins;
  std::string objects;
  char line[160];
  for (int c = 0; c < 40; ++c) tiles += std::to_string(c) + " 11 1\n";
  for (size_t k = HEADER_BYTES; k + 2 < LEVEL_BYTES; k += 3) {
    const int kind = at(k) % 16;
    const int column = 1 + at(k + 1) % 24;
    const int row = 4 + at(k + 2) % 8;
    const int value = (at(k + 1) ^ at(k + 2)) % 8;
    switch (kind) {
      case 0: std::snprintf(line, sizeof line, "MUMPEL %d %d\n", column, row); break;
      case 1: std::snprintf(line, sizeof line, "TURTLE %d %d\n", column, row); break;
      case 2: std::snprintf(line, sizeof line, "TURTLEFLY %d %d\n", column, row); break;
      case 3: std::snprintf(line, sizeof line, "SPINY %d %d\n", column, row); break;
      case 4: std::snprintf(line, sizeof line, "FIRECIRCLE %d %d %d\n", column, row, value); break;
      case 5: std::snprintf(line, sizeof line, "KILLERBLUME %d %d\n", column, row); break;
      case 6: std::snprintf(line, sizeof line, "CANNON %d %d\n", column, row); break;
      case 7: std::snprintf(line, sizeof line, "BRETT %d %d\n", column * TILE_SIZE, row * TILE_SIZE); break;
      case 8: std::snprintf(line, sizeof line, "FIRE %d %d\n", column, row); break;
      case 9: std::snprintf(line, sizeof line, "MUMPELBIG %d %d\n", column, row); break;
      case 10:
        // The boss loads eight pictures: only the first slot may hold him, or most levels would.
        if (k == HEADER_BYTES)
          std::snprintf(line, sizeof line, "GRAXOR %d %d %d\n", column, row - 3, value);
        else
          std::snprintf(line, sizeof line, "MUMPEL %d %d\n", column, row);
        break;
      case 11:
        std::snprintf(line, sizeof line, "EXIT %d %d %d %s %d %d\n", value % 5, column * TILE_SIZE,
                      row * TILE_SIZE, value & 1 ? other : self, value % 5, value % 4);
        break;
      case 12:
        bonus += std::to_string(column) + " " + std::to_string(row) + " " +
                 std::to_string(static_cast<int>(BONUS_CODES[value + (at(k) >> 4) % 7])) + "\n";
        continue;
      case 13: coins += std::to_string(column) + " " + std::to_string(row) + "\n"; continue;
      default: tiles += std::to_string(column) + " " + std::to_string(row) + " " + std::to_string(1 + value % 2) + "\n"; continue;
    }
    objects += line;
  }
  const uint8_t flags = at(2);
  const int entry = at(0) % 16 < 4 ? at(0) % 16 + 1 : 0;
  std::string text = "TEXTURE data/gfx/tiles/ground/fill.png\nTEXTURE data/gfx/tiles/ground/left.png\n";
  for (int s = 0; s < START_ENTRIES; ++s)
    text += "START " + std::to_string(s) + " " + std::to_string(160 + 40 * s) + " 360 " + std::to_string(entry) + "\n";
  text += std::string("RESTART ") + self + "\nBGCOLOR " + std::to_string(at(3) * 65793) + "\n";
  // Pictures and the tip box cost more than many frames: each comes with one level in four.
  if ((flags & 24) == 24) text += "BACKGROUND data/gfx/background/hills.png\n";
  text += "::TILES-> BEGIN\n" + tiles + "::TILES-> END\n";
  text += "::BONUS-> BEGIN\n" + bonus + "::BONUS-> END\n";
  text += "::COIN-> BEGIN\n" + coins + "::COIN-> END\n";
  text += objects;
  std::snprintf(line, sizeof line, "CASTLE %d %d %d %s %d\n", (5 + at(1) % 30) * TILE_SIZE, 80 + 40 * (at(11) % 8),
                at(1) >> 7, flags & 1 ? other : self, at(4) % 5);
  text += line;
  if ((flags & 6) == 6) text += "TIP Hold_on! a b c d e f\n";
  if (endsTheGame) text += "THEGAMEENDSHERE\nMUMPEL 3 5\n";
  return text;
}

void writeText(const char* path, const std::string& text) {
  writeInput(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

const int SPECIAL_HELD[] = {SDLK_p, SDLK_h, 'g', 'u', 'n', 'f', 'i', 'r', 'b', 'o', 'x', 's', 'm'};

// A frame byte with both top bits set: the next byte is one special press, held for that frame.
void pressSpecial(uint8_t byte) {
  switch (byte % 16) {
    case 0: pushKey(SDLK_ESCAPE); return;
    case 1: pushKey(SDLK_RETURN); return;  // blood in play
    case 2:
      GameState.keyState[KEY_LIFT_A] = 1;
      GameState.keyState[KEY_LIFT_B] = 1;
      return;
    default: GameState.keyState[SPECIAL_HELD[(byte % 16 - 3) % 13]] = 1; return;
  }
}

void holdFrameKeys(uint8_t byte) {
  for (int key : SPECIAL_HELD) GameState.keyState[key] = 0;
  GameState.keyState[KEY_LIFT_A] = 0;
  GameState.keyState[KEY_LIFT_B] = 0;
  const int keys[] = {'a', 'd', 'e', 'q', 's', 'w'};
  for (int bit = 0; bit < 6; ++bit) GameState.keyState[keys[bit]] = (byte >> bit) & 1;
}

void resetGame(uint8_t header) {
  GameState.soundMode = 0;
  GameState.pixelation = false;  // set after the first load, which would dissolve the last input's screen
  GameState.blood = (header & 2) != 0;
  GameState.gameStarted = true;
  GameState.gameInProgress = true;
  GameState.gameKeysSet = true;
  GameState.menuDone = true;
  GameState.levelListShown = false;
  GameState.levelListSelection = 0;
  GameState.score = 0;
  GameState.coins = 0;
  GameState.lifes = 1 + (header >> 2) % 4;
  GameState.cheatBuffer[0] = '\0';
  GameState.cheater = false;
  std::memset(GameState.keyState, 0, SDLK_LAST);
  cPlayer& hero = *GameState.hero;
  hero.startAfresh();
  hero.immortal = false;
  hero.dead = false;
  SDL_Event drained;
  while (SDL_PollEvent(&drained)) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* data = std::getenv("TUMBRO_GAME_DATA");
  startHeadlessGameWithData(data ? data : TUMBRO_GAME_DATA);
  clockSetIdleHook(idlePlayer);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  input = {data, size, std::min(size, LEVEL_BYTES), 0};
  setFlipBudget(static_cast<long>(size - input.next));
  const bool ending = (levelByte(5) & 3) == 3;
  writeText("data/levels/f", buildLevel(0, "data/levels/f", "data/levels/g", false));
  writeText("data/levels/g", buildLevel(7, "data/levels/g", "data/levels/f", ending));
  writeText("data/levels/levellist.txt", "data/levels/f\nF\ndata/levels/g\nG\n");
  loadLevelList();
  std::srand(levelByte(6) | levelByte(7) << 8);
  resetGame(levelByte(8));
  GameState.level->create("data/levels/f", levelByte(9) % 5);
  GameState.pixelation = (levelByte(8) & 1) != 0;
  if (levelByte(10) % 3 != 0) GameState.hero->setPower(levelByte(10) % 3);
  for (int frame = 0; frame < MAX_FRAMES && !flipBudgetSpent(); ++frame) {
    uint8_t byte = 0;
    if (!takeByte(&byte)) break;
    holdFrameKeys(byte);
    uint8_t special = 0;
    if ((byte & 0xC0) == 0xC0 && takeByte(&special)) pressSpecial(special);
    dropQuitRequests();
    runFrame();
  }
  const cLevel& level = *GameState.level;
  if (level.tokenDepth != 0 || GameState.endingRunning) __builtin_trap();
  const cPlayer& hero = *GameState.hero;
  if (hero.power < 0 || hero.power > 2) __builtin_trap();
  return 0;
}

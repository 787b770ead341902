#include "scenes.h"

#include <fstream>
#include <utility>

#include "enemies/graxor.h"
#include "enemies/turtle.h"
#include "items/item.h"
#include "level/level.h"
#include "player/fireball.h"
#include "player/blood.h"
#include "player/fires.h"
#include "player/player.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

namespace {

// The arena: a closed room exactly one screen large, its floor the boss's bridge.
constexpr int ARENA_LEFT = STRESS_SCROLL_X / TILE_SIZE;  // wall column
constexpr int ARENA_RIGHT = ARENA_LEFT + 15;              // wall column
constexpr int ARENA_TOP = STRESS_SCROLL_Y / TILE_SIZE;
constexpr int ARENA_FLOOR = ARENA_TOP + 8;
constexpr int INSIDE_COLUMNS = ARENA_RIGHT - ARENA_LEFT - 1;
constexpr int INSIDE_ROWS = ARENA_FLOOR - ARENA_TOP;
constexpr int HERO_START_X = (ARENA_LEFT + 8) * TILE_SIZE;
constexpr int HERO_START_Y = ARENA_FLOOR * TILE_SIZE - 50;
constexpr int STRESS_FIRE_CIRCLE_BALLS = 4;
constexpr int STRESS_HAMMERS = 30;
constexpr int BIG_WALKER_COUNT = 5;
constexpr int SHELL_EVERY = 2;          // every second turtle is a resting shell,
constexpr int SLIDING_SHELL_EVERY = 20;  // every twentieth a sliding one
constexpr int HAMMER_FAN_STEP = 18;      // pixels between the thrown hammers

void writeTextures(std::ofstream& out) {
  out << "TEXTURE data/gfx/tiles/ground/top.png\n"
         "TEXTURE data/gfx/tiles/ground/fill.png\n"
         "TEXTURE data/gfx/tiles/bricks/red.png\n";
}

// Every start and exit, so nothing of an earlier level's table leads out of this one.
void writeEntries(std::ofstream& out, const std::string& path, int startX, int startY) {
  for (int i = 0; i < START_ENTRIES; ++i) {
    out << "START " << i << ' ' << startX << ' ' << startY << " 0\n";
    out << "EXIT " << i << " 0 0 " << path << " 0 0\n";
  }
  out << "RESTART " << path << '\n';
}

// Places the k-th object of a kind on an inside cell, spread over the room.
int insideColumn(int k, int stride) { return ARENA_LEFT + 1 + (k * stride) % INSIDE_COLUMNS; }
int insideRow(int k, int stride) { return ARENA_TOP + (k * stride / INSIDE_COLUMNS) % INSIDE_ROWS; }

void writeArena(std::ofstream& out) {
  out << "::TILES-> BEGIN\n";
  for (int c = ARENA_LEFT; c <= ARENA_RIGHT; ++c) {
    for (int r = ARENA_FLOOR + 1; r < LEVEL_ROWS; ++r) out << c << ' ' << r << " 2\n";
    out << c << ' ' << ARENA_FLOOR << " 1\n";
  }
  for (int r = ARENA_TOP - 2; r < ARENA_FLOOR; ++r) {
    out << ARENA_LEFT << ' ' << r << " 3\n";
    out << ARENA_RIGHT << ' ' << r << " 3\n";
  }
  out << "::TILES-> END\n::COIN-> BEGIN\n";
  for (int c = ARENA_LEFT + 2; c < ARENA_RIGHT - 1; c += 2) out << c << ' ' << ARENA_TOP + 1 << '\n';
  out << "::COIN-> END\n";
}

void writeObjects(std::ofstream& out) {
  const char* walkers[] = {"MUMPEL", "TURTLE", "TURTLEFLY", "SPINY"};
  int stride = 3;
  for (const char* kind : walkers) {
    for (int k = 0; k < OBJECT_LIST_CAPACITY; ++k)
      out << kind << ' ' << insideColumn(k, stride) << ' ' << insideRow(k, stride) << '\n';
    stride += 2;
  }
  for (int k = 0; k < OBJECT_LIST_CAPACITY; ++k)
    out << "FIRECIRCLE " << insideColumn(k, 5) << ' ' << insideRow(k, 3) << ' ' << STRESS_FIRE_CIRCLE_BALLS << '\n';
  // Cannons stand in the top row, several to a cell, so the room stays open.
  for (int k = 0; k < OBJECT_LIST_CAPACITY; ++k) out << "CANNON " << insideColumn(k, 1) << ' ' << ARENA_TOP << '\n';
  // Plants rise out of the floor.
  for (int k = 0; k < OBJECT_LIST_CAPACITY; ++k)
    out << "KILLERBLUME " << insideColumn(k, 1) << ' ' << ARENA_FLOOR - 1 << '\n';
  for (int k = 0; k < OBJECT_LIST_CAPACITY; ++k)
    out << "BRETT " << STRESS_SCROLL_X + 40 + (k * 37) % 520 << ' ' << STRESS_SCROLL_Y + 40 + (k * 13) % 160 << '\n';
  for (int k = 0; k < FIRE_CAPACITY; ++k) out << "FIRE " << insideColumn(k, 1) << ' ' << insideRow(k, 1) << '\n';
  for (int k = 0; k < BIG_WALKER_COUNT; ++k) out << "MUMPELBIG " << insideColumn(k, 3) << ' ' << ARENA_TOP + 2 << '\n';
  // The bridge is the arena's floor; the boss stands on it.
  out << "GRAXOR " << ARENA_LEFT << ' ' << ARENA_FLOOR - 4 << ' ' << STRESS_HAMMERS << '\n';
}

}  // namespace

std::string writeStressLevel(const std::string& dir) {
  const std::string path = dir + "/stress";
  std::ofstream out(path);
  out << "# every object list near full, on one screen\n";
  writeTextures(out);
  writeEntries(out, path, HERO_START_X, HERO_START_Y);
  writeArena(out);
  writeObjects(out);
  return path;
}

std::string writeFullLevel(const std::string& dir) {
  const std::string path = dir + "/full";
  std::ofstream out(path);
  writeTextures(out);
  writeEntries(out, path, HERO_START_X, HERO_START_Y);
  out << "::TILES-> BEGIN\n";
  for (int c = 0; c < LEVEL_COLUMNS; ++c)
    for (int r = 0; r < LEVEL_ROWS; ++r) out << c << ' ' << r << ' ' << 1 + (c + r) % 3 << '\n';
  out << "::TILES-> END\n::BONUS-> BEGIN\n";
  for (int c = 0; c < LEVEL_COLUMNS; ++c)
    for (int r = 0; r < LEVEL_ROWS; ++r) out << c << ' ' << r << ' ' << 1 + (c * 7 + r) % 20 << '\n';
  out << "::BONUS-> END\n::COIN-> BEGIN\n";
  for (int c = 0; c < LEVEL_COLUMNS; ++c)
    for (int r = 0; r < LEVEL_ROWS; ++r) out << c << ' ' << r << '\n';
  out << "::COIN-> END\n";
  writeObjects(out);
  return path;
}

cScene::cScene(std::string path, int frames, bool stress, int start, int placeX)
    : levelPath(std::move(path)),
      startIndex(start),
      heroX(placeX),
      framesPerLoad(frames),
      framesSinceLoad(frames),
      isStress(stress) {}

void cScene::load() {
  GameState.fullscreen = isStress;
  GameState.level->create(levelPath.c_str(), startIndex);
  GameState.hero->immortal = true;
  if (heroX > 0) {
    GameState.hero->x = static_cast<float>(heroX);
    GameState.scrollX = heroX - HERO_SCREEN_X;
  }
  if (isStress) fillStressScene();
  framesSinceLoad = 0;
}

void cScene::fillStressScene() {
  GameState.scrollX = STRESS_SCROLL_X;
  GameState.scrollY = STRESS_SCROLL_Y;
  turnTurtlesIntoShells();
  refill();
}

void cScene::refill() {
  const int sprays = BLOOD_DROPS / BLOOD_SPRAY;
  for (int k = 0; k < sprays; ++k)
    GameState.bloodDrops->spray(STRESS_SCROLL_X + 40 + k * 30, STRESS_SCROLL_Y + 200 + (k % 4) * 30);
  for (int k = sprays * BLOOD_SPRAY; k < BLOOD_DROPS; ++k)
    GameState.bloodDrops->sprayOne(STRESS_SCROLL_X + 320, STRESS_SCROLL_Y + 100);
  spawnItems();
  throwAllHammers();
}

// The boss throws one hammer now and then; here all of his hammers fly at once, in a fan that
// reaches across the room.
void cScene::throwAllHammers() {
  cGraxor* boss = GameState.graxor;
  if (!boss) return;
  for (int i = 0; i < boss->hammerCount; ++i)
    boss->hammers[i] = {static_cast<float>(boss->x - i * HAMMER_FAN_STEP), static_cast<float>(boss->y), HAMMER_THROW_VX,
                        HAMMER_THROW_VY};
}

void cScene::turnTurtlesIntoShells() {
  for (int k = 0; k < GameState.turtles.count; ++k) {
    cTurtle& turtle = *GameState.turtles.items[k];
    if (k % SHELL_EVERY != 0) continue;
    turtle.shellTimer = SHELL_TIME;
    turtle.speed = k % SLIDING_SHELL_EVERY == 0 ? SHELL_SPEED : 0;
  }
}

void cScene::spawnItems() {
  for (int slot = 0; slot < ITEM_SLOTS; ++slot)
    GameState.items[slot]->spawn(ARENA_LEFT + 1 + slot * 3, ARENA_TOP + 3, slot % ITEM_KINDS);
}

// Both fireballs are in the air whenever a slot is free, as with the fire key held down.
void cScene::throwFireballs() {
  const cPlayer& hero = *GameState.hero;
  for (int slot = 0; slot < FIREBALL_SLOTS; ++slot)
    GameState.fireballs[slot]->launch(static_cast<int>(hero.x), static_cast<int>(hero.y + 35),
                                      slot == 0 ? FIREBALL_SPEED_FACTOR : -FIREBALL_SPEED_FACTOR);
}

void cScene::frame() {
  if (isStress) throwFireballs();
  runFrame();
  ++framesSinceLoad;
}

/*
 * Builds the shared world in which the enemy tests run. Once per process it writes plain coloured
 * pictures to a temporary directory, loads them and creates the items, fireballs and debris.
 * Before each test it creates whichever of the level, hero and effect objects do not exist yet,
 * then resets the shared GameState by hand, because these objects live on from test to test. Small
 * helpers then lay solid tiles and position the hero.
 */
#include "enemies/playfield.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "enemies/mumpel.h"
#include "enemies/mumpelbig.h"
#include "enemies/spiny.h"
#include "enemies/turtle.h"
#include "enemies/turtlefly.h"
#include "harness.h"
#include "items/debris.h"
#include "items/item.h"
#include "items/particles.h"
#include "items/scorepopups.h"
#include "player/fireball.h"
#include "player/player.h"
#include "shell/gamestate.h"

namespace {

// Saves one opaque, single-coloured picture. The data is BMP even though the callers pass names
// ending in .png, so whatever loads it has to go by content and not by extension.
void writePicture(const std::string& path, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
  SDL_SaveBMP(s, path.c_str());
  SDL_FreeSurface(s);
}

void clearLists() {
  GameState.mumpels.clear();
  GameState.turtles.clear();
  GameState.turtleFlies.clear();
  GameState.spinies.clear();
  GameState.mumpelBigs.clear();
}

}  // namespace

void PlayField::SetUpTestSuite() {
  // The framework calls this once for each suite built on the fixture, while the loaded pictures
  // are shared by all of them; the flag makes later calls return at once.
  static bool picturesLoaded = false;
  if (picturesLoaded) return;
  picturesLoaded = true;
  ScopedTempDir dir;
  // SDL_SaveBMP does not create directories, so these placeholder files bring the folders into
  // being before the first picture is written.
  dir.write("data/gfx/characters/turtle/.keep", "");
  dir.write("data/gfx/bonus/.keep", "");
  for (const char* name : {"fire1.png", "fire2.png", "fire3.png", "fire4.png"})
    writePicture(std::string("data/gfx/") + name, 20, 20, 250, 120, 0);
  for (const char* name : {"pilz.png", "blume.png", "stern.png", "life.png"})
    writePicture(std::string("data/gfx/bonus/") + name, 40, 40, 220, 200, 40);
  for (const char* name : {"cracked.png", "cracked2.png"})
    writePicture(std::string("data/gfx/bonus/") + name, 16, 16, 140, 70, 30);
  const std::string c = "data/gfx/characters/";
  for (const char* name : {"mumpel1.png", "mumpel2.png", "mumpel3.png"})
    writePicture(c + name, TEST_MUMPEL_SIZE, TEST_MUMPEL_SIZE, 150, 90, 30);
  for (const char* name : {"mumpelbig1.png", "mumpelbig2.png", "mumpelbig3.png"})
    writePicture(c + name, TEST_MUMPEL_BIG_SIZE, TEST_MUMPEL_BIG_SIZE, 120, 60, 20);
  for (const char* name : {"spiny1.png", "spiny2.png", "spiny3.png", "spiny4.png"})
    writePicture(c + name, TEST_SPINY_SIZE, TEST_SPINY_SIZE, 200, 20, 20);
  for (const char* name : {"flyl1.png", "flyl2.png", "flyr1.png", "flyr2.png", "turtlel1.png", "turtlel2.png",
                           "turtler1.png", "turtler2.png"})
    writePicture(c + "turtle/" + name, TEST_TURTLE_W, TEST_TURTLE_H, 30, 160, 30);
  for (const char* name : {"shell1.png", "shell2.png", "shell3.png", "shell4.png"})
    writePicture(c + "turtle/" + name, TEST_TURTLE_W, TEST_SHELL_H, 30, 120, 30);
  captureStdout([] {
    cMumpel::loadPictures();
    cSpiny::loadPictures();
    cTurtle::loadPictures();
    cMumpelBig::loadPictures();
    // The loop variable is a reference to the pointer, so the new object lands in the GameState
    // slot itself. This happens here and not in SetUp because the picture files last only as long
    // as dir.
    for (cItem*& item : GameState.items) {
      delete item;
      item = new cItem();
    }
    for (cFireball*& fireball : GameState.fireballs) {
      delete fireball;
      fireball = new cFireball();
    }
    delete GameState.debris;
    GameState.debris = new cDebris();
  });
}

void PlayField::SetUp() {
  captureStdout([] {
    if (!GameState.level) GameState.level = new cLevel();
    if (!GameState.hero) GameState.hero = new cPlayer(SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_LCTRL, SDLK_SPACE, 8);
    if (!GameState.popups) GameState.popups = new cScorePopups();
    if (!GameState.particles) GameState.particles = new cParticles();
  });
  // level() dereferences GameState.level, so the block above has to run first. Zeroing both grids
  // removes the floors and walls laid by an earlier test.
  std::fill(std::begin(level().tiles), std::end(level().tiles), 0);
  std::fill(std::begin(level().bonus), std::end(level().bonus), 0);
  for (cItem* item : GameState.items) {
    item->active = false;
    item->rect = {};
  }
  for (cFireball* fireball : GameState.fireballs) fireball->active = false;
  clearLists();
  GameState.scrollX = 0;
  GameState.scrollY = 0;
  GameState.score = 0;
  GameState.coins = 0;
  GameState.lifes = 3;
  GameState.soundMode = 0;
  GameState.bumpCounter = BUMP_IDLE;
  GameState.bumpCooldown = 0;
  cPlayer& hero = *GameState.hero;
  // With power 1 a single hit shows up as power 0, which is what the shell tests look for.
  hero.power = 1;
  // Must be set before placeHero below, which copies the height into the hit box.
  hero.height = HERO_HEIGHT_BIG;
  hero.starTimer = 0;
  hero.blinkTimer = 0;
  hero.vx = 0;
  hero.vy = 0;
  hero.dead = false;
  hero.immortal = false;
  hero.jumpCounter = JUMP_READY;
  placeHero(5000, 3000);  // far from everything
}

void PlayField::TearDown() { clearLists(); }

// Tiles are stored column by column, so the cells of one column are neighbours in the array: cell
// (2, 10) is at index 2 * LEVEL_ROWS + 10. The column and row must lie inside the level.
void PlayField::solid(int column, int row) { GameState.level->tiles[column * LEVEL_ROWS + row] = 1; }

// Both ends are included: floor(0, 30, 10) sets 31 tiles. If first is greater than last, nothing
// is set.
void PlayField::floor(int first, int last, int row) {
  for (int column = first; column <= last; ++column) solid(column, row);
}

void PlayField::placeHero(float x, float y) {
  cPlayer& hero = *GameState.hero;
  hero.x = x;
  hero.y = y;
  // The hit box is in screen pixels, so the scroll offset is taken off after the fraction is cut.
  // It has to be set here because a test may update an enemy without ever updating the hero.
  hero.rect.x = static_cast<Sint16>(static_cast<int>(x) - GameState.scrollX);
  hero.rect.y = static_cast<Sint16>(static_cast<int>(y) - GameState.scrollY);
  hero.rect.w = static_cast<Uint16>(hero.width);
  hero.rect.h = static_cast<Uint16>(hero.height);
}

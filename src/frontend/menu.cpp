/*
 * Runs the main menu: runMenu repeats menuFrame until menuDone is set, and each frame handles
 * events, moves the arrow, draws the level behind and then either the level list or the items. An
 * item is chosen by the arrow's rectangle overlapping the item's, so choosing depends on what the
 * last draw stored. Until a game starts, a scripted demo hero plays in the background; starting
 * one swaps him for the player's hero through useGameKeys. initMenu must run before runMenu, as it
 * creates that demo hero and loads the pictures.
 */
#include "frontend/menu.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "enemies/cannon.h"
#include "enemies/firecircle.h"
#include "enemies/mumpel.h"
#include "enemies/spiny.h"
#include "enemies/turtle.h"
#include "enemies/turtlefly.h"
#include "frontend/demoscript.h"
#include "frontend/filewrite.h"
#include "frontend/instructions.h"
#include "frontend/savegame.h"
#include "items/debris.h"
#include "items/item.h"
#include "items/particles.h"
#include "level/collision.h"
#include "level/level.h"
#include "level/progression.h"
#include "player/fireball.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/frame.h"
#include "shell/gamefolder.h"
#include "shell/gamestate.h"
#include "shell/platform.h"
#include "shell/startup.h"
#include "shell/text.h"

namespace {

constexpr const char* LEVEL_LIST_BACK_PICTURE = "data/gfx/menu/levellistback.png";
constexpr const char* TITLE_PICTURE = "data/gfx/menu/tumbro.png";
constexpr const char* ARROW_PICTURE = "data/gfx/menu/arrow.png";
constexpr const char* LEVEL_LIST_ITEM_PICTURE = "data/gfx/menu/levellist.png";
constexpr const char* NEW_GAME_PICTURE = "data/gfx/menu/newgame.png";
constexpr const char* LOAD_PICTURE = "data/gfx/menu/load.png";
constexpr const char* BLOOD_ON_PICTURE = "data/gfx/menu/bloody.png";
constexpr const char* BLOOD_OFF_PICTURE = "data/gfx/menu/bloodn.png";
constexpr const char* EXIT_PICTURE = "data/gfx/menu/exit.png";
constexpr const char* MENU_MUSIC = "megagroove.mid";
constexpr int MENU_MUSIC_FADE_MS = 1;

constexpr int MENU_ITEM_X = 200;
// Indexed by item code, not by place on the screen: new game, the second entry, stands at 80 above
// the level list at 140.
constexpr int MENU_ITEM_Y[MENU_ITEMS] = {140, 80, 200, 260, 320, 380};
constexpr int TITLE_X = 200;
constexpr int TITLE_Y = 15;

constexpr int DEMO_HERO_FALL_LIMIT = 12;
constexpr int GAME_HERO_FALL_LIMIT = 8;

// Tells menuFrame whether to carry on. With ends it returns at once: nothing is drawn and events
// still queued wait for the next frame.
enum class FrameEnd { goesOn, ends };

const char* bloodItemPicture() { return GameState.blood ? BLOOD_ON_PICTURE : BLOOD_OFF_PICTURE; }

// The old picture is freed first, so toggling an item again and again does not pile up surfaces.
void replaceItemPicture(int item, const char* path) {
  if (GameState.menuItemPictures[item]) SDL_FreeSurface(GameState.menuItemPictures[item]);
  GameState.menuItemPictures[item] = loadImage(path);
}

void playSelectSound() {
  if (GameState.soundMode != 0) playSound(SND_FIREBALL, 1);
}

// menuDone ends runMenu's loop, gameStarted stops the demo for good, and gameInProgress lets
// Escape leave the menu from now on.
void beginGame() {
  GameState.menuDone = true;
  GameState.gameStarted = true;
  GameState.gameInProgress = true;
}

// A new game also starts with a small hero: one left in play by Escape would keep his form and star.
void resetGameValues() {
  GameState.hero->startAfresh();
  GameState.coins = 0;
  GameState.score = 0;
  GameState.lifes = NEW_GAME_LIFES;
  GameState.cheater = false;
}

// The keys come first because useGameKeys replaces the hero: resetGameValues must reach the new
// one, not the demo hero.
void startNewGame() {
  useGameKeys();
  showInstructions();
  GameState.level->create(FIRST_LEVEL, 0);
  beginGame();
  resetGameValues();
}

// The hero is swapped before loading, so the save is loaded with the game's hero in place.
void continueSavedGame() {
  useGameKeys();
  loadGame();
  beginGame();
}

void toggleBlood() {
  GameState.blood = !GameState.blood;
  replaceItemPicture(ITEM_BLOOD, bloodItemPicture());
}

void cycleSoundMode() {
  // Any mode other than 0 and 2 acts as 1, so it goes on to 2.
  const int mode = GameState.soundMode;
  // Steps 0 to 1, 1 to 2 and 2 back to 0. Music plays in mode 2 alone, so both other modes fade it
  // out below.
  GameState.soundMode = mode == 0 ? 1 : mode == 2 ? 0 : 2;
  replaceItemPicture(ITEM_SOUND, soundItemPicture(GameState.soundMode));
  if (GameState.soundMode == 2)
    playMusic(MENU_MUSIC);
  else
    Mix_FadeOutMusic(MENU_MUSIC_FADE_MS);
}

// Cases that break play the select sound at the end; those that return stay silent or have played
// their own.
void performItem(int item) {
  switch (item) {
    case ITEM_LEVEL_LIST: GameState.levelListShown = !GameState.levelListShown; return;
    case ITEM_NEW_GAME: startNewGame(); return;
    case ITEM_LOAD:
      // Without a save that names a level there is nothing to continue: the item refuses like an empty spot.
      if (!saveCanBeContinued()) {
        playSound(SND_CRACK, 1);
        return;
      }
      continueSavedGame();
      break;
    case ITEM_BLOOD: toggleBlood(); break;
    case ITEM_SOUND: cycleSoundMode(); break;
    case ITEM_EXIT: shutdown();
    default: return;
  }
  // Played after the action, so a sound mode just switched to 0 is already silent.
  playSelectSound();
}

// Replaced whole like the save: never through a link, never into a pipe or a device.
void writeLastStarted(const char* path) {
  const std::string text = std::string(path) + "\n";
  writeFileReplacing(playerFileToWrite(LAST_STARTED_FILE).c_str(), text.data(), text.size());
}

bool selectionValid() { return GameState.levelListSelection >= 0 && GameState.levelListSelection < GameState.levelCount; }

// An entry that names no level file the game would load from a save is refused the same way.
FrameEnd startSelectedLevel() {
  // An empty list has nothing to start.
  if (!selectionValid()) return FrameEnd::ends;
  const int entry = GameState.levelListSelection;
  // Checked before anything changes, so a refused entry leaves the list open and the demo running.
  if (!levelFileToContinue(GameState.levelPaths[entry])) {
    std::printf("%s: no level to start, the entry is refused\n", GameState.levelPaths[entry]);
    playSound(SND_CRACK, 1);
    return FrameEnd::goesOn;
  }
  GameState.levelListShown = false;
  // Here the level is created before the hero is swapped; useGameKeys then carries the position he
  // has at that moment over to the new hero.
  GameState.level->create(GameState.levelPaths[entry], 0);
  useGameKeys();
  beginGame();
  resetGameValues();
  writeLastStarted(GameState.levelPaths[entry]);
  return FrameEnd::ends;
}

// With the list open the arrow plays no part. Otherwise the first overlapping item in code order
// wins, and an arrow between items only gets the crack sound.
FrameEnd chooseItemUnderArrow() {
  if (GameState.levelListShown) return startSelectedLevel();
  for (int item = 0; item < MENU_ITEMS; ++item) {
    // The arrow's rectangle as its last draw left it.
    if (rectsOverlap(GameState.drawRect, GameState.menuItemRects[item])) {
      performItem(item);
      return FrameEnd::ends;
    }
  }
  playSound(SND_CRACK, 1);
  return FrameEnd::goesOn;
}

// With 28 levels, up from 0 gives 27 and down from 27 gives 0. With none, the selection moves
// between -1 and 0, both of which selectionValid refuses.
void wrapSelection() {
  if (GameState.levelListSelection < 0) GameState.levelListSelection = GameState.levelCount - 1;
  if (GameState.levelListSelection > GameState.levelCount - 1) GameState.levelListSelection = 0;
}

FrameEnd handleMenuKey(int key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_SPACE: return chooseItemUnderArrow();
    case SDLK_ESCAPE:
      // Escape closes the list first; a second press leaves the menu, but only with a game to go
      // back to.
      if (GameState.levelListShown)
        GameState.levelListShown = false;
      else if (GameState.gameInProgress)
        GameState.menuDone = true;
      return FrameEnd::ends;
    case SDLK_l: GameState.levelListShown = !GameState.levelListShown; break;
    case SDLK_UP:
      // With the list hidden these keys act through moveArrowSpring, which reads them as held
      // keys.
      if (GameState.levelListShown) --GameState.levelListSelection;
      wrapSelection();
      break;
    case SDLK_DOWN:
      if (GameState.levelListShown) ++GameState.levelListSelection;
      wrapSelection();
      break;
    default: break;
  }
  return FrameEnd::goesOn;
}

FrameEnd handleMenuEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) shutdown();
  if (event.type != SDL_KEYDOWN) return FrameEnd::goesOn;
  return handleMenuKey(event.key.keysym.sym);
}

bool keyHeld(int key) { return GameState.keyState && GameState.keyState[key] != 0; }

// Plants, flames, platforms, big walkers, blood, the boss and pop-ups stay out of the demo.
void runDemo() {
  cLevel* level = GameState.level;
  // The script runs before the hero's update, so he acts on a key in the frame that lists it. The
  // calls after it go from back to front, as later drawing covers earlier.
  applyDemoScript(GameState.demoFrame);
  GameState.hero->update();
  level->drawBackground();
  for (cItem* item : GameState.items) item->update();
  level->drawTiles();
  updateEach(GameState.mumpels);
  updateEach(GameState.turtles);
  updateEach(GameState.turtleFlies);
  updateEach(GameState.spinies);
  updateEach(GameState.fireCircles);
  updateEach(GameState.cannons);
  GameState.debris->draw();
  drawBump();
  GameState.hero->draw();
  for (cFireball* fireball : GameState.fireballs) fireball->update();
  GameState.particles->draw();
}

void drawLevelBehindMenu() {
  if (!GameState.gameStarted) {
    // Without its level the demo hero would only fall out of the empty level, dying every frame.
    if (!GameState.demoLevelMissing) runDemo();
    return;
  }
  // Once a game has started only background and tiles are drawn and nothing is updated, so the
  // game stands still behind the menu.
  GameState.level->drawBackground();
  GameState.level->drawTiles();
}

void drawPicture(SDL_Surface* picture, int x, int y) {
  if (!picture) return;
  SDL_Rect at = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  SDL_BlitSurface(picture, nullptr, GameState.screen, &at);
}

// The first row shown follows the selection, so that it stays on the panel.
int firstRowShown() {
  // A reference, so the scroll position lasts between frames. If 10 rows were shown, selection 12
  // with top 0 would give top 3, making 12 the last row. The clamp keeps a short list at 0 and
  // lifts the -1 an empty list can bring.
  int& top = GameState.levelListTop;
  const int selection = GameState.levelListSelection;
  if (selection < top) top = selection;
  if (selection >= top + LIST_ROWS_SHOWN) top = selection - LIST_ROWS_SHOWN + 1;
  top = std::clamp(top, 0, std::max(0, GameState.levelCount - LIST_ROWS_SHOWN));
  return top;
}

void drawLevelList() {
  drawPicture(GameState.levelListBackPicture, LIST_BACK_X, LIST_BACK_Y);
  const int top = firstRowShown();
  const int selectedRow = GameState.levelListSelection - top;
  if (selectionValid()) {
    SDL_Rect bar = {static_cast<Sint16>(LIST_BAR_X), static_cast<Sint16>(LIST_BAR_Y + LIST_ROW * selectedRow),
                    static_cast<Uint16>(LIST_BAR_W), static_cast<Uint16>(LIST_BAR_H)};
    SDL_FillRect(GameState.screen, &bar, SDL_MapRGB(GameState.screen->format, 128, 128, 0));
  }
  // Fewer rows than the panel holds are drawn when the list is shorter.
  const int rows = std::min(GameState.levelCount - top, LIST_ROWS_SHOWN);
  for (int row = 0; row < rows; ++row) {
    // Longer titles are cut to LIST_TITLE_CHARS characters; snprintf always leaves room for the
    // closing zero.
    char title[LIST_TITLE_CHARS + 1];
    std::snprintf(title, sizeof title, "%s", GameState.levelTitles[top + row]);
    drawText(GameState.screen, LIST_TITLE_X, LIST_TITLE_Y + LIST_ROW * row, title, LIST_TITLE_COLOR);
  }
}

void drawItems() {
  drawPicture(GameState.titlePicture, TITLE_X, TITLE_Y);
  // The sum is cut to a whole pixel: from 100, speed 2.5 leads to 102, but speed -2.5 leads to 97.
  GameState.arrowY = static_cast<int>(GameState.arrowY + GameState.arrowSpeed);
  GameState.drawRect.x = static_cast<Sint16>(ARROW_X);
  GameState.drawRect.y = static_cast<Sint16>(GameState.arrowY);
  // SDL writes the drawn width and height back into the rectangle; chooseItemUnderArrow needs them
  // for its overlap test.
  if (GameState.arrowPicture) SDL_BlitSurface(GameState.arrowPicture, nullptr, GameState.screen, &GameState.drawRect);
  for (int item = 0; item < MENU_ITEMS; ++item) {
    if (!GameState.menuItemPictures[item]) continue;
    // The blit likewise fills in the item's size, which initMenu leaves at 0 by 0.
    SDL_BlitSurface(GameState.menuItemPictures[item], nullptr, GameState.screen, &GameState.menuItemRects[item]);
  }
}

// Clears SDL's own table, which the demo script also writes to, so keys held in the menu do not
// steer the hero when play goes on.
void releaseEveryKey() {
  if (GameState.keyState) std::memset(GameState.keyState, 0, SDLK_LAST);
}

}  // namespace

const char* soundItemPicture(int soundMode) {
  if (soundMode == 0) return "data/gfx/menu/soundn.png";
  if (soundMode == 2) return "data/gfx/menu/allsoundy.png";
  return "data/gfx/menu/soundy.png";
}

void initMenu() {
  GameState.levelListBackPicture = loadImage(LEVEL_LIST_BACK_PICTURE);
  GameState.titlePicture = loadImage(TITLE_PICTURE);
  const char* itemPictures[MENU_ITEMS] = {LEVEL_LIST_ITEM_PICTURE, NEW_GAME_PICTURE, LOAD_PICTURE,
                                          bloodItemPicture(), soundItemPicture(GameState.soundMode), EXIT_PICTURE};
  for (int item = 0; item < MENU_ITEMS; ++item) GameState.menuItemPictures[item] = loadImage(itemPictures[item]);
  GameState.arrowPicture = loadImage(ARROW_PICTURE);

  // These letter keys are the ones the demo script presses; the cursor keys stay free for the
  // arrow.
  GameState.hero = new cPlayer(DEMO_KEY_LEFT, DEMO_KEY_RIGHT, DEMO_KEY_UP, DEMO_KEY_DOWN, DEMO_KEY_FIRE, DEMO_KEY_JUMP,
                               DEMO_HERO_FALL_LIMIT);
  GameState.hero->immortal = true;

  GameState.arrowSpeed = 0;
  GameState.gameStarted = false;
  for (int item = 0; item < MENU_ITEMS; ++item)
    GameState.menuItemRects[item] = {static_cast<Sint16>(MENU_ITEM_X), static_cast<Sint16>(MENU_ITEM_Y[item]), 0, 0};
  GameState.demoFrame = DEMO_FIRST_FRAME;
  loadLevelList();
}

// Swaps the demo hero for the player's hero. It works once; later calls return at once and keep
// the hero in play. The position is carried over in whole pixels.
void useGameKeys() {
  if (GameState.gameKeysSet) return;
  const int x = static_cast<int>(GameState.hero->x);
  const int y = static_cast<int>(GameState.hero->y);
  // The demo hero is kept, only his pictures go: the menu can be reached from inside his own
  // update (a demo pipe into the end level), which still runs on him when the menu returns.
  GameState.hero->freePictures();
  GameState.demoHero = GameState.hero;
  GameState.hero = new cPlayer(SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_LCTRL, SDLK_SPACE, GAME_HERO_FALL_LIMIT);
  GameState.hero->x = static_cast<float>(x);
  GameState.hero->y = static_cast<float>(y);
  GameState.gameKeysSet = true;
}

// A held key adds to the speed up to a limit, and friction wears it down again, so the arrow
// glides on after the key is let go.
void moveArrowSpring() {
  float& speed = GameState.arrowSpeed;
  if (!GameState.levelListShown) {
    if (keyHeld(SDLK_UP)) {
      speed = static_cast<float>(speed - ARROW_PUSH);
      if (speed < -ARROW_MAX_SPEED) speed = static_cast<float>(-ARROW_MAX_SPEED);
    }
    if (keyHeld(SDLK_DOWN)) {
      speed = static_cast<float>(speed + ARROW_PUSH);
      if (speed > ARROW_MAX_SPEED) speed = static_cast<float>(ARROW_MAX_SPEED);
    }
  }
  // Screen y grows downward, so the lowest place has the largest number. The arrow is set one
  // pixel inside the limit before the speed turns round; left on the limit, it could be turned
  // back again in the next frame.
  if (GameState.arrowY >= ARROW_LOWEST) {
    GameState.arrowY = ARROW_LOWEST - 1;
    speed = -speed;
  } else if (GameState.arrowY <= ARROW_HIGHEST) {
    GameState.arrowY = ARROW_HIGHEST + 1;
    speed = -speed;
  }
  // A resting arrow keeps a speed between 0 and 0.1, which moves it by nothing.
  if (speed > ARROW_FRICTION)
    speed = static_cast<float>(speed - ARROW_FRICTION);
  else if (speed < ARROW_FRICTION)
    speed = static_cast<float>(speed + ARROW_FRICTION);
}

void menuFrame() {
  ++GameState.demoFrame;
  while (SDL_PollEvent(&GameState.event))
    if (handleMenuEvent(GameState.event) == FrameEnd::ends) return;
  // Fetched after the event loop, because polling is what brings SDL's key table up to date.
  GameState.keyState = SDL_GetKeyState(nullptr);
  moveArrowSpring();
  SDL_FillRect(GameState.screen, nullptr, GameState.level->bgColor);
  drawLevelBehindMenu();
  if (GameState.levelListShown)
    drawLevelList();
  else
    drawItems();
  flipScreen();
}

void runMenu() {
  if (GameState.joystick) GameState.joystick->clearFlags();
  GameState.arrowSpeed = ARROW_ENTRY_SPEED;
  // Once a game has started its level stays loaded and is drawn behind the menu instead.
  if (!GameState.gameStarted) {
    GameState.demoLevelMissing = !regularFileOrReport(MENU_LEVEL);
    if (GameState.demoLevelMissing) std::printf("%s cannot be read: the menu runs without its demo\n", MENU_LEVEL);
    GameState.level->create(MENU_LEVEL, 0);
  }
  // Still true from the last time the menu was left, so without this the loop would not run.
  GameState.menuDone = false;
  GameState.arrowY = 0;
  while (!GameState.menuDone) {
    menuFrame();
    waitFrame();
  }
  // Done on the way out, whichever choice ended the loop.
  releaseEveryKey();
}

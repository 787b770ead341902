#include "level/progression.h"

#include <cstdio>
#include <cstring>

#include "frontend/menu.h"
#include "frontend/savegame.h"
#include "items/scorepopups.h"
#include "level/level.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/blit.h"
#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamefolder.h"
#include "shell/gamestate.h"
#include "shell/platform.h"
#include "shell/text.h"

namespace {

enum class ListRead { Line, End, TooLong };

// Reads one line without its LF and without a CR before it.
ListRead readListLine(std::FILE* file, char* out) {
  char line[LEVEL_LIST_LINE + 1];
  int length = 0;
  int ch = std::fgetc(file);
  if (ch == EOF) return ListRead::End;
  while (ch != EOF && ch != '\n') {
    if (length > LEVEL_LIST_LINE) return ListRead::TooLong;
    line[length++] = static_cast<char>(ch);
    ch = std::fgetc(file);
  }
  if (length > 0 && line[length - 1] == '\r') --length;
  if (length >= LEVEL_LIST_LINE) return ListRead::TooLong;
  std::memcpy(out, line, static_cast<size_t>(length));
  out[length] = '\0';
  return ListRead::Line;
}

void clearLevelList() {
  GameState.levelCount = 0;
  std::memset(GameState.levelPaths, 0, sizeof GameState.levelPaths);
  std::memset(GameState.levelTitles, 0, sizeof GameState.levelTitles);
}

void setKey(int key, bool held) {
  if (GameState.keyState && key > 0 && key < SDLK_LAST) GameState.keyState[key] = held ? 1 : 0;
}

void drawLevel(cLevel& level) {
  SDL_FillRect(GameState.screen, nullptr, level.bgColor);
  level.drawBackground();
  level.drawTiles();
}

void blitAt(SDL_Surface* picture, int x, int y) {
  GameState.drawRect.x = static_cast<Sint16>(x);
  GameState.drawRect.y = static_cast<Sint16>(y);
  if (picture) drawPicture(picture, &GameState.drawRect);
}

void awardFlagBonus(const cLevel& level, const cPlayer& hero) {
  const int points = static_cast<int>((level.castle.y - hero.y + FLAG_BONUS_BASE) * 10);
  GameState.popups->add(static_cast<int>(hero.x), static_cast<int>(hero.y), points);
}

// The hero slides down the pole while the flag comes down beside him. His slide does not touch
// what the level's drawing reads, so it comes first.
void slideDownPole(cLevel& level, cPlayer& hero) {
  for (int flagY = level.castle.y - GameState.scrollY + FLAG_SLIDE_START;
       flagY < level.castle.y - GameState.scrollY + FLAG_SLIDE_END; flagY += FLAG_SLIDE_STEP) {
    hero.followCamera();
    if (hero.y < level.castle.y + HERO_SLIDE_STOP) hero.y += FLAG_SLIDE_STEP;
    if (flipBudgetSpent()) continue;
    drawLevel(level);
    GameState.popups->draw();
    blitAt(level.flagPicture, level.castle.x - GameState.scrollX + FLAG_X_OFFSET, flagY);
    const int flagDrawnX = GameState.drawRect.x;
    blitAt(hero.picRight[hero.power * 4 + 2], flagDrawnX - TILE_SIZE, static_cast<int>(hero.y - GameState.scrollY));
    flipScreen();
  }
}

// The hero hops off the pole and walks right, driven through his own keys, into the castle.
void walkIntoCastle(cLevel& level, cPlayer& hero) {
  hero.vx = 0;
  hero.vy = 0;
  setKey(hero.keyRight, true);
  setKey(hero.keyFire, false);
  setKey(hero.keyJump, false);
  setKey(hero.keyDown, false);
  setKey(hero.keyLeft, false);
  hero.vy = CASTLE_WALK_JUMP;
  for (int frame = 0; frame < CASTLE_WALK_FRAMES; ++frame) {
    const bool shown = !flipBudgetSpent();
    if (shown) drawLevel(level);
    hero.update();
    // A pipe taken on the walk loads a level whose castle must not start a completion in this one.
    level.levelDone = true;
    if (!shown) continue;
    hero.draw();
    flipScreen();
    waitFrame();
  }
  hero.jumpCounter = JUMP_READY;
  level.drawTiles();  // the castle is drawn over the hero, who vanishes into it
  flipScreen();
  clockDelay(CASTLE_PAUSE_MS);
  setKey(hero.keyRight, false);
}

// The hero after a death: alive, standing, small.
void restoreHero() {
  cPlayer& hero = *GameState.hero;
  hero.dead = false;
  hero.vx = 0;
  hero.vy = 0;
  hero.setPower(0);
}

}  // namespace

// A line too long ends the reading; an entry whose title is missing or too long keeps an empty title.
void loadLevelList() {
  clearLevelList();
  std::FILE* file = openRegularFile(playerFileToRead(LEVEL_LIST_FILE).c_str());
  if (!file) return;
  while (GameState.levelCount < LEVEL_LIST_CAPACITY) {
    const int entry = GameState.levelCount;
    if (readListLine(file, GameState.levelPaths[entry]) != ListRead::Line) break;
    const ListRead title = readListLine(file, GameState.levelTitles[entry]);
    ++GameState.levelCount;
    if (title != ListRead::Line) break;
  }
  std::fclose(file);
}

void cLevel::completeLevel() {
  cPlayer& hero = *GameState.hero;
  levelDone = true;
  awardFlagBonus(*this, hero);
  playSound(SND_STAGE_CLEAR, 2);
  slideDownPole(*this, hero);
  walkIntoCastle(*this, hero);
  // A pipe taken on the walk has loaded its level meanwhile; the castle's next level, as the
  // level holds it now, follows all the same.
  saveGame();
  create(castle.nextPath, castle.nextStart);
}

void reviveHero() {
  if (GameState.lifes <= 1) {
    // Restored before the menu, so that a game continued from the save keeps the saved form;
    // the game-over sound comes after, so the form change does not cut it off.
    restoreHero();
    playSound(SND_GAMEOVER, 1);
    GameState.gameInProgress = false;
    runMenu();
    return;
  }
  SDL_FillRect(GameState.screen, nullptr, 0);
  drawText(GameState.screen, REVIVE_TEXT_X, REVIVE_TEXT_Y, "Reviving...", REVIVE_TEXT_COLOR);
  flipScreen();
  clockDelay(REVIVE_PAUSE_MS);
  GameState.level->create(GameState.level->restartPath, 0);
  --GameState.lifes;
  GameState.hero->blinkTimer = 0;
  restoreHero();
}

/*
 * Gives each test its own hero on a level built from text. One master hero is made once and copied
 * into every fixture; SetUp puts the copy into GameState and resets the shared state, and TearDown
 * hands the former hero back. loadLevel must come before frames or settle.
 */
#include "player/herofixture.h"

#include "level/level.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

cPlayer* HeroTest::pristine = nullptr;

// Both ends are included: columns 0 to 399 give 400 lines.
std::string tileRow(int first, int last, int row, int value) {
  std::string text = "::TILES-> BEGIN\n";
  for (int c = first; c <= last; ++c)
    text += std::to_string(c) + " " + std::to_string(row) + " " + std::to_string(value) + "\n";
  return text + "::TILES-> END\n";
}

std::string closedExits() {
  std::string text;
  for (int i = 0; i < START_ENTRIES; ++i) text += "EXIT " + std::to_string(i) + " 0 0 - 0 0\n";
  return text;
}

// extra comes last so that an EXIT line in it replaces the closed one with the same index.
std::string flatLevel(int startX, int startY, const std::string& extra) {
  return "START 0 " + std::to_string(startX) + " " + std::to_string(startY) + " 0\n" + closedExits() +
         tileRow(0, 399, 80, 1) + extra;
}

// Runs before any fixture is constructed, which testHero's initialiser needs. Suites sharing this
// class call it again, hence the early return.
void HeroTest::SetUpTestSuite() {
  if (pristine) return;
  ScopedGameDir inGame;
  pristine = new cPlayer(SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_LCTRL, SDLK_SPACE, 8);
}

void HeroTest::SetUp() {
  savedHero = GameState.hero;
  GameState.hero = &testHero;
  testHero.blinkTimer = 0;
  SDL_Event stale;
  while (SDL_PollEvent(&stale)) {
  }
  releaseAllKeys();
  GameState.blood = false;
  GameState.soundMode = 0;
  GameState.score = 0;
  GameState.coins = 0;
  GameState.lifes = 3;
  GameState.bumpCooldown = 0;
  GameState.gamespeed = 70;
  GameState.pixelation = false;
  GameState.scrollX = 0;
  GameState.scrollY = 0;
}

void HeroTest::TearDown() {
  releaseAllKeys();
  // testHero dies with the fixture, so GameState must not keep pointing at it.
  GameState.hero = savedHero;
}

void HeroTest::writeLevel(const std::string& name, const std::string& text) {
  dir.write("data/levels/" + name, text);
}

void HeroTest::loadLevel(const std::string& name, const std::string& text, int start) {
  writeLevel(name, text);
  GameState.level->create(("data/levels/" + name).c_str(), start);
}

void HeroTest::frames(int n) {
  for (int i = 0; i < n; ++i) runFrame();
}

// Ends quietly after 201 frames even if he never lands.
void HeroTest::settle() {
  runFrame();  // the ground flags are those of the last update
  for (int i = 0; i < 200 && !(hero().onGround && hero().vy == 0); ++i) runFrame();
}

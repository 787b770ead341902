#include "frontend/menu.h"

#include "level/progression.h"
#include "player/player.h"
#include "shell/gamestate.h"

// The menu arrives with the front end; until then a game starts at once with the keyboard hero.
void initMenu() {
  GameState.hero = new cPlayer(SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_LCTRL, SDLK_SPACE, 8);
  loadLevelList();
}

void runMenu() { GameState.gameInProgress = true; }

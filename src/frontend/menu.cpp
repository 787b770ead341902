#include "frontend/menu.h"

#include "shell/gamestate.h"

// The menu arrives with the front end; until then a game starts at once.
void initMenu() {}

void runMenu() { GameState.gameInProgress = true; }

// How play moves between level files outside the pipes: the level list of the menu,
// the level-complete sequence at the exit castle (cLevel::completeLevel) and the restart after a death.
#pragma once

#include <SDL.h>

constexpr int FLAG_BONUS_BASE = 380;     // points = (castle top - hero y + 380) * 10
constexpr int FLAG_SLIDE_START = 40;     // the flag's offset below the castle's top
constexpr int FLAG_SLIDE_END = 280;
constexpr int FLAG_SLIDE_STEP = 2;
constexpr int FLAG_X_OFFSET = 25;
constexpr int HERO_SLIDE_STOP = 260;     // the hero stops this far below the castle's top
constexpr int CASTLE_WALK_FRAMES = 95;
constexpr float CASTLE_WALK_JUMP = -10.0f;
constexpr Uint32 CASTLE_PAUSE_MS = 500;
constexpr Uint32 REVIVE_PAUSE_MS = 100;
constexpr Uint32 REVIVE_TEXT_COLOR = 0xFF9C42AC;
constexpr int REVIVE_TEXT_X = 300;
constexpr int REVIVE_TEXT_Y = 230;
constexpr const char* LEVEL_LIST_FILE = "data/levels/levellist.txt";

// Reads the level list (pairs of path and title lines) into GameState; a missing file gives none.
void loadLevelList();
// After the hero's death: restarts the level with one life less, or ends the game into the menu.
void reviveHero();

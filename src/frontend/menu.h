// The main menu over the demo level, and its level-list screen.
#pragma once

#include <SDL.h>

constexpr const char* MENU_LEVEL = "data/levels/menulevel";
constexpr const char* FIRST_LEVEL = "data/levels/1/main";
constexpr const char* LAST_STARTED_FILE = "loog.txt";
constexpr int DEMO_FIRST_FRAME = -100;
constexpr int NEW_GAME_LIFES = 5;

// Items in the order they are tested; on screen new game is the top one.
enum MenuItem {
  ITEM_LEVEL_LIST = 0,
  ITEM_NEW_GAME = 1,
  ITEM_LOAD = 2,
  ITEM_BLOOD = 3,
  ITEM_SOUND = 4,
  ITEM_EXIT = 5,
};

// The arrow's spring.
constexpr float ARROW_ENTRY_SPEED = 8.0f;
constexpr double ARROW_PUSH = 0.3;
constexpr double ARROW_MAX_SPEED = 6.0;
constexpr double ARROW_FRICTION = 0.1;
constexpr int ARROW_LOWEST = 390;
constexpr int ARROW_HIGHEST = 70;
constexpr int ARROW_X = 160;

// The level list: its back picture, the selection bar over row i at y LIST_BAR_Y + LIST_ROW * i,
// and the titles in the 8x8 font.
constexpr int LIST_BACK_X = 130;
constexpr int LIST_BACK_Y = 40;
constexpr int LIST_BAR_X = 150;
constexpr int LIST_BAR_Y = 99;
constexpr int LIST_BAR_W = 360;
constexpr int LIST_BAR_H = 10;
constexpr int LIST_TITLE_X = 170;
constexpr int LIST_TITLE_Y = 100;
constexpr int LIST_ROW = 12;
constexpr Uint32 LIST_TITLE_COLOR = 0x00081FD0;
// The back picture's light field ends at x 556 and y 446 on screen: rows that fit above its
// bottom, and title characters that fit left of its right edge, a few pixels inside.
constexpr int LIST_PANEL_RIGHT = LIST_BACK_X + 426;
constexpr int LIST_PANEL_BOTTOM = LIST_BACK_Y + 406;
constexpr int LIST_ROWS_SHOWN = (LIST_PANEL_BOTTOM - LIST_BAR_Y - LIST_BAR_H) / LIST_ROW + 1;
constexpr int LIST_TITLE_CHARS = (LIST_PANEL_RIGHT - 4 - LIST_TITLE_X) / 8;

// Loads the menu pictures, creates the demo hero and reads the level list (start-up).
void initMenu();
// Runs the menu until a game is started or continued; no key held in it carries into play.
void runMenu();
// One frame of the menu: events, the arrow, the demo or the frozen level, the overlay, the flip.
void menuFrame();
// Once per process: the keyboard hero takes the demo hero's place.
void useGameKeys();
// The arrow's spring for one frame: held Up and Down push it, the limits bounce it, friction slows it.
void moveArrowSpring();
// The sound item's picture for a sound mode.
const char* soundItemPicture(int soundMode);

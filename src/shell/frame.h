// One frame of play, the keyboard handler, the typed cheat words and frame pacing.
#pragma once

#include <SDL.h>

// SDL key symbols of the frame loop.
constexpr int KEY_PAUSE = SDLK_p;
constexpr int KEY_HELP = SDLK_h;
constexpr int KEY_HELP_ALT = SDLK_F1;
constexpr int KEY_SCREENSHOT = SDLK_F12;
// The lifting chord: both held together lift the hero.
constexpr int KEY_LIFT_A = SDLK_8;
constexpr int KEY_LIFT_B = SDLK_9;

// One frame of play: events, keys, every object's update and draw in order, HUD, flip, revive.
void runFrame();
// Measures the frame rate when shown, then waits for the end of the frame slot.
void waitFrame();
// Shows the finished frame.
void flipScreen();
// A run may bound its flips (the fuzzer gives each input as many as its bytes ask for); the game
// and the tests run unbounded. A bounded run is headless: its flips are counted, never shown. Once
// the bound is reached, the game's own sequences (death, wipe, transition, pipes, castle) skip
// their remaining pictures but keep every move they make. A negative count removes the bound.
void setFlipBudget(long flips);
bool flipBudgetSpent();
// The per-frame keyboard handler: menu button, cheat words, pause, lift chord.
void handleKeys();
// The typed cheat words, checked against GameState.keyState.
void handleCheatWords();
// The frame slot in milliseconds for a game speed.
Uint32 frameSlot(int gamespeed);
constexpr int SCREENSHOT_NUMBERS = 10000;  // screenshots/0.bmp to screenshots/9999.bmp
constexpr int BMP_HEADER_ROOM = 1024;     // a BMP file's headers and palette, beyond its pixels
// Saves the screen as screenshots/<random 0..9999>.bmp, or under the next free number when that
// file exists; one that cannot be written whole is removed again, with a console line.
void takeScreenshot();

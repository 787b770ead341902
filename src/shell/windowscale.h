// The window's size: the game draws 640 x 480 and SDL's compatibility layer enlarges the window by
// a whole factor with crisp pixels. Full screen is left to the layer's own scaling.
#pragma once

constexpr int WINDOW_SCALE_MIN = 1;
constexpr int WINDOW_SCALE_MAX = 4;
constexpr int WINDOW_SCALE_CHOSEN_MAX = 3;  // the largest factor the game picks by itself
constexpr int WINDOW_SCALE_FROM_DESKTOP = 0;
// Room left on the desktop for a title bar and a panel when the game picks the factor.
constexpr int DESKTOP_DECORATION_H = 64;

// The largest whole factor, at most WINDOW_SCALE_CHOSEN_MAX and at least 1, at which the window
// fits a desktop of that size.
int windowScaleForDesktop(int desktopW, int desktopH);

// Call after SDL_Init and before the video mode is set, for a window: sets the layer's scaling
// variables to the player's factor (or the desktop's, for WINDOW_SCALE_FROM_DESKTOP), each only
// when the environment does not set it already. Returns the factor the window gets from the game.
int applyWindowScale(int setting);

#include "shell/windowscale.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "shell/gamestate.h"

int windowScaleForDesktop(int desktopW, int desktopH) {
  int scale = WINDOW_SCALE_CHOSEN_MAX;
  while (scale > WINDOW_SCALE_MIN &&
         (SCREEN_W * scale > desktopW || SCREEN_H * scale > desktopH - DESKTOP_DECORATION_H))
    --scale;
  return scale;
}

int applyWindowScale(int setting) {
  int scale = setting;
  if (scale == WINDOW_SCALE_FROM_DESKTOP) {
    // Before the first video mode, the layer reports the desktop's own size.
    const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
    scale = desktop ? windowScaleForDesktop(desktop->current_w, desktop->current_h) : WINDOW_SCALE_MIN;
  }
  char factor[8];
  std::snprintf(factor, sizeof factor, "%d", scale);
  // The player's environment wins, as the variables always did.
  setenv("SDL12COMPAT_WINDOW_SCALING", factor, 0);
  setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
  return scale;
}

#include "shell/text.h"

#include <SDL_gfxPrimitives.h>

#include <cstdio>

#include "shell/gamestate.h"

void drawText(SDL_Surface* surface, int x, int y, const char* text, Uint32 color) {
  if (!surface || !text || !*text) return;
  // Callers draw text only on an unlocked surface: stringColor draws nothing on a locked one.
  stringColor(surface, static_cast<Sint16>(x), static_cast<Sint16>(y), text, color);
}

void drawHud() {
  char line[70];
  std::snprintf(line, sizeof line, "SCORE : %d    COINS : %d    LIFES : %d", GameState.score, GameState.coins,
                GameState.lifes);
  drawText(GameState.screen, HUD_X, HUD_Y, line, HUD_COLOR);
}

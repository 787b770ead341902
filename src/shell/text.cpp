/*
 * Draws the game's small text and score line through one guarded routine, and warms up the font's
 * glyphs beforehand.
 */
#include "shell/text.h"

#include <SDL_gfxPrimitives.h>

#include <cstdio>

#include "shell/gamestate.h"

void drawText(SDL_Surface* surface, int x, int y, const char* text, Uint32 color) {
  if (!surface || !text || !*text) return;
  // Callers draw text only on an unlocked surface: stringColor draws nothing on a locked one.
  stringColor(surface, static_cast<Sint16>(x), static_cast<Sint16>(y), text, color);
}

void prepareText() {
  if (!GameState.screen) return;
  char glyph[2] = {0, 0};
  // Starts at 1, since code 0 would form an empty string, which drawText skips.
  for (int c = 1; c < 256; ++c) {
    glyph[0] = static_cast<char>(c);
    drawText(GameState.screen, 0, 0, glyph, HUD_COLOR);
  }
}

void drawHud() {
  // Fixed text of 32 characters, three ints of up to 11 and the terminator need 66 bytes.
  char line[70];
  std::snprintf(line, sizeof line, "SCORE : %d    COINS : %d    LIFES : %d", GameState.score, GameState.coins,
                GameState.lifes);
  drawText(GameState.screen, HUD_X, HUD_Y, line, HUD_COLOR);
}

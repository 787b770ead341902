// Small text in SDL_gfx's 8x8 font. Colours are 0xRRGGBBAA, blended onto the surface.
#pragma once

#include <SDL.h>

constexpr Uint32 HUD_COLOR = 0x00DEDEB0;
constexpr Uint32 FPS_COLOR = 0x00DEDE6F;
constexpr int HUD_X = 50;
constexpr int HUD_Y = 25;
constexpr int GLYPH_SIZE = 8;  // the font's glyphs are 8 x 8 pixels

// Draws text with its first glyph's top-left corner at (x, y), 8 pixels per character.
void drawText(SDL_Surface* surface, int x, int y, const char* text, Uint32 color);
// Draws every glyph once at start-up, so that no frame has to create a glyph picture.
void prepareText();
// The score line of the frame loop.
void drawHud();

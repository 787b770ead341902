// The collision primitives. Rectangles are widened to 32-bit before any arithmetic.
#pragma once

#include <SDL.h>

// Strict overlap: rectangles that only share an edge or a corner do not overlap.
bool rectsOverlap(const SDL_Rect& a, const SDL_Rect& b);
// Inclusive on both edges: covers (w + 1) x (h + 1) pixels.
bool pointInRect(const SDL_Rect& r, int px, int py);

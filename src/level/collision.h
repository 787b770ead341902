// The collision primitives. Rectangles are widened to 32-bit before any arithmetic.
#pragma once

#include <SDL.h>

// Strict overlap: rectangles that only share an edge or a corner do not overlap. Inline: every
// walker tests it against every shell, every frame.
inline bool rectsOverlap(const SDL_Rect& a, const SDL_Rect& b) {
  const int ax = a.x, ay = a.y, aw = a.w, ah = a.h;
  const int bx = b.x, by = b.y, bw = b.w, bh = b.h;
  return ax + aw > bx && ax < bx + bw && ay + ah > by && ay < by + bh;
}
// Inclusive on both edges: covers (w + 1) x (h + 1) pixels.
bool pointInRect(const SDL_Rect& r, int px, int py);

// Raw pixel access. Every single-pixel write of the game goes through putPixel, which writes
// the value unconverted and clipped as SDL_gfx's write does; callers lock the surface around a
// run of writes.
#pragma once

#include <SDL.h>

// Exported by SDL_gfx but missing from its 2.0.25 header. Writes the raw value when (x, y) lies
// inside the surface's clip rectangle, nothing otherwise.
extern "C" int fastPixelColorNolock(SDL_Surface* dst, Sint16 x, Sint16 y, Uint32 color);

// Writes a raw pixel value; pixels outside the clip rectangle are dropped (however far away:
// nothing wraps around onto the surface).
void putPixel(SDL_Surface* surface, int x, int y, Uint32 value);
// Raw value of pixel (x, y) in the surface's own byte layout (3-byte pixels little-endian),
// 0 for other depths. No bounds check: callers pass coordinates inside the surface.
Uint32 getPixel(SDL_Surface* surface, int x, int y);

// A screen coordinate held to the 16-bit range of a rectangle field, so that an object far
// from the view stays far off screen instead of wrapping around onto it.
inline Sint16 screenCoord(int v) {
  if (v < INT16_MIN) return INT16_MIN;
  if (v > INT16_MAX) return INT16_MAX;
  return static_cast<Sint16>(v);
}

#include "player/pixels.h"

void putPixel(SDL_Surface* surface, int x, int y, Uint32 value) {
  // The clip rectangle lies inside the 16-bit range, so no far-away point wraps onto the surface.
  const SDL_Rect& clip = surface->clip_rect;
  if (x < clip.x || x >= clip.x + clip.w || y < clip.y || y >= clip.y + clip.h) return;
  // The screen's depth is written here: blood paints thousands of pixels a frame.
  if (surface->format->BytesPerPixel == 4) {
    *reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4) = value;
    return;
  }
  fastPixelColorNolock(surface, static_cast<Sint16>(x), static_cast<Sint16>(y), value);
}

Uint32 getPixel(SDL_Surface* surface, int x, int y) {
  const int bpp = surface->format->BytesPerPixel;
  const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bpp;
  switch (bpp) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const Uint16*>(p);
    case 3: return p[0] | (p[1] << 8) | (p[2] << 16);
    case 4: return *reinterpret_cast<const Uint32*>(p);
    default: return 0;
  }
}

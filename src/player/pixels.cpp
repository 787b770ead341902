#include "player/pixels.h"

void putPixel(SDL_Surface* surface, int x, int y, Uint32 value) {
  if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) return;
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

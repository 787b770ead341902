/*
 * Measures how well the HUD ink reads on a screen. For each pixel of the HUD area the translucent
 * ink is blended over the colour behind it, and the contrast ratio of blend to bare pixel is
 * taken. The lowest ratio is returned with its place.
 */
#include "contrast.h"

#include <algorithm>
#include <cmath>

#include "shell/text.h"

namespace {

double linear(double channel) {
  const double c = channel / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Colour pixelAt(SDL_Surface* s, int x, int y) {
  // The pitch counts bytes and each pixel is read as four, so the surface must be 32-bit and stay
  // locked meanwhile.
  const Uint32 pixel = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
  Uint8 r, g, b;
  SDL_GetRGB(pixel, s->format, &r, &g, &b);
  return {double(r), double(g), double(b)};
}

}  // namespace

double relativeLuminance(Colour c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }

double contrastRatio(Colour a, Colour b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour inkOver(Uint32 rgba, Colour background) {
  const double opacity = (rgba & 0xFF) / 255.0;
  const Colour ink = {double(rgba >> 24), double((rgba >> 16) & 0xFF), double((rgba >> 8) & 0xFF)};
  auto mix = [&](double fg, double bg) { return bg + (fg - bg) * opacity; };
  return {mix(ink.r, background.r), mix(ink.g, background.g), mix(ink.b, background.b)};
}

Colour hudInkOver(Colour background) { return inkOver(HUD_COLOR, background); }

HudContrast lowestHudContrast(SDL_Surface* screen) {
  // No ratio exceeds 21, which is 1.05 / 0.05. Ties keep the first pixel in row order, as only a
  // lower ratio replaces it.
  HudContrast lowest = {21.0, HUD_AREA_LEFT, HUD_AREA_TOP};
  SDL_LockSurface(screen);
  for (int y = HUD_AREA_TOP; y < HUD_AREA_BOTTOM; ++y)
    for (int x = HUD_AREA_LEFT; x < HUD_AREA_RIGHT; ++x) {
      const Colour behind = pixelAt(screen, x, y);
      const double ratio = contrastRatio(hudInkOver(behind), behind);
      if (ratio < lowest.ratio) lowest = {ratio, x, y};
    }
  SDL_UnlockSurface(screen);
  return lowest;
}

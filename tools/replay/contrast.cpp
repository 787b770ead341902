/*
 * Measures how legible the half-blended HUD ink is over a rendered frame. Each background pixel is
 * blended with the ink, both colours become luminances, and their ratio is the contrast. One scan
 * does this arithmetic in full for each pixel; the other sums precomputed per-channel terms, which
 * suits many frames. Both read pixels directly, so the surface must be 32-bit and cover the HUD
 * area.
 */
#include "contrast.h"

#include <algorithm>
#include <cmath>

#include "shell/text.h"

namespace {

double linear(double channel) {
  const double c = channel / 255.0;
  // Channel 10 (0.0392) still takes the straight segment; 11 (0.0431) takes the power curve.
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Colour pixelAt(SDL_Surface* s, int x, int y) {
  Uint8 r, g, b;
  SDL_GetRGB(pixelWord(s, x, y), s->format, &r, &g, &b);
  return {double(r), double(g), double(b)};
}

// The luminance terms of a background channel value and of the HUD ink blended over it, per
// channel: the band is measured over every pixel of many frames.
struct tHudTables {
  double behind[3][256];
  double ink[3][256];
  tHudTables() {
    const double weight[3] = {0.2126, 0.7152, 0.0722};
    for (int v = 0; v < 256; ++v) {
      // One grey serves all three channels, because blending mixes each channel on its own and
      // luminance is a weighted sum of them.
      const Colour grey = {double(v), double(v), double(v)};
      const Colour blended = hudInkOver(grey);
      const double channel[3] = {blended.r, blended.g, blended.b};
      for (int c = 0; c < 3; ++c) {
        behind[c][v] = weight[c] * linear(v);
        ink[c][v] = weight[c] * linear(channel[c]);
      }
    }
  }
};

const tHudTables& hudTables() {
  // Built on the first call and reused afterwards.
  static const tHudTables tables;
  return tables;
}

double hudRatio(Uint8 r, Uint8 g, Uint8 b) {
  const tHudTables& t = hudTables();
  const double behind = t.behind[0][r] + t.behind[1][g] + t.behind[2][b];
  const double ink = t.ink[0][r] + t.ink[1][g] + t.ink[2][b];
  // The 0.05 keeps the divisor above zero: white against black gives 1.05 / 0.05 = 21.
  return (std::max(behind, ink) + 0.05) / (std::min(behind, ink) + 0.05);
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
  // White at alpha 0x80 over black gives 255 * 128 / 255 = 128.
  auto mix = [&](double fg, double bg) { return bg + (fg - bg) * opacity; };
  return {mix(ink.r, background.r), mix(ink.g, background.g), mix(ink.b, background.b)};
}

Colour hudInkOver(Colour background) { return inkOver(HUD_COLOR, background); }

HudContrast lowestHudContrast(SDL_Surface* screen) {
  // Starts at the highest possible ratio; on a tie the first pixel in row order stays.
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

// Strict comparison: exactly 3.0 does not count as dim.
bool dimBehindHud(Uint8 r, Uint8 g, Uint8 b) { return hudRatio(r, g, b) < LEGIBLE_CONTRAST; }

HudBand measureHudBand(SDL_Surface* screen) {
  HudBand band = {{21.0, HUD_AREA_LEFT, HUD_AREA_TOP}, 0.0};
  int dim = 0;
  SDL_LockSurface(screen);
  for (int y = HUD_AREA_TOP; y < HUD_AREA_BOTTOM; ++y)
    for (int x = HUD_AREA_LEFT; x < HUD_AREA_RIGHT; ++x) {
      Uint8 r, g, b;
      SDL_GetRGB(pixelWord(screen, x, y), screen->format, &r, &g, &b);
      const double ratio = hudRatio(r, g, b);
      if (ratio < LEGIBLE_CONTRAST) ++dim;
      if (ratio < band.lowest.ratio) band.lowest = {ratio, x, y};
    }
  SDL_UnlockSurface(screen);
  // The area has 360 * 20 = 7200 pixels, so 720 dim ones give 0.1; the cast avoids integer
  // division.
  band.dimShare = dim / double((HUD_AREA_RIGHT - HUD_AREA_LEFT) * (HUD_AREA_BOTTOM - HUD_AREA_TOP));
  return band;
}

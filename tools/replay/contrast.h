// Contrast of the HUD line against the picture behind it, in the WCAG's terms.
#pragma once

#include <SDL.h>

struct Colour {
  double r, g, b;
};

// Relative luminance of an sRGB colour (0 to 255 per channel), 0 for black to 1 for white.
double relativeLuminance(Colour c);
// The WCAG contrast ratio of two colours, from 1 (equal) to 21 (black and white).
double contrastRatio(Colour a, Colour b);
// Text of colour 0xRRGGBBAA blended at its opacity over a pixel of the background.
Colour inkOver(Uint32 rgba, Colour background);
// The HUD's colour blended at its opacity over a pixel of the background.
Colour hudInkOver(Colour background);

struct HudContrast {
  double ratio;
  int x, y;  // the pixel where the contrast is lowest
};

// The lowest contrast of the HUD ink over the screen's pixels in the HUD line's area.
HudContrast lowestHudContrast(SDL_Surface* screen);

// The pixel at (x, y) of a locked 32-bit surface.
inline Uint32 pixelWord(SDL_Surface* s, int x, int y) {
  return *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
}

// The HUD line in play: the lowest contrast over its area and the share of the area's pixels
// that fall under LEGIBLE_CONTRAST.
struct HudBand {
  HudContrast lowest;
  double dimShare;  // 0 to 1
};
HudBand measureHudBand(SDL_Surface* screen);
// True when the HUD ink over this pixel falls under LEGIBLE_CONTRAST.
bool dimBehindHud(Uint8 r, Uint8 g, Uint8 b);

// The HUD line's area: x 40 to 400, y 20 to 40.
constexpr int HUD_AREA_LEFT = 40;
constexpr int HUD_AREA_RIGHT = 400;
constexpr int HUD_AREA_TOP = 20;
constexpr int HUD_AREA_BOTTOM = 40;
constexpr double READABLE_CONTRAST = 4.5;
// In play a few pixels under it (a coin, the hero's cap) leave the line legible; a bright band does
// not: at most a tenth of the area may fall under 3 : 1.
constexpr double LEGIBLE_CONTRAST = 3.0;
constexpr double DIM_SHARE_LIMIT = 0.1;

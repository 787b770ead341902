/*
 * Keeps a picture as rows of RGB pixels, draws shapes and other canvases into it and writes it out
 * as PNG or JPEG. There is no alpha channel: a pixel equal to MAGENTA is transparent, so the
 * operations that compute colours nudge an accidental MAGENTA to green 1. Shapes and copies reach
 * the pixels through set, which clips at the edges. Transparency becomes real alpha only in
 * writePngWithAlpha.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// Clamping comes before the cast, so t outside 0..1 cannot wrap around. Adding 0.5 rounds to
// nearest: 10 and 13 at 0.5 give 11.5, stored as 12.
uint8_t channelMix(uint8_t a, uint8_t b, float t) {
  float v = a + (b - a) * t;
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

}  // namespace

// The result may be MAGENTA; blend and gradient check for that themselves.
Rgb mixRgb(Rgb a, Rgb b, float t) {
  return {channelMix(a.r, b.r, t), channelMix(a.g, b.g, t), channelMix(a.b, b.b, t)};
}

// A factor above 1 brightens up to 255. Fractions are cut off, so 101 at 0.5 gives 50.
Rgb shadeRgb(Rgb c, float factor) {
  auto scale = [factor](uint8_t v) {
    return static_cast<uint8_t>(std::clamp(v * factor, 0.0f, 255.0f));
  };
  Rgb out = {scale(c.r), scale(c.g), scale(c.b)};
  // Never produce the transparent colour by accident.
  if (out == MAGENTA) out.g = 1;
  return out;
}

cCanvas::cCanvas(int width, int height, Rgb fill) : w(width), h(height), pixels(width * height, fill) {}

// Outside the canvas everything reads as transparent.
Rgb cCanvas::get(int x, int y) const {
  if (x < 0 || y < 0 || x >= w || y >= h) return MAGENTA;
  return pixels[y * w + x];
}

void cCanvas::set(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  pixels[y * w + x] = c;
}

void cCanvas::blend(int x, int y, Rgb c, float a) {
  if (x < 0 || y < 0 || x >= w || y >= h || a <= 0.0f) return;
  Rgb& p = pixels[y * w + x];
  // A transparent pixel has no colour to mix with: coverage above one half takes the new colour
  // whole, anything less leaves it clear.
  if (p == MAGENTA) {
    if (a > 0.5f) p = c;
    return;
  }
  p = mixRgb(p, c, std::min(a, 1.0f));
  if (p == MAGENTA) p.g = 1;
}

void cCanvas::fillRect(int x, int y, int rw, int rh, Rgb c) {
  for (int yy = y; yy < y + rh; ++yy)
    for (int xx = x; xx < x + rw; ++xx) set(xx, yy, c);
}

void cCanvas::fillCircle(float cx, float cy, float radius, Rgb c) { fillEllipse(cx, cy, radius, radius, c); }

void cCanvas::fillEllipse(float cx, float cy, float rx, float ry, Rgb c) {
  if (rx <= 0 || ry <= 0) return;
  int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
  int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Measured from the pixel's centre: a circle of radius 1 around (1, 1) fills the 2 x 2 block
      // from (0, 0) to (1, 1).
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) set(x, y, c);
    }
}

void cCanvas::line(int x0, int y0, int x1, int y1, Rgb c) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (true) {
    set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    // Taken once for both tests, so one round can step diagonally. From (0, 0) to (2, 1) the line
    // sets (0, 0), (1, 1) and (2, 1).
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

void cCanvas::gradient(int x, int y, int rw, int rh, Rgb top, Rgb bottom) {
  for (int yy = 0; yy < rh; ++yy) {
    // Dividing by rh - 1 makes the last row exactly the bottom colour; a single row gets the top
    // one.
    Rgb c = mixRgb(top, bottom, rh > 1 ? yy / float(rh - 1) : 0.0f);
    if (c == MAGENTA) c.g = 1;
    for (int xx = 0; xx < rw; ++xx) set(x + xx, y + yy, c);
  }
}

void cCanvas::draw(const cCanvas& src, int x, int y) { drawScaled(src, x, y, 1); }

void cCanvas::drawScaled(const cCanvas& src, int x, int y, int factor) {
  for (int sy = 0; sy < src.h; ++sy)
    for (int sx = 0; sx < src.w; ++sx) {
      Rgb c = src.get(sx, sy);
      // Transparent source pixels leave what is already drawn beneath them.
      if (c == MAGENTA) continue;
      fillRect(x + sx * factor, y + sy * factor, factor, factor, c);
    }
}

cCanvas cCanvas::mirrored() const {
  cCanvas out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.set(w - 1 - x, y, get(x, y));
  return out;
}

cCanvas cCanvas::rotatedQuarter(int quarters) const {
  cCanvas out = *this;
  // Brings negative counts into 0..3, so -1 means three turns. Each turn is clockwise and swaps
  // width and height.
  for (int q = 0; q < ((quarters % 4) + 4) % 4; ++q) {
    cCanvas turned(out.h, out.w);
    for (int y = 0; y < out.h; ++y)
      for (int x = 0; x < out.w; ++x) turned.set(out.h - 1 - y, x, out.get(x, y));
    out = turned;
  }
  return out;
}

void cCanvas::outline(Rgb c) {
  // Neighbours are looked up in this copy; otherwise pixels just outlined would count as opaque
  // and the outline would spread.
  std::vector<Rgb> before = pixels;
  auto opaque = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && !(before[y * w + x] == MAGENTA);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (before[y * w + x] == MAGENTA &&
          (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1)))
        set(x, y, c);
}

bool cCanvas::writePng(const std::string& path) const {
  // The row length of w * 3 bytes relies on Rgb being exactly three bytes without padding.
  return stbi_write_png(path.c_str(), w, h, 3, pixels.data(), w * 3) != 0;
}

bool cCanvas::writePngWithAlpha(const std::string& path) const {
  std::vector<uint8_t> rgba;
  rgba.reserve(pixels.size() * 4);
  for (const Rgb& c : pixels) {
    const bool clear = c == MAGENTA;
    // Clear pixels lose their colour as well, so no magenta remains in the file.
    rgba.insert(rgba.end(), {clear ? uint8_t{0} : c.r, clear ? uint8_t{0} : c.g, clear ? uint8_t{0} : c.b,
                             clear ? uint8_t{0} : uint8_t{255}});
  }
  return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

bool cCanvas::writeJpeg(const std::string& path, int quality) const {
  return stbi_write_jpg(path.c_str(), w, h, 3, pixels.data(), quality) != 0;
}

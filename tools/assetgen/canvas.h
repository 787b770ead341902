// An RGBA picture in memory with the few drawing operations the asset builder needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The transparent colour of every picture of the game.
constexpr Rgb MAGENTA = {255, 0, 255};

Rgb mixRgb(Rgb a, Rgb b, float t);
Rgb shadeRgb(Rgb c, float factor);

class cCanvas {
 public:
  cCanvas() = default;
  cCanvas(int width, int height, Rgb fill = MAGENTA);

  int width() const { return w; }
  int height() const { return h; }
  Rgb get(int x, int y) const;
  bool transparentAt(int x, int y) const { return get(x, y) == MAGENTA; }
  void set(int x, int y, Rgb c);
  // Blends c over the pixel with opacity a (0..1); transparent pixels are replaced when a > 0.5.
  void blend(int x, int y, Rgb c, float a);
  void fillRect(int x, int y, int rw, int rh, Rgb c);
  void fillCircle(float cx, float cy, float radius, Rgb c);
  void fillEllipse(float cx, float cy, float rx, float ry, Rgb c);
  void line(int x0, int y0, int x1, int y1, Rgb c);
  // Vertical gradient from top to bottom over the rectangle.
  void gradient(int x, int y, int rw, int rh, Rgb top, Rgb bottom);
  // Copies src with its top-left at (x, y), skipping its transparent pixels.
  void draw(const cCanvas& src, int x, int y);
  // Copies src enlarged by an integer factor, skipping transparent pixels.
  void drawScaled(const cCanvas& src, int x, int y, int factor);
  cCanvas mirrored() const;
  cCanvas rotatedQuarter(int quarters) const;
  // Paints a dark outline on transparent pixels next to opaque ones.
  void outline(Rgb c);

  bool writePng(const std::string& path) const;
  // PNG with an alpha channel: the transparent colour becomes fully transparent, for pictures
  // shown outside the game (the desktop's icons).
  bool writePngWithAlpha(const std::string& path) const;
  bool writeJpeg(const std::string& path, int quality) const;

 private:
  int w = 0, h = 0;
  std::vector<Rgb> pixels;
};

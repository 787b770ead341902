/*
 * Paints lettered plates, titles and whole screens from a list file and passes each finished
 * canvas to the data tree. All lettering goes through one path: a cached font renders the text,
 * its alpha becomes a coverage mask, and the mask is blended or cut into the canvas. A screen
 * block stacks layers in file order up to "end" and can use only pictures the data tree already
 * holds, so those have to be painted earlier. SDL_ttf must be running from the first text until
 * the painter is destroyed, because the painter keeps its fonts open.
 */
#include "screenpainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "random.h"

namespace {

// Takes three tokens from i on; callers test the line's length before they call.
Rgb colourAt(cSourceFile& file, const std::vector<std::string>& t, size_t i) {
  return {static_cast<uint8_t>(numberToken(file, t, i)), static_cast<uint8_t>(numberToken(file, t, i + 1)),
          static_cast<uint8_t>(numberToken(file, t, i + 2))};
}

void roundedPlate(cCanvas& c, Rgb face, Rgb edge, cRandom& r, bool grain) {
  int w = c.width(), h = c.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distances to the nearest side and the nearest top or bottom edge, so one set of tests
      // serves all four corners.
      int cx = std::min(x, w - 1 - x), cy = std::min(y, h - 1 - y);
      // Leaves six pixels untouched in each corner, those whose two distances add up to less than
      // 3.
      if (cx + cy < 3) continue;  // cut corners
      Rgb p = mixRgb(shadeRgb(face, 1.15f), shadeRgb(face, 0.85f), y / float(h));
      // In every column one row in five is darker, and the pattern steps every 9 columns, which
      // reads as broken wood grain.
      if (grain && (y * 7 + x / 9) % 5 == 0) p = shadeRgb(p, 0.93f);
      // The edge is two pixels wide, and the sum test carries it round the cut corners. Rows 2 and
      // 3 get a highlight; the test against h / 2 keeps it off the lower edge.
      if (cx + cy < 5 || cx < 2 || cy < 2) p = edge;
      else if (cy < 4 && y < h / 2) p = shadeRgb(face, 1.3f);
      c.set(x, y, p);
    }
  // Rivets in the corners.
  for (int x : {6, w - 8})
    for (int y : {5, h - 7}) {
      c.fillRect(x, y, 2, 2, shadeRgb(edge, 1.6f));
      c.set(x + 1, y + 1, shadeRgb(edge, 0.8f));
    }
  (void)r;
}

// The picture as a "picture" layer asks for it: the words from `first` on may turn it by
// quarters clockwise ("turn Q") and mirror it ("mirror"), a tumbling or falling figure.
cCanvas turned(cSourceFile& file, const cCanvas& picture, const std::vector<std::string>& t, size_t first) {
  // Works on a copy, since the source belongs to the data tree. Options apply in the order
  // written, so "mirror turn 1" and "turn 1 mirror" give different figures.
  cCanvas result = picture;
  for (size_t i = first; i < t.size(); ++i) {
    if (t[i] == "mirror") result = result.mirrored();
    else if (t[i] == "turn" && i + 1 < t.size()) result = result.rotatedQuarter(static_cast<int>(numberToken(file, t, ++i)));
    else file.complain("unknown picture option: " + t[i]);
  }
  return result;
}

// Light rising from below: the colour blended over the rectangle, from nothing at its top to
// `strength` at its bottom.
void glow(cCanvas& c, int x, int y, int w, int h, Rgb colour, float strength) {
  for (int yy = 0; yy < h; ++yy) {
    // With h 4 and strength 0.8 the rows get 0.2, 0.4, 0.6 and 0.8: yy + 1 lets the last row reach
    // the full strength.
    const float a = strength * static_cast<float>(yy + 1) / static_cast<float>(h);
    for (int xx = x; xx < x + w; ++xx) c.blend(xx, y + yy, colour, a);
  }
}

}  // namespace

// The painter owns the fonts it opened, so it has to be destroyed before SDL_ttf is shut down.
cScreenPainter::~cScreenPainter() {
  for (auto& entry : fonts) TTF_CloseFont(entry.second);
}

TTF_Font* cScreenPainter::fontOfSize(int size) {
  auto found = fonts.find(size);
  if (found != fonts.end()) return found->second;
  TTF_Font* f = TTF_OpenFont(font.c_str(), size);
  if (!f) std::fprintf(stderr, "assetgen: cannot open font %s: %s\n", font.c_str(), TTF_GetError());
  // A failed open is stored too, so each size is tried and reported once, and later calls get the
  // null at once.
  fonts[size] = f;
  return f;
}

// Returns the text's coverage from 0 to 1, row by row, and its size in w and h. Without a font,
// text or surface the mask is empty and both sizes are 0, so the callers' loops simply don't run.
std::vector<float> cScreenPainter::textMask(const std::string& text, int size, int& w, int& h) {
  w = h = 0;
  TTF_Font* f = fontOfSize(size);
  if (!f || text.empty()) return {};
  SDL_Color white = {255, 255, 255, 0};
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
  if (!s) return {};
  w = s->w;
  h = s->h;
  std::vector<float> mask(w * h);
  SDL_LockSurface(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The pitch is the row length in bytes and may exceed the visible width, hence the division
      // by the 4 bytes of a pixel. Blended rendering yields 32-bit pixels, which the cast relies
      // on.
      Uint32 pixel = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
      Uint8 r, g, b, a;
      SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
      // Only the alpha is kept, which is why the rendering colour doesn't matter and callers
      // choose their own.
      mask[y * w + x] = a / 255.0f;
    }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return mask;
}

// Returns the text's width. With centred set, x is the middle of the text instead of its left
// edge; y is the top either way.
int cScreenPainter::drawText(cCanvas& c, const std::string& text, int x, int y, int size, Rgb colour, bool centred) {
  int w, h;
  std::vector<float> mask = textMask(text, size, w, h);
  if (centred) x -= w / 2;
  Rgb shadow = shadeRgb(colour, 0.18f);
  // The whole shadow goes down before any letter, or the shadow of one letter would darken its
  // neighbour.
  for (int pass = 0; pass < 2; ++pass)
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) {
        float a = mask[yy * w + xx];
        if (pass == 0) c.blend(x + xx + 2, y + yy + 2, shadow, a * 0.8f);
        else c.blend(x + xx, y + yy, colour, a);
      }
  return w;
}

// Returns the number of errors. A screen line reads on to its own "end" in the same file, and this
// loop continues after it.
int cScreenPainter::build(const std::string& path) {
  cSourceFile file(path);
  std::vector<std::string> t;
  while (file.nextTokens(t)) {
    if (t[0] == "plate" && t.size() >= 7) plate(file, t);
    else if (t[0] == "title" && t.size() >= 6) title(file, t);
    else if (t[0] == "screen" && t.size() >= 4) screen(file, t);
    else file.complain("unknown or short line: " + t[0]);
  }
  return file.errors();
}

void cScreenPainter::plate(cSourceFile& file, const std::vector<std::string>& t) {
  int w = static_cast<int>(numberToken(file, t, 2)), h = static_cast<int>(numberToken(file, t, 3));
  const std::string& style = t[4];
  int size = static_cast<int>(numberToken(file, t, 5));
  cCanvas c(w, h);
  cRandom r(t[1]);
  // The wooden colours also serve any style not named below, but only "wood" itself gets the
  // grain.
  Rgb face = {150, 96, 52}, edge = {70, 40, 22}, ink = {255, 236, 180};
  if (style == "stone") face = {128, 134, 150}, edge = {56, 58, 72}, ink = {255, 255, 255};
  else if (style == "gold") face = {226, 168, 48}, edge = {110, 66, 20}, ink = {255, 252, 230};
  else if (style == "dim") face = {96, 80, 72}, edge = {46, 36, 32}, ink = {200, 190, 180};
  roundedPlate(c, face, edge, r, style == "wood");
  int tw, th;
  // Rendered here only for its height, which centres the text vertically; drawText finds the
  // horizontal middle itself.
  textMask(t[6], size, tw, th);
  drawText(c, t[6], w / 2, (h - th) / 2, size, ink, true);
  out.writePicture(t[1], c);
}

void cScreenPainter::title(cSourceFile& file, const std::vector<std::string>& t) {
  int w = static_cast<int>(numberToken(file, t, 2)), h = static_cast<int>(numberToken(file, t, 3));
  int size = static_cast<int>(numberToken(file, t, 4));
  int tw, th;
  std::vector<float> mask = textMask(t[5], size, tw, th);
  cCanvas c(w, h);
  int ox = (w - tw) / 2, oy = (h - th) / 2;
  Rgb top = {255, 236, 120}, bottom = {240, 120, 40};
  // Coverage above one half becomes a solid pixel and the rest stays empty, so the outlines follow
  // a hard edge instead of a soft one.
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x)
      if (mask[y * tw + x] > 0.5f) {
        Rgb col = mixRgb(top, bottom, y / float(th));
        // A light band across the upper third gives the letters some body.
        if (std::abs(y - th * 0.38f) < 1.5f) col = shadeRgb(col, 1.2f);
        c.set(ox + x, oy + y, col);
      }
  // The second outline goes round the first, so their order sets the colours from inside to
  // outside. Together they need two free pixels around the letters.
  c.outline({120, 30, 20});
  c.outline({40, 10, 20});
  out.writePicture(t[1], c);
}

// Returns the first picture with exactly this path, or null, which every caller turns into an
// error. The picture remains the data tree's.
const cCanvas* cScreenPainter::findPicture(const std::string& path) const {
  for (const auto& entry : out.pictures())
    if (entry.first == path) return &entry.second;
  return nullptr;
}

// Paints one screen, starting from black. A bad layer is reported and the rest still painted, but
// the picture is written only at "end".
void cScreenPainter::screen(cSourceFile& file, const std::vector<std::string>& head) {
  int w = static_cast<int>(numberToken(file, head, 2)), h = static_cast<int>(numberToken(file, head, 3));
  cCanvas c(w, h, {0, 0, 0});
  std::vector<std::string> t;
  while (file.nextTokens(t)) {
    const std::string& kind = t[0];
    if (kind == "end") {
      out.writePicture(head[1], c);
      return;
    }
    if (kind == "backdrop" && t.size() >= 2) {
      const cCanvas* p = findPicture(t[1]);
      if (p) c.draw(*p, 0, 0);
      else file.complain("no such picture yet: " + t[1]);
    } else if (kind == "fill" && t.size() >= 4) {
      c.fillRect(0, 0, w, h, colourAt(file, t, 1));
    } else if (kind == "panel" && t.size() >= 8) {
      int x = static_cast<int>(numberToken(file, t, 1)), y = static_cast<int>(numberToken(file, t, 2));
      int pw = static_cast<int>(numberToken(file, t, 3)), ph = static_cast<int>(numberToken(file, t, 4));
      Rgb col = colourAt(file, t, 5);
      // The panel covers 78 percent, so what lies beneath shows through. The border follows and is
      // solid.
      for (int yy = y; yy < y + ph; ++yy)
        for (int xx = x; xx < x + pw; ++xx) c.blend(xx, yy, col, 0.78f);
      Rgb border = shadeRgb(col, 2.4f);
      c.fillRect(x, y, pw, 2, border);
      c.fillRect(x, y + ph - 2, pw, 2, border);
      c.fillRect(x, y, 2, ph, border);
      c.fillRect(x + pw - 2, y, 2, ph, border);
    } else if (kind == "text" && t.size() >= 9) {
      // Only the word "center" makes x the middle; any other word makes it the left edge.
      drawText(c, t[8], static_cast<int>(numberToken(file, t, 2)), static_cast<int>(numberToken(file, t, 3)),
               static_cast<int>(numberToken(file, t, 4)), colourAt(file, t, 5), t[1] == "center");
    } else if (kind == "picture" && t.size() >= 5) {
      const cCanvas* p = findPicture(t[1]);
      // Options start at the sixth word, and turning comes before enlarging, so x and y are the
      // corner of the turned picture.
      if (p) c.drawScaled(turned(file, *p, t, 5), static_cast<int>(numberToken(file, t, 2)),
                          static_cast<int>(numberToken(file, t, 3)), static_cast<int>(numberToken(file, t, 4)));
      else file.complain("no such picture yet: " + t[1]);
    } else if (kind == "row" && t.size() >= 6) {
      // Repeats a picture side by side without gaps: from x 10, a picture 16 wide at scale 2 lands
      // at 10, 42 and 74.
      const cCanvas* p = findPicture(t[1]);
      const int scale = static_cast<int>(numberToken(file, t, 5));
      if (!p) file.complain("no such picture yet: " + t[1]);
      else
        for (int i = 0, x = static_cast<int>(numberToken(file, t, 2)); i < numberToken(file, t, 4); ++i, x += p->width() * scale)
          c.drawScaled(*p, x, static_cast<int>(numberToken(file, t, 3)), scale);
    } else if (kind == "glow" && t.size() >= 9) {
      // The strength is a fraction, not a percentage: 0.5 blends half the colour into the bottom
      // row.
      glow(c, static_cast<int>(numberToken(file, t, 1)), static_cast<int>(numberToken(file, t, 2)),
           static_cast<int>(numberToken(file, t, 3)), static_cast<int>(numberToken(file, t, 4)), colourAt(file, t, 5),
           static_cast<float>(numberToken(file, t, 8)));
    } else {
      file.complain("unknown or short screen layer: " + kind);
    }
  }
  file.complain("screen without end");
}

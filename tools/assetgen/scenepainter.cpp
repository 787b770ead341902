/*
 * Reads a scene list and paints each picture on a half-size canvas, doubles it with drawScaled and
 * passes it to the data tree. A background line opens a block whose layers are painted over one
 * another in file order until "end", while bush, cloud and castle lines are complete on their own.
 * Hills, clouds, trees and stones are wrapped or repeated at HW, so that a background joins itself
 * at its sides. Random choices come from generators seeded from names, so a rebuilt picture comes
 * out the same. The light direction carries over from layer to layer, which makes the order of the
 * lines matter.
 */
#include "scenepainter.h"

#include <algorithm>
#include <cmath>

#include "random.h"

namespace {

// HW is also the period of every background: a shape that repeats must fit it a whole number of
// times, or a seam shows where the picture meets its copy.
constexpr int HW = SCREEN_PIXELS_W / 2;
constexpr int HH = SCREEN_PIXELS_H / 2;
constexpr float TAU = 6.2831853f;
// Stars keep below the HUD line (screen y 20 to 40), where a bright dot would swallow a letter.
constexpr int STARS_TOP = 24;
// Where a level's lowest floor lies when the camera rests on the level's bottom (screen y 400).
constexpr int FLOOR_LINE = 200;

// Takes three tokens from i on, so the caller has to check the line's length first. The casts keep
// one byte, so channels belong in 0 to 255.
Rgb colourAt(cSourceFile& file, const std::vector<std::string>& t, size_t i) {
  return {static_cast<uint8_t>(numberToken(file, t, i)), static_cast<uint8_t>(numberToken(file, t, i + 1)),
          static_cast<uint8_t>(numberToken(file, t, i + 2))};
}

// The remainder of a negative number is negative in C++, hence the added HW: -1 becomes 319, and
// 320 becomes 0.
int wrapX(int x) { return ((x % HW) + HW) % HW; }

// Fills every column from a height profile down to the bottom. The slopes that face the light
// are lit and the others shaded, and each layer darkens below its crest, so hills have volume.
void fillProfile(cCanvas& c, const std::vector<float>& top, Rgb colour, bool lightFromLeft, int bottom = HH) {
  // The profile needs HW entries. Slopes are taken through wrapX, so columns 0 and 319 are shaded
  // as neighbours.
  for (int x = 0; x < HW; ++x) {
    float slope = top[wrapX(x + 1)] - top[wrapX(x - 1)];  // positive where the ground falls to the right
    // Rows count downwards, so a negative slope is ground that rises to the right and faces left.
    // With light from the left a slope of -2 gives 1.2, clamped to 1, and the column is lit by
    // 1.14.
    float facing = std::clamp((lightFromLeft ? -slope : slope) * 0.6f, -1.0f, 1.0f);
    float light = 1.0f + 0.14f * facing;
    int y0 = static_cast<int>(std::lround(top[x]));
    for (int y = std::max(y0, 0); y < bottom; ++y) {
      // Depth is measured from the real crest even when that lies above the picture. The darkening
      // is complete 50 rows down; at 25 rows it is half done, a factor of 0.89.
      float depth = std::min((y - y0) / 50.0f, 1.0f);
      c.set(x, y, shadeRgb(colour, light * (1.0f - 0.22f * depth)));
    }
    // The crest gets a bright line unless it turns clearly from the light; flat ground, with
    // facing 0, still counts as lit.
    if (y0 >= 0 && y0 < bottom) c.set(x, y0, shadeRgb(colour, facing > -0.2f ? 1.25f : 0.9f));
  }
}

// A round-crowned tree standing on (x, base), lit from one side.
void tree(cCanvas& c, int x, int base, int height, Rgb leaf, bool lightFromLeft) {
  Rgb bark = shadeRgb(mixRgb(leaf, {90, 60, 40}, 0.7f), 0.8f);
  c.fillRect(x, base - height / 2, 2, height / 2 + 1, bark);
  // Places the crown so that its top is exactly height above base. A tree of height 10 has radius
  // 3.2 and its centre 6.8 above base, so the crown ends 3.6 above base and hides the top of the
  // trunk.
  float radius = height * 0.32f, cy = base - height + radius;
  float side = lightFromLeft ? -1.0f : 1.0f;
  // Painted from the dark rim to the highlight, each circle over the one before. The two bright
  // ones shift towards the light, and x + 1 centres the crown on the two-pixel trunk.
  c.fillCircle(x + 1, cy, radius + 0.8f, shadeRgb(leaf, 0.6f));
  c.fillCircle(x + 1, cy, radius, shadeRgb(leaf, 0.85f));
  c.fillCircle(x + 1 + side * radius * 0.3f, cy - radius * 0.3f, radius * 0.6f, leaf);
  c.fillCircle(x + 1 + side * radius * 0.45f, cy - radius * 0.45f, radius * 0.25f, shadeRgb(leaf, 1.2f));
}

// A pine: stacked triangles, the side towards the light brighter.
void pine(cCanvas& c, int x, int base, int height, Rgb needle, bool lightFromLeft) {
  c.fillRect(x, base - 3, 1, 4, shadeRgb(mixRgb(needle, {90, 60, 40}, 0.7f), 0.7f));
  for (int y = 0; y < height - 2; ++y) {
    int row = base - 3 - y;
    // Counts rows from the tip: the half width grows with the distance and drops back at every
    // fifth row, which makes the tiers. Nine rows from the tip it is 5, at ten it falls to 3.
    int half = ((height - 2 - y) % 5 + (height - 2 - y) / 2) / 2 + 1;
    for (int dx = -half; dx <= half; ++dx) {
      bool lit = lightFromLeft ? dx < 0 : dx > 0;
      c.set(wrapX(x + dx), row, shadeRgb(needle, lit ? 1.12f : 0.8f));
    }
  }
}

// Scatters clouds around row y, each a chain of three to five overlapping ellipses: they stand 7
// apart and are at least 5 in radius.
void puffs(cCanvas& c, cRandom& r, int y, int count, Rgb white) {
  for (int i = 0; i < count; ++i) {
    float cx = r.between(0, HW), cy = y + r.between(-8, 8);
    int blobs = 3 + r.below(3);
    for (int b = 0; b < blobs; ++b) {
      float bx = cx + (b - blobs / 2.0f) * 7, radius = r.between(5, 9);
      // Painting each blob one period to the left and right as well lets a cloud cut by one side
      // go on at the other. The same random values serve all three copies, so the halves match.
      for (int shift : {-HW, 0, HW}) {
        c.fillEllipse(bx + shift, cy + 1, radius + 1, radius * 0.7f + 1, shadeRgb(white, 0.88f));
        c.fillEllipse(bx + shift, cy, radius, radius * 0.7f, white);
      }
    }
  }
}

// Lays the mortar first and the stones over it. A face of 15 x 7 in a cell of 16 x 8 leaves a
// joint one pixel wide.
void wall(cCanvas& c, cRandom& r, int top, Rgb stone, Rgb mortar) {
  c.fillRect(0, top, HW, HH - top, mortar);
  for (int row = 0; top + row * 8 < HH; ++row) {
    int y = top + row * 8, offset = row % 2 ? 8 : 0;
    // Twenty cells of 16 fill the 320 columns. Each row starts one cell early, at -16 or -8; that
    // stone wraps onto the same columns as the row's last one, which then covers it.
    for (int x = offset - 16; x < HW; x += 16) {
      Rgb face = shadeRgb(stone, r.between(0.88f, 1.05f));
      for (int yy = y; yy < y + 7; ++yy)
        for (int xx = x; xx < x + 15; ++xx) c.set(wrapX(xx), yy, face);
      for (int xx = x; xx < x + 15; ++xx) c.set(wrapX(xx), y, shadeRgb(face, 1.18f));
    }
  }
  // Arched windows with a warm glow, spaced to repeat cleanly.
  for (int k = 0; k < 4; ++k) {
    // Four windows 80 apart make one period: a fifth at 350 would wrap to 30, the first. All share
    // one height, so a wall whose top is below row 120 gets none.
    int x = 30 + k * 80, y = top + 40;
    if (y + 40 > FLOOR_LINE) break;  // a wall near the floor shows no window
    c.fillRect(x - 1, y - 1, 18, 42, shadeRgb(mortar, 0.6f));
    c.fillEllipse(x + 8, y, 9, 9, shadeRgb(mortar, 0.6f));
    c.gradient(x + 1, y, 14, 40, {90, 40, 30}, {200, 90, 40});
    // The arch repeats the gradient's top colour, so no seam shows between the two.
    c.fillEllipse(x + 8, y, 7, 7, {90, 40, 30});
  }
}

// Builds a ceiling and a floor profile, adds points to both and then fills them.
void rocks(cCanvas& c, cRandom& r, int ceiling, int floor, Rgb rock) {
  std::vector<float> up(HW), down(HW);
  for (int x = 0; x < HW; ++x) {
    // One turn spans the picture and every sine has a whole number of waves, so both profiles
    // close at the sides.
    float t = x * TAU / HW;
    up[x] = ceiling + 4 * std::sin(3 * t) + 3 * std::sin(7 * t + 1);
    down[x] = floor + 5 * std::sin(2 * t + 2) + 2 * std::sin(9 * t);
  }
  for (int k = 0; k < 12; ++k) {
    int x = r.below(HW), len = 8 + r.below(22), half = 3 + r.below(4);
    for (int dx = -half; dx <= half; ++dx) {
      // A straight taper: a point of length 20 and half width 4 hangs 20 rows down in its middle
      // and 4 at its edge. Rows grow downwards, so max keeps the deeper of two overlapping points.
      float depth = len * (1.0f - std::fabs(dx) / (half + 1));
      float& u = up[wrapX(x + dx)];
      u = std::max(u, ceiling + depth);
    }
  }
  // The same for the floor, turned over: standing points lower the row number, so min keeps the
  // taller one.
  for (int k = 0; k < 8; ++k) {
    int x = r.below(HW), len = 6 + r.below(14), half = 3 + r.below(4);
    for (int dx = -half; dx <= half; ++dx) {
      float height = len * (1.0f - std::fabs(dx) / (half + 1));
      float& d = down[wrapX(x + dx)];
      d = std::min(d, floor - height);
    }
  }
  for (int x = 0; x < HW; ++x) {
    int u = static_cast<int>(up[x]);
    // The rock brightens from 0.8 at the top row to 1.0 at the ceiling's lip. The max avoids a
    // division by zero where the ceiling ends at row 0.
    for (int y = 0; y <= u; ++y) c.set(x, y, shadeRgb(rock, 0.8f + 0.2f * y / std::max(u, 1)));
    c.set(x, u, shadeRgb(rock, 0.6f));
  }
  // The floor comes last and covers the ceiling where the two meet. Its shading takes the light
  // from the right, whatever a light line has set.
  fillProfile(c, down, rock, false);
}

}  // namespace

// Returns the number of errors. A background reads its own layers from the same file, so this loop
// goes on after its "end". The length is tested together with the word, so a known word with too
// few values is reported like an unknown one.
int cScenePainter::build(const std::string& path) {
  cSourceFile file(path);
  std::vector<std::string> t;
  while (file.nextTokens(t)) {
    if (t[0] == "background" && t.size() >= 2) readBackground(file, t[1]);
    else if (t[0] == "bush" && t.size() >= 7)
      paintBush(t[1], static_cast<int>(numberToken(file, t, 2)), static_cast<int>(numberToken(file, t, 3)), colourAt(file, t, 4));
    else if (t[0] == "cloud" && t.size() >= 4)
      paintCloud(t[1], static_cast<int>(numberToken(file, t, 2)), static_cast<int>(numberToken(file, t, 3)));
    else if (t[0] == "castle" && t.size() >= 4)
      paintCastle(t[1], static_cast<int>(numberToken(file, t, 2)), static_cast<int>(numberToken(file, t, 3)));
    else file.complain("unknown or short line: " + t[0]);
  }
  return file.errors();
}

// Paints one background. The picture is written only on reaching "end"; if the file runs out
// first, that is an error and nothing is written.
void cScenePainter::readBackground(cSourceFile& file, const std::string& path) {
  cCanvas half(HW, HH, {0, 0, 0});
  std::vector<std::string> t;
  int index = 0;
  // Each picture starts with the light from the right, so a light line never reaches into the next
  // background.
  lightFromLeft = false;
  while (file.nextTokens(t)) {
    if (t[0] == "end") {
      cCanvas full(SCREEN_PIXELS_W, SCREEN_PIXELS_H);
      full.drawScaled(half, 0, 0, 2);
      out.writePicture(path, full);
      return;
    }
    // The index rises for every line, light lines and rejected ones included, and it is part of
    // the layer's random seed.
    if (!paintLayer(file, t, half, index++)) file.complain("unknown or short layer: " + t[0]);
  }
  file.complain("background without end");
}

bool cScenePainter::paintLayer(cSourceFile& file, const std::vector<std::string>& t, cCanvas& c, int index) {
  // The seed joins the kind, the index and the number of tokens: a ridge at index 3 with 7 tokens
  // uses "ridge37". Changing its numbers keeps its random stream, but inserting a line before it
  // gives it another one.
  cRandom r(t[0] + std::to_string(index) + std::to_string(t.size()));
  auto num = [&](size_t i) { return static_cast<float>(numberToken(file, t, i)); };
  const std::string& kind = t[0];
  if (kind == "sky" && t.size() >= 7) {
    c.gradient(0, 0, HW, HH, colourAt(file, t, 1), colourAt(file, t, 4));
  } else if (kind == "sun" && t.size() >= 7) {
    Rgb col = colourAt(file, t, 4);
    // The ring mixes 35 percent of the sun's colour into what already lies under its centre, so
    // the sky has to come before the sun.
    c.fillCircle(num(1), num(2), num(3) + 3, mixRgb(c.get(static_cast<int>(num(1)), static_cast<int>(num(2))), col, 0.35f));
    c.fillCircle(num(1), num(2), num(3), col);
  } else if (kind == "stars" && t.size() >= 5) {
    Rgb col = colourAt(file, t, 2);
    for (int i = 0; i < num(1); ++i) {
      // Rows 24 to 159. Three stars in four are dimmed, and about one in nine gets four fainter
      // neighbours that make it a small cross.
      int x = r.below(HW), y = STARS_TOP + r.below(HH * 2 / 3 - STARS_TOP);
      c.set(x, y, r.below(4) ? shadeRgb(col, 0.7f) : col);
      if (r.below(9) == 0) {
        c.set(x + 1, y, shadeRgb(col, 0.6f));
        c.set(x - 1, y, shadeRgb(col, 0.6f));
        c.set(x, y + 1, shadeRgb(col, 0.6f));
        c.set(x, y - 1, shadeRgb(col, 0.6f));
      }
    }
  } else if (kind == "puffs" && t.size() >= 6) {
    puffs(c, r, static_cast<int>(num(1)), static_cast<int>(num(2)), colourAt(file, t, 3));
  } else if (kind == "ridge" && t.size() >= 7) {
    std::vector<float> top(HW);
    float phase = r.between(0, TAU);
    // Whole waves only, and at least one, so that the ridge closes at the sides.
    int cycles = std::max(1, static_cast<int>(num(3)));
    for (int x = 0; x < HW; ++x) {
      float a = x * TAU / HW;
      // The weights add up to 1, so the crest stays within AMP of BASE: base 150 and amplitude 20
      // keep it between rows 130 and 170.
      top[x] = num(1) - num(2) * (0.65f * std::sin(cycles * a + phase) + 0.35f * std::sin(2 * cycles * a + 2 * phase + 1));
    }
    fillProfile(c, top, colourAt(file, t, 4), lightFromLeft);
  } else if (kind == "peaks" && t.size() >= 7) {
    // Starts far below the picture, so the first mountain sets every column and later ones only
    // raise it.
    std::vector<float> top(HW, 1e9f);
    int count = std::max(1, static_cast<int>(num(3)));
    for (int k = 0; k < count; ++k) {
      float px = k * HW / float(count) + r.between(-10, 10), height = num(2) * r.between(0.6f, 1.0f);
      for (int x = 0; x < HW; ++x) {
        float dx = std::fabs(x - px);
        dx = std::min(dx, HW - dx);
        // Flanks fall 0.9 rows per column, 9 rows at 10 columns from the summit. The smaller row
        // is the higher ground, so overlapping mountains merge into one outline.
        top[x] = std::min(top[x], num(1) - height + dx * 0.9f);
      }
    }
    fillProfile(c, top, colourAt(file, t, 4), lightFromLeft);
  } else if (kind == "dunes" && t.size() >= 6) {
    std::vector<float> top(HW);
    for (int x = 0; x < HW; ++x) {
      float a = x * TAU / HW;
      // Two and three whole waves with fixed phases: dunes use no random values, and equal numbers
      // give equal dunes.
      top[x] = num(1) - num(2) * (0.6f * std::sin(2 * a + 0.7f) + 0.4f * std::sin(3 * a + 2.1f));
    }
    fillProfile(c, top, colourAt(file, t, 3), lightFromLeft);
  } else if (kind == "pyramids" && t.size() >= 6) {
    Rgb col = colourAt(file, t, 3);
    int count = static_cast<int>(num(2));
    for (int k = 0; k < count; ++k) {
      // Row y is 2y + 1 pixels wide, so the sides slope at 45 degrees, and the last row lies just
      // above BASE. The left face takes the full colour, the rest the darker one.
      int px = 40 + k * HW / std::max(count, 1), h = 26 + r.below(20);
      for (int y = 0; y < h; ++y)
        for (int dx = -y; dx <= y; ++dx)
          c.set(wrapX(px + dx), static_cast<int>(num(1)) - h + y, dx < 0 ? col : shadeRgb(col, 0.75f));
    }
  } else if (kind == "wall" && t.size() >= 8) {
    wall(c, r, static_cast<int>(num(1)), colourAt(file, t, 2), colourAt(file, t, 5));
  } else if (kind == "rocks" && t.size() >= 6) {
    rocks(c, r, static_cast<int>(num(1)), static_cast<int>(num(2)), colourAt(file, t, 3));
  } else if (kind == "light" && t.size() >= 2) {
    // Paints nothing; it only sets the direction for later layers. Any word but "left" means
    // right.
    lightFromLeft = t[1] == "left";
  } else if ((kind == "trees" || kind == "pines") && t.size() >= 6) {
    int base = static_cast<int>(num(1)), count = std::max(1, static_cast<int>(num(2)));
    Rgb col = colourAt(file, t, 3);
    for (int k = 0; k < count; ++k) {
      // Each tree stays in the first half of its own slot: with 8 trees a slot is 40 columns and
      // the shift 0 to 19. This keeps the row uneven without letting trees bunch up.
      int x = k * HW / count + r.below(std::max(HW / count / 2, 1)), height = 9 + r.below(9);
      int y = base + r.below(4);
      // Position and height are drawn before this loop, so the copies that cross a side edge fit
      // together.
      for (int shift : {-HW, 0, HW}) {
        if (kind == "trees") tree(c, x + shift, y, height, col, lightFromLeft);
        else pine(c, x + shift, y, height + 4, col, lightFromLeft);
      }
    }
  } else if (kind == "shade" && t.size() >= 7) {
    // The HUD line reads over the top rows: they sink into the shade, then the picture returns.
    int full = static_cast<int>(num(1)), fade = std::max(1, static_cast<int>(num(2)));
    float amount = num(3) / 100.0f;
    Rgb col = colourAt(file, t, 4);
    for (int y = 0; y < std::min(full + fade, HH); ++y) {
      float k = y <= full ? 1.0f : 1.0f - (y - full) / float(fade);
      // Smooths both ends of the fade. With Y 20, FADE 10 and PERCENT 60, row 25 has k 0.5, which
      // stays 0.5 and blends 30 percent. The blend reads the pixels already there, so only layers
      // above this line in the file are shaded.
      k = k * k * (3 - 2 * k);
      for (int x = 0; x < HW; ++x) c.set(x, y, mixRgb(c.get(x, y), col, amount * k));
    }
  } else {
    // Reached by unknown kinds and by known ones with too few values; the caller reports both.
    return false;
  }
  return true;
}

// Joins overlapping ellipses into one mass, speckles it and outlines it. The seed is the path, so
// renaming a bush changes its shape a little.
void cScenePainter::paintBush(const std::string& path, int w, int h, Rgb leaf) {
  cCanvas half(w, h);
  cRandom r(path);
  int blobs = std::max(2, w / 10);
  for (int b = 0; b < blobs; ++b) {
    // The radius is held by the height and by 0.9 of a blob's share of the width, so neighbours
    // overlap. A bush of 40 x 20 gets 4 blobs with centres 10 apart and radius 9.
    float cx = (b + 0.5f) * w / blobs, radius = std::min(h * 0.9f, w / float(blobs) * 0.9f);
    float cy = h - radius * 0.75f + r.between(-1.0f, 1.0f);
    half.fillEllipse(cx, cy, radius, radius * 0.85f, leaf);
  }
  // Closes the gaps between the ellipses at the foot, leaving one column free on each side for the
  // outline.
  half.fillRect(1, h - h / 3, w - 2, h / 3, leaf);
  for (int i = 0; i < w * h / 12; ++i) {
    int x = r.below(w), y = r.below(h);
    // Speckles only where the pixel above is filled too, so the upper edge stays even. The shade
    // starts from the leaf colour, so a second hit replaces a speck instead of deepening it.
    if (!half.transparentAt(x, y) && !half.transparentAt(x, y - 1)) half.set(x, y, shadeRgb(leaf, r.below(2) ? 1.2f : 0.82f));
  }
  half.outline(shadeRgb(leaf, 0.45f));
  cCanvas full(w * 2, h * 2);
  full.drawScaled(half, 0, 0, 2);
  out.writePicture(path, full);
}

// Uses no random values: the size alone decides the shape.
void cScenePainter::paintCloud(const std::string& path, int w, int h) {
  cCanvas half(w, h);
  Rgb white = {250, 252, 255}, shade = {206, 222, 240};
  int blobs = std::max(2, w / 14);
  for (int b = 0; b < blobs; ++b) {
    // The end blobs are small and the inner ones alternate, which gives a bumpy top: a width of 56
    // makes 4 blobs with factors 0.55, 1.0, 0.85 and 0.55.
    float cx = (b + 0.5f) * w / blobs, bump = (b == 0 || b == blobs - 1) ? 0.55f : 0.85f + 0.15f * (b % 2);
    float radius = h * 0.5f * bump;
    // Each centre lies radius + 1 above the lower edge, so all blobs rest on one line with a row
    // left for the outline.
    half.fillEllipse(cx, h - radius - 1, std::min(radius * 1.2f, w / float(blobs)), radius, white);
  }
  half.fillRect(w / 8, h - h / 3, w - w / 4, h / 3 - 1, white);
  // Shades the filled pixels in the lower part. This has to precede the outline, whose lower half
  // would otherwise be recoloured as well.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!half.transparentAt(x, y) && y > h * 0.62f) half.set(x, y, shade);
  half.outline({150, 170, 200});
  cCanvas full(w * 2, h * 2);
  full.drawScaled(half, 0, 0, 2);
  out.writePicture(path, full);
}

void cScenePainter::paintCastle(const std::string& path, int width, int height) {
  // Half-size frame 280 x 180. The flagpole stands at half-x 10 to 12 (pixels 20 to 25), where
  // the flag slides; the hall's door lies where the hero ends his walk.
  const int W = CASTLE_W / 2, H = CASTLE_H / 2;
  cCanvas c(W, H);
  cRandom r(path);
  Rgb stone = {196, 150, 110}, mortar = {120, 80, 62}, dark = {60, 36, 40}, roof = {178, 56, 52};
  // The castle is set against the right side: width 160 and height 120 give left 112, right 272
  // and top 60. The pole's foot block takes columns 6 to 15, so a width up to 256 keeps clear of
  // it.
  int right = W - 8, left = right - width, top = H - height;
  // Paints a battlemented piece of masonry; x1 and y1 lie just outside it. Every call draws from
  // the shared generator, so a changed call alters the stones of all later ones.
  auto block = [&](int x0, int y0, int x1, int y1) {
    c.fillRect(x0, y0, x1 - x0, y1 - y0, mortar);
    for (int y = y0; y < y1; y += 6) {
      int offset = ((y - y0) / 6) % 2 ? 6 : 0;
      for (int x = x0 - 12 + offset; x < x1; x += 12) {
        // Cuts each stone to the block. An even course starts with a stone wholly outside, which
        // is skipped; an odd one starts with half a stone, 5 wide.
        int a = std::max(x, x0), b = std::min(x + 11, x1);
        if (b <= a) continue;
        Rgb face = shadeRgb(stone, r.between(0.88f, 1.05f));
        c.fillRect(a, y, b - a, std::min(5, y1 - y), face);
        c.fillRect(a, y, b - a, 1, shadeRgb(face, 1.15f));
      }
    }
    for (int x = x0; x + 4 <= x1; x += 8) c.fillRect(x, y0 - 5, 5, 5, stone);
    c.fillRect(x0, y0 - 5, 1, y1 - y0 + 5, shadeRgb(stone, 1.1f));
  };
  // Main hall with a door in the middle of its width.
  block(left, top + height / 3, right, H);
  int towerW = std::max(24, width / 5);
  // The towers come after the hall, cover its battlements where they stand and reach one row into
  // it, so no gap is left.
  block(left + 4, top, left + 4 + towerW, top + height / 3 + 1);
  block(right - 4 - towerW, top, right - 4, top + height / 3 + 1);
  if (width > 180) block(left + width / 2 - towerW / 2, top - 20, left + width / 2 + towerW / 2, top + height / 3);
  for (int tw : {left + 4, right - 4 - towerW}) {
    // Fourteen rows widen from 2 pixels to nearly the tower's width, 30 for a tower of 32, and end
    // just above its battlements.
    for (int y = 0; y < 14; ++y)
      c.fillRect(tw + towerW / 2 - (y * towerW / 28) - 1, top - 19 + y, 2 * (y * towerW / 28) + 2, 1, shadeRgb(roof, 1.0f - y * 0.02f));
  }
  // The door grows with the castle but never falls below 22 x 32. Its frame is painted first, two
  // pixels wider on each side, and the dark opening over it.
  int doorW = std::max(22, width / 6), doorX = left + width / 2 - doorW / 2, doorTop = H - std::max(32, height / 3);
  c.fillRect(doorX - 2, doorTop, doorW + 4, H - doorTop, shadeRgb(mortar, 0.7f));
  c.fillEllipse(doorX + doorW / 2.0f, doorTop + 1, doorW / 2.0f + 2, doorW / 3.0f, shadeRgb(mortar, 0.7f));
  c.fillRect(doorX, doorTop, doorW, H - doorTop, dark);
  c.fillEllipse(doorX + doorW / 2.0f, doorTop + 1, doorW / 2.0f, doorW / 3.0f - 1, dark);
  for (int k = 0; k < 2; ++k) {
    // The windows are 8 wide, so left + 14 and right - 22 leave the same margin of 14 on both
    // sides.
    int wx = k == 0 ? left + 14 : right - 22;
    int wy = top + height / 3 + 14;
    c.fillRect(wx, wy, 8, 14, dark);
    c.fillEllipse(wx + 4, wy, 4, 3, dark);
    c.set(wx + 2, wy + 3, {250, 200, 110});
  }
  // The flagpole with its knob and foot block.
  c.fillRect(10, 8, 2, H - 14, {210, 214, 220});
  c.fillRect(12, 8, 1, H - 14, {130, 136, 150});
  c.fillCircle(11, 6, 3.2f, {250, 210, 70});
  c.set(10, 5, {255, 250, 200});
  // Painted after the pole, whose last two rows it covers, so that the pole seems to stand in the
  // block.
  c.fillRect(6, H - 8, 10, 8, shadeRgb(stone, 0.85f));
  c.fillRect(6, H - 8, 10, 1, shadeRgb(stone, 1.15f));
  cCanvas full(CASTLE_W, CASTLE_H);
  full.drawScaled(c, 0, 0, 2);
  out.writePicture(path, full);
}

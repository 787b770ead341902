/*
 * Paints map tiles from recipe lines. For a tile line, build has paint choose a pattern by kind
 * and fill a small G x G canvas, which is then enlarged twice and written. The recipe is
 * remembered, so that later variant and shadow lines can paint the tile again and add a detail or
 * darken it. The random patterns draw from a generator seeded with a name, so the order and number
 * of draws belong to the picture: one more draw shifts whatever is drawn after it.
 */
#include "tilepainter.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "random.h"

namespace {

// Many offsets below are plain numbers that add up to 20, such as 4 rows of 5 in brick or 7 + 7 +
// 6 in cobble, so G can't be changed alone.
constexpr int G = TILE_GRID;

// Light from the top left: a bevel of lighter top/left and darker bottom/right edges.
void bevel(cCanvas& t, int x, int y, int w, int h, Rgb face) {
  t.fillRect(x, y, w, h, face);
  // The edges overlap at the corners and the later one wins: left takes the top left corner,
  // bottom the bottom left, and right both corners on its side.
  t.fillRect(x, y, w, 1, shadeRgb(face, 1.3f));
  t.fillRect(x, y, 1, h, shadeRgb(face, 1.18f));
  t.fillRect(x, y + h - 1, w, 1, shadeRgb(face, 0.6f));
  t.fillRect(x + w - 1, y, 1, h, shadeRgb(face, 0.7f));
}

// Dots are shaded from base, not from the pixel below them, so two dots on one cell don't add up.
// Rows above top are left alone.
void speckle(cCanvas& t, cRandom& r, Rgb base, int count, float low, float high, int top = 0) {
  for (int i = 0; i < count; ++i) {
    int x = r.below(G), y = top + r.below(G - top);
    t.set(x, y, shadeRgb(base, r.between(low, high)));
  }
}

void soil(cCanvas& t, cRandom& r, Rgb dirt, int top) {
  t.fillRect(0, top, G, G - top, dirt);
  speckle(t, r, dirt, 26, 0.72f, 0.86f, top);
  speckle(t, r, dirt, 10, 1.12f, 1.22f, top);
  // A few pebbles.
  for (int i = 0; i < 3; ++i) {
    // With G = 20 and top = 0, x is 1 to 17 and y 2 to 17, so a 2 x 2 pebble stays off the tile's
    // edges and is not cut at a seam. max keeps the range at one or more when little soil is left.
    int x = 1 + r.below(G - 3), y = top + 2 + r.below(std::max(1, G - top - 4));
    t.fillRect(x, y, 2, 1, shadeRgb(dirt, 1.35f));
    t.set(x, y + 1, shadeRgb(dirt, 0.65f));
    t.set(x + 1, y + 1, shadeRgb(dirt, 0.65f));
  }
}

void grass(cCanvas& t, cRandom& r, Rgb green, Rgb dirt, const std::string& v) {
  soil(t, r, dirt, 0);
  // Variant names are searched for words, so "topleft" sets both top and left; "single" gets the
  // turf and both side edges.
  bool top = v.find("top") != std::string::npos;
  bool left = v.find("left") != std::string::npos || v == "single";
  bool right = v.find("right") != std::string::npos || v == "single";
  if (top || v == "single") {
    for (int x = 0; x < G; ++x) {
      // A fixed formula instead of a random draw gives grass tiles the same fringe: column 0 is 5
      // deep, column 1 is 6 and column 2 is 4.
      int depth = 4 + ((x * 7 + 3) % 5 == 0 ? 2 : (x % 3 == 0 ? 1 : 0));
      t.fillRect(x, 0, 1, depth, green);
      t.set(x, depth, shadeRgb(green, 0.62f));
    }
    t.fillRect(0, 0, G, 1, shadeRgb(green, 1.35f));
    for (int x = 1; x < G; x += 4) t.set(x, 1, shadeRgb(green, 1.2f));
  }
  Rgb edge = shadeRgb(dirt, 0.55f);
  if (left) {
    t.fillRect(0, 0, 1, G, edge);
    // Painted after the dark edge, so that the turf wraps over the top five rows of the side.
    if (top || v == "single") t.fillRect(0, 0, 2, 5, shadeRgb(green, 0.8f));
  }
  if (right) {
    t.fillRect(G - 1, 0, 1, G, edge);
    if (top || v == "single") t.fillRect(G - 2, 0, 2, 5, shadeRgb(green, 0.8f));
  }
}

void brick(cCanvas& t, Rgb face, Rgb mortar) {
  t.fillRect(0, 0, G, G, mortar);
  for (int row = 0; row < 4; ++row) {
    // A brick is 9 x 4 cells plus one of mortar. Odd rows start at -5, so the first brick shows 4
    // cells at the left edge and the last one 5 at the right, which make a whole brick across the
    // seam of two tiles.
    int y = row * 5, offset = row % 2 ? -5 : 0;
    for (int x = offset; x < G; x += 10) {
      int x0 = std::max(x, 0), x1 = std::min(x + 9, G);
      bevel(t, x0, y, x1 - x0, 4, face);
    }
  }
}

void cobble(cCanvas& t, cRandom& r, Rgb stone, Rgb gap) {
  t.fillRect(0, 0, G, G, gap);
  const int xs[] = {0, 7, 14}, ws[] = {7, 7, 6};
  for (int row = 0; row < 3; ++row) {
    int y = row * 7, h = row == 2 ? 6 : 7;
    int shift = row == 1 ? 3 : 0;
    for (int i = 0; i < 3; ++i) {
      int x = (xs[i] + shift) % G, w = ws[i];
      // Drawn once per stone, before the split below, so both parts of a divided stone have the
      // same colour.
      Rgb face = shadeRgb(stone, r.between(0.88f, 1.08f));
      // The middle row is shifted by 3, so its last stone starts at 17 and is 6 wide: 3 cells go
      // at the right edge and the other 3 at the left, where they continue the stone of the next
      // tile.
      if (x + w > G) {
        bevel(t, x, y, G - x, h - 1, face);
        bevel(t, 0, y, x + w - G, h - 1, face);
      } else bevel(t, x, y, w - 1, h - 1, face);
    }
  }
}

// Pipes are two tiles wide. Vertical pieces: topleft, topright (the mouth), left, right.
// Side pipes open to the left: sidemouthtop, sidemouthbottom, sidetop, sidebottom.
void pipe(cCanvas& t, Rgb body, const std::string& part) {
  bool side = part.rfind("side", 0) == 0;
  bool mouth = part.find("mouth") != std::string::npos || part == "topleft" || part == "topright";
  bool firstHalf = part == "topleft" || part == "left" || part == "sidemouthtop" || part == "sidetop";
  Rgb outline = shadeRgb(body, 0.3f);
  // along runs from the mouth into the pipe, across runs over its width. The picture is worked out
  // as an upright pipe, and side pieces swap the two axes when the pixel is set.
  for (int along = 0; along < G; ++along)
    for (int across = 0; across < G; ++across) {
      // u is the position across the full width of two tiles, 0 to 39 with G = 20, so both halves
      // share one shading that meets at the seam.
      int u = across + (firstHalf ? 0 : G);
      bool rim = mouth && along < 8;
      // The rim fills the full width; the body is 2 cells narrower on both sides, and cells
      // outside it stay unpainted.
      int inset = rim ? 0 : 2;
      if (u < inset || u >= 2 * G - inset) continue;
      float k = u < 5 ? 1.2f : u < 9 ? 1.55f : u < 12 ? 1.3f : u < 27 ? 1.0f : u < 34 ? 0.78f : 0.6f;
      Rgb c = shadeRgb(body, k);
      // The order matters: the outline replaces the shading, and the lit and dark rim lines then
      // leave out the outline columns.
      if (u == inset || u == 2 * G - inset - 1) c = outline;
      if (rim && (along == 0 || along == 7)) c = outline;
      if (rim && along == 1 && u > inset && u < 2 * G - inset - 1) c = shadeRgb(body, 1.6f);
      if (rim && along == 6 && u > inset && u < 2 * G - inset - 1) c = shadeRgb(c, 0.75f);
      if (side) t.set(along, across, c);
      else t.set(across, along, c);
    }
}

void castleWall(cCanvas& t, cRandom& r, Rgb stone, Rgb mortar, const std::string& v) {
  t.fillRect(0, 0, G, G, mortar);
  for (int row = 0; row < 4; ++row) {
    int y = row * 5, offset = row % 2 ? 5 : 0;
    for (int x = -10 + offset; x < G; x += 10) {
      int x0 = std::max(x, 0), x1 = std::min(x + 9, G);
      // The first brick of an even row lies at -10 to -2, wholly outside. Skipping it also saves
      // its random draw, so removing the test would change the shades of the bricks after it.
      if (x1 > x0) bevel(t, x0, y, x1 - x0, 4, shadeRgb(stone, r.between(0.9f, 1.06f)));
    }
  }
  if (v == "battlement") {
    t.fillRect(0, 0, G, 6, MAGENTA);
    t.fillRect(5, 0, 10, 6, MAGENTA);
    // The two blocks touch the tile's sides, so neighbouring tiles join them into merlons 10 wide
    // with gaps of 10 between.
    for (int x : {0, 15}) bevel(t, x, 1, 5, 5, stone);
    bevel(t, 0, 5, G, 2, shadeRgb(stone, 0.9f));
    t.fillRect(5, 0, 10, 5, MAGENTA);
  } else if (v == "window") {
    t.fillRect(6, 4, 8, 13, shadeRgb(mortar, 0.4f));
    t.fillEllipse(10, 5, 4, 3, shadeRgb(mortar, 0.4f));
    t.fillRect(7, 6, 6, 10, {30, 24, 48});
    t.fillRect(9, 6, 1, 10, shadeRgb(stone, 0.7f));
    t.fillRect(7, 10, 6, 1, shadeRgb(stone, 0.7f));
    t.set(8, 7, {250, 210, 120});
  } else if (v == "dark") {
    // Darkens the finished wall pixel by pixel, so joints and bevels keep their contrast.
    for (int y = 0; y < G; ++y)
      for (int x = 0; x < G; ++x) t.set(x, y, shadeRgb(t.get(x, y), 0.62f));
  }
}

void planks(cCanvas& t, Rgb wood, const std::string& v) {
  Rgb rope = shadeRgb(wood, 0.5f);
  // The rail is a piece of its own and returns before the floor planks are painted.
  if (v == "rail") {
    t.fillRect(0, 4, G, 1, rope);
    for (int x = 2; x < G; x += 9) t.fillRect(x, 4, 1, 16, rope);
    // Clears the lower rows again, which cuts the posts off at row 12, before the beam goes in.
    t.fillRect(0, 12, G, 8, MAGENTA);
    t.fillRect(0, 12, G, 8, MAGENTA);
    bevel(t, 0, 13, G, 5, wood);
    t.fillRect(0, 18, G, 2, shadeRgb(wood, 0.4f));
    return;
  }
  // Neighbouring planks alternate between 0.92 and 0.97 so that they can be told apart.
  for (int i = 0; i < 4; ++i) bevel(t, i * 5, 2, 5, 8, shadeRgb(wood, 0.92f + 0.05f * (i % 2)));
  t.fillRect(0, 10, G, 2, shadeRgb(wood, 0.4f));
  for (int i = 0; i < 4; ++i) t.set(i * 5 + 2, 4, shadeRgb(wood, 0.5f));
  t.fillRect(0, 0, G, 2, MAGENTA);
  t.fillRect(0, 1, G, 1, rope);
}

void lava(cCanvas& t, Rgb hot, Rgb glow, const std::string& v) {
  for (int y = 0; y < G; ++y)
    for (int x = 0; x < G; ++x) {
      // The sum of two slanted sine waves lies between -2 and 2. Above 1 it gives glow, down to
      // -0.6 the hot colour, and below that a darker one. There is no random draw, so the tile's
      // name has no influence.
      float wave = std::sin((x + y * 0.5f) * 0.63f) + std::sin((x * 0.5f - y) * 0.9f);
      t.set(x, y, wave > 1.0f ? glow : wave > -0.6f ? hot : shadeRgb(hot, 0.72f));
    }
  if (v == "surface") {
    for (int x = 0; x < G; ++x) {
      // 0.6283 is a tenth of a full turn, so the wave repeats after 10 cells and meets itself at
      // the tile's side. The crest lies in rows 2 to 4.
      int crest = 3 + static_cast<int>(std::lround(1.5 * std::sin(x * 0.6283)));
      t.fillRect(x, 0, 1, crest, MAGENTA);
      t.set(x, crest, {255, 240, 150});
      t.set(x, crest + 1, glow);
    }
  }
}

// The body of a deep cloud: puffs laid like scales, each with a darker rim along its lower edge
// over the puffs below it;
// the pattern repeats every tile both ways, so rows and columns of it join without a seam.
Rgb puffBody(int x, int y, Rgb body, Rgb seam) {
  Rgb c = body;
  // There is no early exit: the last puff that covers the cell decides its colour, so counting
  // down puts the upper rows in front.
  for (int row = 2; row >= -1; --row)  // upper puffs in front of the lower ones
    for (int column = -1; column <= 2; ++column) {
      // Odd rows are moved by half a puff, which makes the pattern repeat after two rows, 20
      // cells. The test is != 0 because -1 % 2 is -1 in C++.
      const float cx = column * 10.0f + (row % 2 != 0 ? 5 : 0), cy = row * 10.0f - 3;
      const float d = std::hypot(x - cx, y - cy);
      if (d > 7.2f) continue;
      // The rim is the ring from 6 to 7.2 cells around the centre, and only its lower part.
      c = d > 6.0f && y > cy + 1 ? seam : body;
    }
  return c;
}

// A cloud to stand on, unlike the sky's soft clouds behind it: a flat walkable crest with a bright
// lip, a firm dark rim all round and a cooler underside of scalloped puffs. Stacked rows join into
// one mass: "top" ends in body below, "fill" is body only, "bottom" is body above a scalloped
// underside, so a floor several rows deep shows no stripes.
void cloud(cCanvas& t, Rgb white, Rgb shade, const std::string& v) {
  // The variant becomes independent switches: "single" is rounded at both ends, "fill" has neither
  // crest nor underside, and a middle piece has both but no rounding.
  const bool left = v == "left" || v == "single", right = v == "right" || v == "single";
  const bool crest = v != "fill" && v != "bottom", underside = v != "fill" && v != "top";
  const bool stacked = v == "top" || v == "fill" || v == "bottom";
  const Rgb rim = shadeRgb(shade, 0.38f), lip = shadeRgb(white, 1.1f);
  const Rgb body = mixRgb(white, shade, 0.35f), seam = shadeRgb(shade, 0.82f);
  auto scallop = [](int x, int phase) {  // 0 at a puff's middle, 2 where two puffs meet
    const float s = std::sin(3.14159f * ((x + phase) % 10 + 0.5f) / 10);
    return 2 - static_cast<int>(std::lround(2 * s));
  };
  for (int y = 0; y < G; ++y)
    for (int x = 0; x < G; ++x) {
      // scallop gives 0, 1 or 2, and the integer division turns that into row 1, 2 or 2.
      const int top = crest ? 1 + (scallop(x, 0) + 1) / 2 : 0;   // a gentle crest, rows 1 to 2
      // Phase 5 moves the lower scallops half a puff against the crest; the edge lies in rows 16
      // to 18 when G is 20.
      const int bottom = underside ? G - 2 - scallop(x, 5) : G - 1;
      if (y < top || y > bottom) continue;
      // Rounded ends: an ellipse over the outer eight columns.
      const float dx = left && x < 8 ? (8 - x) / 8.0f : right && x > 11 ? (x - 11) / 8.0f : 0;
      // Height scaled to about -1 to 1 between crest and underside, so the rounding follows both
      // curved edges.
      const float dy = (y - (top + bottom) / 2.0f) / ((bottom - top) / 2.0f + 0.5f);
      if (dx > 0 && dx * dx + dy * dy > 1.0f) continue;
      Rgb c = white;
      if (stacked) {
        c = puffBody(x, y, body, seam);
      } else if (y > 11) {
        c = shade;
      } else if (y > 9) {
        c = mixRgb(white, shade, 0.5f);
      }
      // The steps from here on override the body colour, so their order counts. On "top" the blend
      // runs from white at the crest to four fifths of the way to body in its fifth row.
      if (crest && y == top) c = lip;
      if (crest && y == top + 1 && !stacked) c = white;
      if (crest && stacked && y < top + 5) c = mixRgb(white, body, (y - top) / 5.0f);
      if (underside && y >= bottom - 1) c = shadeRgb(shade, 0.8f);
      t.set(x, y, c);
    }
  // Comes last because it follows the finished shape.
  t.outline(rim);
}

void conveyor(cCanvas& t, Rgb belt, Rgb arrow, const std::string& v) {
  bevel(t, 0, 0, G, G, shadeRgb(belt, 0.8f));
  t.fillRect(0, 2, G, 12, belt);
  t.fillRect(0, 2, G, 1, shadeRgb(belt, 1.4f));
  t.fillRect(0, 13, G, 1, shadeRgb(belt, 0.5f));
  for (int x = 0; x < G; x += 4) t.set(x, 3, shadeRgb(belt, 0.6f));
  // Arrow heads show which way the floor pushes.
  bool toRight = v == "right";
  for (int k = 0; k < 2; ++k) {
    int cx = 4 + k * 10;
    for (int i = 0; i < 4; ++i) {
      // The head is four columns of height 7, 5, 3 and 1, each starting one row lower. To the left
      // the same columns are placed in reverse, so the tip at i = 3 lands on cx.
      int x = toRight ? cx + i : cx + 3 - i;
      t.fillRect(x, 4 + i, 1, 7 - 2 * i, arrow);
    }
  }
  for (int x = 2; x < G; x += 6) {
    t.fillCircle(x + 0.5f, 17, 1.6f, shadeRgb(belt, 0.45f));
    t.set(x, 16, shadeRgb(belt, 1.2f));
  }
}

void sand(cCanvas& t, cRandom& r, Rgb grain, const std::string& v) {
  t.fillRect(0, 0, G, G, grain);
  // Ripples run along slanted lines, and about a third of their cells are left out at random. The
  // draw happens only on those lines.
  for (int y = 0; y < G; ++y)
    for (int x = 0; x < G; ++x)
      if ((x + 2 * y) % 7 == 0 && r.below(3)) t.set(x, y, shadeRgb(grain, 0.88f));
  speckle(t, r, grain, 14, 0.75f, 0.85f);
  speckle(t, r, grain, 8, 1.1f, 1.15f);
  if (v == "top") {
    for (int x = 0; x < G; ++x) {
      // The surface wave repeats after 10 cells and cuts away 0 to 2 rows, so neighbouring tops
      // join.
      int rise = static_cast<int>(std::lround(1 + std::sin(x * 0.3141 * 2)));
      t.fillRect(x, 0, 1, rise, MAGENTA);
      t.set(x, rise, shadeRgb(grain, 1.18f));
    }
  } else if (v == "brick") {
    // Covers the grains painted above in full, then lays two rows of larger bricks, 9 x 9 cells
    // with a joint of one.
    t.fillRect(0, 0, G, G, shadeRgb(grain, 0.75f));
    for (int row = 0; row < 2; ++row)
      for (int x = row ? -5 : 0; x < G; x += 10) {
        int x0 = std::max(x, 0), x1 = std::min(x + 9, G);
        bevel(t, x0, row * 10, x1 - x0, 9, grain);
      }
  }
}

void leaves(cCanvas& t, cRandom& r, Rgb leaf, const std::string& v) {
  bool left = v == "left", right = v == "right";
  for (int y = 0; y < G; ++y)
    for (int x = 0; x < G; ++x) {
      // The end pieces are halves of an ellipse centred on the side that joins the next tile: x =
      // 20 for the left one and x = 0 for the right.
      float fx = left ? (x - 20.0f) / 20.0f : right ? x / 20.0f : 0.0f;
      float fy = (y - 9.0f) / 10.0f;
      if ((left || right) && fx * fx + fy * fy > 1.0f) continue;
      if (y > 17) continue;
      t.set(x, y, leaf);
    }
  for (int i = 0; i < 30; ++i) {
    int x = r.below(G), y = r.below(17);
    // Dots that miss the leaf shape are dropped, so the end pieces get fewer than 30. Both numbers
    // are drawn before the test, so the sequence doesn't depend on the shape.
    if (t.transparentAt(x, y)) continue;
    t.set(x, y, shadeRgb(leaf, 1.3f));
    t.set(x + 1, y + 1, shadeRgb(leaf, 0.7f));
  }
  t.outline(shadeRgb(leaf, 0.45f));
}

void trunk(cCanvas& t, Rgb bark) {
  t.fillRect(6, 0, 8, G, bark);
  t.fillRect(6, 0, 2, G, shadeRgb(bark, 1.3f));
  t.fillRect(12, 0, 2, G, shadeRgb(bark, 0.65f));
  for (int y = 2; y < G; y += 5) t.fillRect(9, y, 1, 3, shadeRgb(bark, 0.6f));
  t.outline(shadeRgb(bark, 0.4f));
}

void crate(cCanvas& t, Rgb wood) {
  bevel(t, 0, 0, G, G, wood);
  bevel(t, 2, 2, G - 4, G - 4, shadeRgb(wood, 0.9f));
  // A lit diagonal with a dark one right beside it reads as the edge of a cross board.
  for (int i = 0; i < G - 4; ++i) {
    t.set(2 + i, 2 + i, shadeRgb(wood, 1.25f));
    t.set(3 + i, 2 + i, shadeRgb(wood, 0.7f));
  }
  t.fillRect(0, 0, G, 1, shadeRgb(wood, 0.45f));
  t.fillRect(0, G - 1, G, 1, shadeRgb(wood, 0.45f));
}

void metal(cCanvas& t, Rgb steel) {
  bevel(t, 0, 0, G, G, steel);
  bevel(t, 3, 3, G - 6, G - 6, shadeRgb(steel, 0.92f));
  for (int x : {1, G - 3})
    for (int y : {1, G - 3}) {
      // A rivet is a lit cell with a dark one diagonally below it. With G = 20 they start at 1 and
      // 17, the same distance from opposite edges.
      t.set(x, y, shadeRgb(steel, 1.5f));
      t.set(x + 1, y + 1, shadeRgb(steel, 0.55f));
    }
}

void ice(cCanvas& t, Rgb frost) {
  bevel(t, 0, 0, G, G, frost);
  for (int i = 0; i < 8; ++i) {
    // Two parallel glints rise to the right, the first from (4, 12) to (11, 5).
    t.set(4 + i, 12 - i, {255, 255, 255});
    t.set(9 + i, 17 - i, shadeRgb(frost, 1.2f));
  }
}

void column(cCanvas& t, Rgb stone, const std::string& v) {
  t.fillRect(3, 0, 14, G, stone);
  // Grooves are cut before the light strip and before the capital or base, which cover their ends.
  for (int x = 5; x < 16; x += 3) t.fillRect(x, 0, 1, G, shadeRgb(stone, 0.75f));
  t.fillRect(3, 0, 2, G, shadeRgb(stone, 1.25f));
  if (v == "top") {
    bevel(t, 1, 0, 18, 4, stone);
    bevel(t, 2, 4, 16, 2, shadeRgb(stone, 0.9f));
  } else if (v == "base") {
    bevel(t, 2, 14, 16, 2, shadeRgb(stone, 0.9f));
    bevel(t, 1, 16, 18, 4, stone);
  }
  t.outline(shadeRgb(stone, 0.4f));
}

void fence(cCanvas& t, Rgb wood) {
  for (int x : {2, 12}) {
    bevel(t, x, 4, 5, 16, wood);
    t.fillRect(x + 1, 3, 3, 1, wood);
    t.set(x + 2, 2, wood);
  }
  // The rails reach both sides of the tile, so a fence runs on through its neighbours, and they
  // are painted after the posts to lie in front of them.
  bevel(t, 0, 8, G, 3, shadeRgb(wood, 0.9f));
  bevel(t, 0, 15, G, 3, shadeRgb(wood, 0.9f));
  t.outline(shadeRgb(wood, 0.4f));
}

void flowers(cCanvas& t, Rgb green, Rgb petal) {
  for (int x : {3, 9, 15}) {
    t.fillRect(x, 11, 1, 9, green);
    t.set(x - 1, 15, green);
    t.set(x + 1, 17, green);
  }
  int heights[] = {9, 6, 10};
  int i = 0;
  for (int x : {3, 9, 15}) {
    int y = heights[i++];
    // i has already been raised, so 2 means the second, tallest flower.
    Rgb p = i == 2 ? shadeRgb(petal, 0.8f) : petal;
    t.set(x - 1, y, p); t.set(x + 1, y, p); t.set(x, y - 1, p); t.set(x, y + 1, p);
    t.set(x, y, {255, 230, 90});
  }
  t.outline(shadeRgb(green, 0.4f));
}

void cave(cCanvas& t, cRandom& r, Rgb rock, const std::string& v) {
  t.fillRect(0, 0, G, G, shadeRgb(rock, 0.8f));
  for (int i = 0; i < 7; ++i) {
    // Round stones are painted over one another, so the later ones lie in front; the small lighter
    // circle up and to the left is their highlight.
    float cx = r.between(0, G), cy = r.between(0, G), rad = r.between(3.0f, 6.0f);
    Rgb face = shadeRgb(rock, r.between(0.9f, 1.15f));
    t.fillCircle(cx, cy, rad, face);
    t.fillCircle(cx - 1, cy - 1, rad * 0.4f, shadeRgb(face, 1.2f));
  }
  if (v == "top") {
    // The comparison adds 1 in columns divisible by 3, so the crust is 3 deep there and 2
    // elsewhere.
    for (int x = 0; x < G; ++x) t.fillRect(x, 0, 1, 2 + (x * 5 % 3 == 0), shadeRgb(rock, 1.35f));
  }
}

// Sandstone face with a sunk border and rows of cut signs; each tile picks its own signs.
void carved(cCanvas& t, cRandom& r, Rgb stone, Rgb groove) {
  bevel(t, 0, 0, G, G, stone);
  Rgb deep = groove, lit = shadeRgb(stone, 1.2f);
  t.fillRect(2, 2, G - 4, 1, deep);
  t.fillRect(2, G - 3, G - 4, 1, deep);
  t.fillRect(2, 2, 1, G - 4, deep);
  t.fillRect(G - 3, 2, 1, G - 4, deep);
  t.fillRect(3, 3, G - 6, 1, lit);
  // Signs of 5 x 6 cells: '#' is cut into the stone, its lower right edge catches the light.
  static const char* const SIGNS[][6] = {
      {".###.", "#...#", "#.#.#", "#...#", ".###.", "....."},
      {"..#..", ".###.", "..#..", "..#..", "..#..", ".#.#."},
      {"#....", "##...", ".###.", "..##.", "..#..", ".#..."},
      {".....", "#.#.#", ".#.#.", "#.#.#", ".....", "#####"},
      {"..#..", ".#.#.", "#...#", ".#.#.", "..#..", "....."},
      {"###..", "#.#..", "###..", "..#..", "..###", "....."},
  };
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col) {
      const auto& sign = SIGNS[r.below(6)];
      // Signs of 5 x 6 at a spacing of 7 take columns 4 to 8 and 11 to 15, inside the border
      // groove.
      int x0 = 4 + col * 7, y0 = 4 + row * 7;
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x)
          if (sign[y][x] == '#') {
            t.set(x0 + x, y0 + y, deep);
            // Light goes on the cell to the right of a cut, unless that cell is cut too. The test
            // for x == 4 comes first because a sign has no sixth column to look at.
            if (x == 4 || sign[y][x + 1] != '#') t.set(x0 + x + 1, y0 + y, lit);
          }
    }
}

// Canyon rock: layered strata, a sunlit crust on top, a jutting shelf for the ledge.
void canyon(cCanvas& t, cRandom& r, Rgb rock, Rgb crust, const std::string& v) {
  for (int y = 0; y < G; ++y) {
    // Strata are 5 rows high and depend on y alone, so they line up from tile to tile. Rows 0 to 4
    // are band 8 with 0.92, rows 5 to 9 band 9 with 0.82, and rows 10 to 14 band 10 with 1.0.
    int band = (y + 40) / 5;
    float shade = band % 3 == 0 ? 0.82f : (band % 3 == 1 ? 1.0f : 0.92f);
    t.fillRect(0, y, G, 1, shadeRgb(rock, shade));
  }
  for (int i = 0; i < 4; ++i) {
    // With G = 20, x is at most 13 and the crack at most 7 long, so it ends within the tile.
    int x = r.below(G - 6), y = 2 + r.below(G - 4);
    t.fillRect(x, y, 4 + r.below(4), 1, shadeRgb(rock, 0.62f));
  }
  speckle(t, r, rock, 18, 0.7f, 0.8f);
  speckle(t, r, rock, 8, 1.15f, 1.25f);
  if (v == "top" || v == "ledge") {
    for (int x = 0; x < G; ++x) {
      // The crust is 4 deep in columns 4, 11 and 18 and 3 deep in the others.
      int depth = 3 + ((x * 5 + 1) % 7 == 0 ? 1 : 0);
      t.fillRect(x, 0, 1, depth, crust);
      t.set(x, depth, shadeRgb(rock, 0.55f));
    }
    t.fillRect(0, 0, G, 1, shadeRgb(crust, 1.2f));
  }
  if (v == "ledge") {
    // The shelf's underside shadow, then a dark edge left and right: a block that stands alone.
    t.fillRect(0, G - 3, G, 3, shadeRgb(rock, 0.5f));
    t.fillRect(0, 0, 1, G, shadeRgb(rock, 0.55f));
    t.fillRect(G - 1, 0, 1, G, shadeRgb(rock, 0.45f));
  }
}

// WCAG relative luminance of a colour, 0 for black to 1 for white.
float luminance(Rgb c) {
  auto linear = [](uint8_t channel) {
    const float v = channel / 255.0f;
    // Turns the stored sRGB value into linear light; the dark end of that curve is a straight
    // line.
    return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// Measures the tile as if it were shaded by factor, without changing it. Transparent cells don't
// count, and a tile without visible pixels gives 0.
float brightestUnder(const cCanvas& t, float factor) {
  float brightest = 0;
  for (int y = 0; y < G; ++y)
    for (int x = 0; x < G; ++x)
      if (!t.transparentAt(x, y)) brightest = std::max(brightest, luminance(shadeRgb(t.get(x, y), factor)));
  return brightest;
}

// A shadow tile sinks until its brightest pixel is no lighter than a grey of 42: the HUD line's
// cyan reads over it at 4.5 : 1 or better, while the pattern keeps its relief.
void sinkIntoShadow(cCanvas& t) {
  // About 0.023: 42 / 255 is 0.165, which the curve above turns into that value, and the three
  // weights add up to 1.
  const float limit = luminance({42, 42, 42});
  float low = 0, high = 1;
  // A tile that is dark enough stays unchanged. Past this line high = 1 is known to be too bright,
  // which the search relies on.
  if (brightestUnder(t, high) <= limit) return;
  // Bisection: low is a factor that fits and high one that doesn't, and 24 halvings bring them
  // within a ten-millionth of each other.
  for (int step = 0; step < 24; ++step) {
    const float middle = (low + high) / 2;
    (brightestUnder(t, middle) <= limit ? low : high) = middle;
  }
  for (int y = 0; y < G; ++y)
    for (int x = 0; x < G; ++x)
      if (!t.transparentAt(x, y)) t.set(x, y, shadeRgb(t.get(x, y), low));
}

}  // namespace

int cTilePainter::build(const std::string& path) {
  cSourceFile file(path);
  std::vector<std::string> tokens;
  struct Recipe {
    std::string kind, variant;
    std::vector<Rgb> colours;
  };
  std::map<std::string, Recipe> recipes;
  auto write = [&](const std::string& name, const cCanvas& small) {
    // Patterns are painted in grid cells and enlarged here, so a cell becomes a block of 2 x 2
    // pixels.
    cCanvas tile(TILE_PIXELS, TILE_PIXELS);
    tile.drawScaled(small, 0, 0, 2);
    out.writePicture("gfx/tiles/" + name + ".png", tile);
  };
  while (file.nextTokens(tokens)) {
    if (tokens[0] == "variant" && tokens.size() >= 4) {
      auto base = recipes.find(tokens[2]);
      cCanvas small(G, G);
      // The tests must stay in this order: base is used only once it is found, and the detail goes
      // over the painted pattern. Painting under the variant's own name gives it other random
      // marks than its base. colours[0] exists because a recipe is stored only after paint
      // succeeded, and paint asks for at least one colour for all kinds.
      if (base == recipes.end() || !paint(tokens[1], base->second.kind, base->second.variant, base->second.colours, small) ||
          !addDetail(tokens[1], tokens[3], base->second.colours[0], small)) {
        file.complain("a variant names a tile above it and a detail (cracks, stones or moss): " + tokens[1]);
        continue;
      }
      write(tokens[1], small);
      continue;
    }
    if (tokens[0] == "shadow" && tokens.size() >= 3) {
      auto base = recipes.find(tokens[2]);
      cCanvas small(G, G);
      // Painted under the base tile's name, unlike a variant, so the shadow repeats the same
      // random marks.
      if (base == recipes.end() || !paint(tokens[2], base->second.kind, base->second.variant, base->second.colours, small)) {
        file.complain("a shadow names a tile above it: " + tokens[1]);
        continue;
      }
      sinkIntoShadow(small);
      write(tokens[1], small);
      continue;
    }
    if (tokens[0] != "tile" || tokens.size() < 4) {
      file.complain("tile lines are: tile FOLDER/NAME KIND VARIANT colours...");
      continue;
    }
    std::vector<Rgb> colours;
    // Colours come in threes; one or two numbers left over at the end are ignored.
    for (size_t i = 4; i + 2 < tokens.size(); i += 3)
      colours.push_back({static_cast<uint8_t>(numberToken(file, tokens, i)),
                         static_cast<uint8_t>(numberToken(file, tokens, i + 1)),
                         static_cast<uint8_t>(numberToken(file, tokens, i + 2))});
    cCanvas small(G, G);
    if (!paint(tokens[1], tokens[2], tokens[3], colours, small)) {
      file.complain("unknown tile kind or too few colours: " + tokens[2]);
      continue;
    }
    // Stored only after painting worked. Variants and shadows are not stored, so they can't be the
    // base of another line.
    recipes[tokens[1]] = {tokens[2], tokens[3], colours};
    write(tokens[1], small);
  }
  return file.errors();
}

// Details that make a variant of a tile, drawn over its pattern with the same light from the
// top left: a crack is a dark line with a lit lower lip, a stone has a lit top, moss hangs down.
bool cTilePainter::addDetail(const std::string& name, const std::string& detail, Rgb face, cCanvas& t) {
  // A generator of its own keeps the detail independent of how many draws the pattern took.
  cRandom r(name + "/" + detail);
  if (detail == "cracks") {
    for (int crack = 0; crack < 2; ++crack) {
      // The first crack enters from the top edge; the second starts in row 6 or lower.
      int x = 3 + r.below(G - 6), y = crack == 0 ? 0 : 6 + r.below(G - 8);
      int length = 6 + r.below(6);
      for (int i = 0; i < length && y < G; ++i) {
        Rgb under = t.get(x, y);
        t.set(x, y, shadeRgb(under, 0.45f));
        if (x + 1 < G) t.set(x + 1, y, shadeRgb(t.get(x + 1, y), 1.15f));
        ++y;
        // Moves by -1, 0 or 1 per row, and the clamp keeps the crack off the tile's side columns.
        x = std::clamp(x + r.below(3) - 1, 1, G - 2);
      }
    }
  } else if (detail == "stones") {
    // The tile's own colour is mixed in, so stones and moss suit the ground they lie on.
    Rgb grey = mixRgb(face, {150, 150, 156}, 0.6f);
    for (int stone = 0; stone < 3; ++stone) {
      // With G = 20 a stone and its shadow end at column and row 18 at the latest, clear of the
      // seams.
      int x = 2 + r.below(G - 5), y = 2 + r.below(G - 5), w = 2 + r.below(2);
      Rgb body = shadeRgb(grey, r.between(0.85f, 1.05f));
      t.fillRect(x, y, w, 2, body);
      t.fillRect(x, y, w, 1, shadeRgb(body, 1.25f));
      t.fillRect(x, y + 2, w, 1, shadeRgb(face, 0.6f));
    }
  } else if (detail == "moss") {
    Rgb moss = mixRgb(face, {70, 134, 58}, 0.75f);
    for (int x = 0; x < G; ++x) {
      if (r.below(3) == 0) continue;
      // A strand is 1 to 3 cells long, and one in five gets 2 more; about a third of the columns
      // were skipped before this.
      int hang = 1 + r.below(3) + (r.below(5) == 0 ? 2 : 0);
      for (int y = 0; y < hang; ++y) t.set(x, y, shadeRgb(moss, y == 0 ? 1.2f : 1.0f - 0.08f * y));
    }
    for (int patch = 0; patch < 2; ++patch) {
      int x = r.below(G - 3), y = 6 + r.below(G - 8);
      for (int i = 0; i < 5; ++i) t.set(x + r.below(3), y + r.below(2), shadeRgb(moss, r.between(0.85f, 1.1f)));
    }
  } else {
    // Nothing has been drawn at this point, and build reports the unknown detail.
    return false;
  }
  return true;
}

// Picks the pattern by kind. A known kind with too few colours fails its test, matches no later
// one and ends in the same false as an unknown kind, with the canvas untouched. An unknown variant
// is not refused; the pattern falls back to its plain form.
bool cTilePainter::paint(const std::string& name, const std::string& kind, const std::string& v,
                         const std::vector<Rgb>& c, cCanvas& t) {
  cRandom r(name);
  // The number asked for must cover the highest index into c used on the same line, since the
  // patterns get their colours unchecked.
  auto need = [&](size_t n) { return c.size() >= n; };
  if (kind == "soil" && need(1)) soil(t, r, c[0], 0);
  else if (kind == "grass" && need(2)) grass(t, r, c[0], c[1], v);
  else if (kind == "brick" && need(2)) brick(t, c[0], c[1]);
  else if (kind == "block" && need(1)) {
    bevel(t, 0, 0, G, G, c[0]);
    bevel(t, 3, 3, G - 6, G - 6, shadeRgb(c[0], 0.94f));
  } else if (kind == "cobble" && need(2)) cobble(t, r, c[0], c[1]);
  else if (kind == "pipe" && need(1)) pipe(t, c[0], v);
  else if (kind == "castle" && need(2)) castleWall(t, r, c[0], c[1], v);
  else if (kind == "bridge" && need(1)) planks(t, c[0], v);
  else if (kind == "lava" && need(2)) lava(t, c[0], c[1], v);
  else if (kind == "cloud" && need(2)) cloud(t, c[0], c[1], v);
  else if (kind == "conveyor" && need(2)) conveyor(t, c[0], c[1], v);
  else if (kind == "sand" && need(1)) sand(t, r, c[0], v);
  else if (kind == "leaves" && need(1)) leaves(t, r, c[0], v);
  else if (kind == "trunk" && need(1)) trunk(t, c[0]);
  else if (kind == "crate" && need(1)) crate(t, c[0]);
  else if (kind == "metal" && need(1)) metal(t, c[0]);
  else if (kind == "ice" && need(1)) ice(t, c[0]);
  else if (kind == "column" && need(1)) column(t, c[0], v);
  else if (kind == "fence" && need(1)) fence(t, c[0]);
  else if (kind == "flowers" && need(2)) flowers(t, c[0], c[1]);
  else if (kind == "cave" && need(1)) cave(t, r, c[0], v);
  else if (kind == "carved" && need(2)) carved(t, r, c[0], c[1]);
  else if (kind == "canyon" && need(2)) canyon(t, r, c[0], c[1], v);
  else return false;
  return true;
}

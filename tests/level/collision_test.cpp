/*
 * Pins down the edge rules of the three collision helpers. rectsOverlap is strict, so rectangles
 * that merely share an edge do not overlap, whereas pointInRect counts the far edges as inside.
 * solidAt turns a level pixel into a cell and returns the sum of its tile and block values, or 0
 * outside the level. Extreme coordinates are included because sums and conversions must not wrap.
 */
#include <gtest/gtest.h>

#include <climits>

#include "levelfixture.h"
#include "level/collision.h"

namespace {

struct OverlapCase {
  SDL_Rect a;
  SDL_Rect b;
  bool overlap;
};

class RectsOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(RectsOverlap, StrictOnEveryEdgeAndSymmetric) {
  const OverlapCase& c = GetParam();
  EXPECT_EQ(rectsOverlap(c.a, c.b), c.overlap);
  // The result may not depend on the order of the arguments.
  EXPECT_EQ(rectsOverlap(c.b, c.a), c.overlap);
}

// The test is a.x < b.x + b.w and b.x < a.x + a.w, likewise for y. With a at 0 and 10 wide, b at
// 10 fails as 10 < 10 is false, and b at 9 passes. An empty rectangle at (5, 5) passes too, since
// 0 < 5 and 5 < 10.
INSTANTIATE_TEST_SUITE_P(
    Edges, RectsOverlap,
    ::testing::Values(OverlapCase{{0, 0, 10, 10}, {10, 0, 10, 10}, false},  // shared edge
                      OverlapCase{{0, 0, 10, 10}, {9, 0, 10, 10}, true},
                      OverlapCase{{0, 0, 10, 10}, {0, 10, 10, 10}, false},
                      OverlapCase{{0, 0, 10, 10}, {10, 10, 5, 5}, false},    // shared corner
                      OverlapCase{{5, 5, 0, 0}, {0, 0, 10, 10}, true},       // empty, strictly inside
                      OverlapCase{{0, 5, 0, 0}, {0, 0, 10, 10}, false},      // empty, on the left edge
                      OverlapCase{{5, 0, 0, 0}, {0, 0, 10, 10}, false},      // empty, on the top edge
                      OverlapCase{{-20, -20, 15, 15}, {-10, -10, 3, 3}, true},
                      // x + w beyond 16 bits: widened before adding, so no wrap.
                      OverlapCase{{30000, 0, 5000, 10}, {32000, 0, 10, 10}, true},
                      OverlapCase{{-32768, 0, 65535, 10}, {32000, 0, 10, 10}, true}));

TEST(PointInRect, BothFarEdgesCountAsInside) {
  const SDL_Rect r = {0, 0, 10, 10};
  EXPECT_TRUE(pointInRect(r, 10, 10));
  EXPECT_TRUE(pointInRect(r, 0, 0));
  EXPECT_FALSE(pointInRect(r, 11, 5));
  EXPECT_FALSE(pointInRect(r, -1, 5));
  EXPECT_FALSE(pointInRect(r, 5, 11));
  EXPECT_FALSE(pointInRect(r, 5, -1));
  const SDL_Rect wide = {32000, -32768, 65535, 65535};
  // The far corner is 32000 + 65535 = 97535 and -32768 + 65535 = 32767, beyond 16 bits in x; one
  // pixel further is outside.
  EXPECT_TRUE(pointInRect(wide, 97535, 32767));
  EXPECT_FALSE(pointInRect(wide, 97536, 0));
}

using SolidAt = LevelTest;

TEST_F(SolidAt, ReadsTheCellUnderThePixelAsTileplusBonus) {
  // Lines give column, row and value. Cell (5, 7) has tile 5 and block 2, so it reads 7.
  load("::TILES-> BEGIN\n0 0 1\n1 0 20\n0 1 300\n5 7 5\n::TILES-> END\n::BONUS-> BEGIN\n5 7 2\n::COIN-> BEGIN\n6 6\n");
  EXPECT_EQ(level.solidAt(0, 0), 1);
  EXPECT_EQ(level.solidAt(39, 39), 1);
  EXPECT_EQ(level.solidAt(-39, -1), 1) << "truncation puts -39..-1 into column and row 0";
  EXPECT_EQ(level.solidAt(40, 0), 20);
  EXPECT_EQ(level.solidAt(0, 40), 300);
  EXPECT_EQ(level.solidAt(5 * 40 + 20, 7 * 40 + 39), 7);
  EXPECT_EQ(level.solidAt(6 * 40, 6 * 40), 0) << "coins are not solid";
}

TEST_F(SolidAt, PointsOutsideTheLevelAreFree) {
  // All four corner cells are solid, so a point wrongly pulled back to the nearest corner would
  // return 1 instead of 0.
  load("::TILES-> BEGIN\n0 0 1\n399 99 1\n399 0 1\n0 99 1\n");
  EXPECT_EQ(level.solidAt(15999, 3999), 1);
  // -40 is the first value that truncates to cell -1; 16000 and 4000 are the first pixels past
  // column 399 and row 99.
  const int outside[][2] = {{-40, 0},       {0, -40},       {16000, 0},     {0, 4000},     {16000, 3999},
                            {15999, 4000},  {INT_MIN, 0},   {0, INT_MIN},   {INT_MAX, 0},  {0, INT_MAX},
                            {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {-100000, 50}};
  for (const auto& p : outside) EXPECT_EQ(level.solidAt(p[0], p[1]), 0) << p[0] << ", " << p[1];
}

}  // namespace

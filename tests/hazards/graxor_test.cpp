/*
 * Tests the boss on his own, one update per frame, without keys or the game loop. His constructor
 * writes the bridge, the axe and the barrier into the shared level grid; update then goes by the
 * hero's position to sleep, send fire, throw hammers or start the collapse. The fixture empties
 * the grid around each test, and makeBoss swaps in pictures of known size so that hits can be
 * worked out in pixels.
 */
#include <gtest/gtest.h>

#include "enemies/graxor.h"
#include "hazard_fixture.h"

namespace {

// The bridge of a boss written at column 20, row 50: the boss's row is 51, the bridge row 54.
constexpr int COLUMN = 20;
constexpr int ROW = 51;
constexpr int BRIDGE_ROW = ROW + 3;
constexpr int BOSS_SIZE = 80;

class Graxor : public HazardTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    savedTextures = GameState.level->textureCount;
    GameState.level->textureCount = 5;
    // The boss starts at x 20 * 40 + 200 = 1000 and y 51 * 40 = 2040, so this view shows him at
    // 100, 240.
    GameState.scrollX = 900;
    GameState.scrollY = 1800;
  }
  void TearDown() override {
    delete boss;
    GameState.level->textureCount = savedTextures;
    HazardTest::TearDown();
  }
  int bonusAt(int column, int row) const { return GameState.level->bonus[column * LEVEL_ROWS + row]; }
  int tileAt(int column, int row) const { return GameState.level->tiles[column * LEVEL_ROWS + row]; }
  // A boss with plain pictures of known sizes.
  cGraxor& makeBoss(int column, int row, int hammers) {
    // This overwrites the pointer without freeing what it held, so a test that wants a second boss
    // deletes the first one. TearDown deletes the last, which is why a test that deletes a boss
    // without making another sets the pointer to nullptr.
    boss = new cGraxor(column, row, hammers);
    for (SDL_Surface*& picture : boss->bossPictures) replace(picture, BOSS_SIZE, BOSS_SIZE);
    for (SDL_Surface*& picture : boss->firePictures) replace(picture, 48, 16);
    for (SDL_Surface*& picture : boss->hammerPictures) replace(picture, 20, 20);
    boss->width = BOSS_SIZE;
    boss->height = BOSS_SIZE;
    return *boss;
  }
  static void replace(SDL_Surface*& picture, int w, int h) {
    SDL_FreeSurface(picture);
    picture = makePicture(w, h);
  }
  void touchAxe() { placeHero((COLUMN + 13) * 40.0f, (ROW - 1) * 40.0f); }

  cGraxor* boss = nullptr;
  int savedTextures = 1;
};

TEST_F(Graxor, BuildsTheBridgeTheAxeAndTheBarrier) {
  // The tiles must be there before the boss is built, or the check for a cleared row would pass on
  // an empty grid.
  for (int c = COLUMN; c < COLUMN + 15; ++c) GameState.level->tiles[c * LEVEL_ROWS + ROW - 2] = 3;
  cGraxor& g = makeBoss(COLUMN, ROW, 5);
  for (int c = COLUMN; c < COLUMN + 15; ++c) {
    EXPECT_EQ(bonusAt(c, BRIDGE_ROW), BONUS_BRIDGE) << c;
    EXPECT_EQ(tileAt(c, ROW - 2), 0) << c;  // the arena is opened above
  }
  EXPECT_EQ(bonusAt(COLUMN + 14, ROW + 1), BONUS_AXE);
  EXPECT_EQ(bonusAt(COLUMN + 14, ROW + 2), BONUS_INVISIBLE);
  for (int r = ROW - 1; r <= ROW + 2; ++r) EXPECT_EQ(bonusAt(COLUMN + 15, r), BONUS_BARRIER) << r;
  // The bridge has a sixteenth stone under the barrier. It is not among the 15 columns that break
  // later.
  EXPECT_EQ(bonusAt(COLUMN + 15, BRIDGE_ROW), BONUS_BRIDGE);
  EXPECT_EQ(g.x, COLUMN * 40 + 200);
  EXPECT_EQ(g.y, ROW * 40);
  for (const tHammer& hammer : g.hammers) EXPECT_EQ(hammer.y, HAMMER_PARKED_Y);
}

TEST_F(Graxor, ABridgeAtTheLevelsEdgeBuildsOnlyWhatFits) {
  // Near the bottom the bridge row would be row 101, which is the next column's row 1.
  makeBoss(390, 98, 0);
  // Column 390, row 101 would be index 39101, the same cell as column 391, row 1, so a write past
  // the bottom would show up here.
  for (int c = 391; c < LEVEL_COLUMNS; ++c) EXPECT_EQ(bonusAt(c, 1), 0) << c;
  EXPECT_EQ(bonusAt(390, 96), 0);
  EXPECT_EQ(bonusAt(399, 100 - 1), 0);
  delete boss;
  boss = nullptr;
  // Near the top the cleared row would be row -1, the previous column's row 99.
  GameState.level->bonus[(COLUMN - 1) * LEVEL_ROWS + 99] = 5;
  // Column 24, row -1 would be index 2399, which is column 23, row 99.
  GameState.level->tiles[(COLUMN + 3) * LEVEL_ROWS + 99] = 6;
  makeBoss(COLUMN, 1, 0);
  EXPECT_EQ(bonusAt(COLUMN - 1, 99), 5);
  EXPECT_EQ(tileAt(COLUMN + 3, 99), 6);
  EXPECT_EQ(bonusAt(COLUMN, 4), BONUS_BRIDGE);
}

TEST_F(Graxor, HammerCountsBeyondTheThirtySlotsAreHeldToThirty) {
  EXPECT_EQ(makeBoss(COLUMN, ROW, 500).hammerCount, GRAXOR_HAMMER_SLOTS);
  delete boss;
  EXPECT_EQ(makeBoss(COLUMN, ROW, -4).hammerCount, 0);
}

TEST_F(Graxor, SleepsUntilTheHeroIsWithinThreeThousandPixels) {
  cGraxor& g = makeBoss(COLUMN, ROW, 3);
  const int x = g.x;
  placeHero(static_cast<float>(g.x - 3000), 2000.0f);
  for (int i = 0; i < 20; ++i) g.update();
  EXPECT_FALSE(g.fireActive);
  EXPECT_EQ(g.x, x);
  EXPECT_EQ(g.hammers[0].y, HAMMER_PARKED_Y);
  placeHero(static_cast<float>(g.x - 2999), 2000.0f);
  g.update();
  EXPECT_TRUE(g.fireActive);
  EXPECT_NE(g.x, x);
}

TEST_F(Graxor, SendsFireFromTheViewsRightEdgeOnlyAtAFarHeroAndOneAtATime) {
  cGraxor& g = makeBoss(COLUMN, ROW, 0);
  // The limit of 700 is exclusive: 701 brings the breath and the music, 700 further down brings
  // neither. The breath's height may vary over 100 pixels around the hero, here 1960 to 2059.
  placeHero(static_cast<float>(g.x - 701), 2000.0f);
  g.update();
  EXPECT_TRUE(g.musicStarted);
  EXPECT_EQ(g.fireX, GameState.scrollX + 639);
  EXPECT_GE(g.fireY, 2000 - 40);
  EXPECT_LE(g.fireY, 2000 + 59);
  // The breath crosses the view at 2 pixels a frame; no new one while it is on screen.
  for (int i = 0; i < 100; ++i) g.update();
  // 900 + 639 - 200 = 1339 is still right of the view's left edge at 900, so this is the first
  // breath, not a new one.
  EXPECT_EQ(g.fireX, GameState.scrollX + 639 - 200);

  cGraxor near(COLUMN, ROW, 0);
  placeHero(static_cast<float>(near.x - 700), 2000.0f);
  near.update();
  EXPECT_TRUE(near.fireActive);
  EXPECT_FALSE(near.musicStarted);
  EXPECT_EQ(near.fireX, GRAXOR_FIRE_HIDDEN);
}

TEST_F(Graxor, ThrowsHammersFromItsCornerAndNoneWithACountOfZero) {
  cGraxor& g = makeBoss(COLUMN, ROW, 1);
  placeHero(static_cast<float>(g.x - 500), 2000.0f);
  g.update();
  // One update has already moved the hammer: thrown upwards at 5, it is slowed to 4.9 and has
  // risen by that much.
  EXPECT_FLOAT_EQ(g.hammers[0].x, g.x - 1.5f);
  EXPECT_FLOAT_EQ(g.hammers[0].y, g.y - 4.9f);
  EXPECT_FLOAT_EQ(g.hammers[0].vy, -4.9f);
  // It slows by 0.1 a frame, then falls at up to 4 while drifting left.
  float fastest = 0.0f;
  // From -4.9 to 4 takes 89 steps of 0.1, so 120 frames reach the top speed. The band up to 4.1
  // allows for float sums that miss 4 exactly.
  for (int i = 0; i < 120; ++i) {
    g.update();
    fastest = std::max(fastest, g.hammers[0].vy);
  }
  EXPECT_GE(fastest, 4.0f);
  EXPECT_LT(fastest, 4.1f);
  EXPECT_EQ(g.hammers[1].y, HAMMER_PARKED_Y);  // beyond the count: never in use

  cGraxor none(COLUMN, ROW, 0);
  for (int i = 0; i < 50; ++i) none.update();
  for (const tHammer& hammer : none.hammers) ASSERT_EQ(hammer.y, HAMMER_PARKED_Y);
}

TEST_F(Graxor, TheAxeZoneIsTheHerosTopLeftCornerInTwoRowsFromColumnThirteenOn) {
  struct Case {
    float x;
    float y;
    bool collapses;
  };
  // The zone starts at x 1320 and spans y 2000 to 2040, both ends included. Column 40 still
  // counts, while the axe's own row at y 2080 does not.
  const Case cases[] = {
      {(COLUMN + 13) * 40.0f, (ROW - 1) * 40.0f, true},       {(COLUMN + 13) * 40.0f - 1, (ROW - 1) * 40.0f, false},
      {(COLUMN + 20) * 40.0f, ROW * 40.0f, true},             {(COLUMN + 13) * 40.0f, ROW * 40.0f + 1, false},
      {(COLUMN + 13) * 40.0f, (ROW - 1) * 40.0f - 1, false},  {(COLUMN + 14) * 40.0f, (ROW + 1) * 40.0f, false},
  };
  for (const Case& c : cases) {
    cGraxor& g = makeBoss(COLUMN, ROW, 0);
    placeHero(c.x, c.y);
    g.update();
    EXPECT_EQ(g.collapsing, c.collapses) << c.x << "," << c.y;
    EXPECT_EQ(bonusAt(COLUMN + 14, ROW + 1), c.collapses ? 0 : BONUS_AXE);
    EXPECT_EQ(bonusAt(COLUMN + 14, ROW + 2), c.collapses ? BONUS_BRIDGE : BONUS_INVISIBLE);
    delete boss;
    boss = nullptr;
  }
}

TEST_F(Graxor, TheBridgeShakesForOneHundredSixtyFramesThenBreaksOnOddColumns) {
  cGraxor& g = makeBoss(COLUMN, ROW, 0);
  touchAxe();
  g.update();
  ASSERT_TRUE(g.collapsing);
  const int scoreBefore = GameState.score;
  bool flickered = false;
  // Stops one frame short of the end, so that the single update after the loop must do all the
  // breaking and scoring.
  while (g.defeatCounter < 159) {
    for (int c = COLUMN; c < COLUMN + 15; ++c) {
      ASSERT_EQ(bonusAt(c, BRIDGE_ROW), 0);
      ASSERT_GE(tileAt(c, BRIDGE_ROW), 0);
      ASSERT_LE(tileAt(c, BRIDGE_ROW), 3);  // textures 0 to textureCount - 2
      // Tile 0 is within the allowed range, so without this flag a bridge that stayed empty would
      // pass.
      flickered = flickered || tileAt(c, BRIDGE_ROW) != 0;
    }
    ASSERT_EQ(bonusAt(COLUMN + 15, ROW), BONUS_BARRIER);
    g.update();
  }
  EXPECT_TRUE(flickered);
  EXPECT_EQ(g.defeatCounter, 159);
  EXPECT_EQ(GameState.score, scoreBefore);
  g.update();
  EXPECT_EQ(g.defeatCounter, 160);
  EXPECT_FALSE(g.collapsing);
  for (int c = COLUMN; c < COLUMN + 15; ++c) {
    EXPECT_EQ(tileAt(c, BRIDGE_ROW), 0);
    EXPECT_EQ(bonusAt(c, BRIDGE_ROW), 0);
  }
  for (int r = ROW - 1; r <= ROW + 2; ++r) EXPECT_EQ(bonusAt(COLUMN + 15, r), 0);
  EXPECT_EQ(bonusAt(COLUMN + 15, BRIDGE_ROW), BONUS_BRIDGE);
  // Columns 21, 23, ... 33 break into debris, 50 points each.
  EXPECT_EQ(GameState.score, scoreBefore + 7 * 50);
  // No floor, no more jumps: the boss falls 2 pixels a frame for good, and the axe stays spent.
  const int y = g.y;
  for (int i = 0; i < 300; ++i) g.update();
  EXPECT_EQ(g.y, y + 600);
  EXPECT_EQ(g.defeatCounter, 160);
  EXPECT_FALSE(g.collapsing);
}

TEST_F(Graxor, ALevelWithoutTexturesShowsTheShakingBridgeAsEmptyTiles) {
  GameState.level->textureCount = 1;
  cGraxor& g = makeBoss(COLUMN, ROW, 0);
  touchAxe();
  for (int i = 0; i < 20; ++i) {
    g.update();
    // With a count of 1 the range from 0 to textureCount - 2 is empty. There is no texture to
    // pick, so the stones must show tile 0.
    for (int c = COLUMN; c < COLUMN + 15; ++c) ASSERT_EQ(tileAt(c, BRIDGE_ROW), 0);
  }
  EXPECT_TRUE(g.collapsing);
}

TEST_F(Graxor, HurtsOnContact) {
  cGraxor& g = makeBoss(COLUMN, ROW, 0);
  // The boss's corner is at x 1000, short of the axe zone at 1320, so contact is tested without
  // starting the collapse.
  placeHero(static_cast<float>(g.x), static_cast<float>(g.y));
  g.update();
  EXPECT_TRUE(heroWasHit());
}

}  // namespace

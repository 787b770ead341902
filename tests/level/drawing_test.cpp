/*
 * Draws small levels into GameState.screen and reads back single pixels, using a plain colour for
 * each picture to tell what was drawn where. drawTiles does more than draw: it also advances the
 * coin animation, collects coins the hero touches and starts the end of the level at the castle.
 * The hero's rectangle is in screen coordinates, so scroll and rectangle have to be set together
 * before a frame. drawBackground is separate and handles the backdrop, bushes and clouds.
 */
#include <gtest/gtest.h>

#include <string>

#include "levelfixture.h"

namespace {

class LevelDrawing : public LevelTest {
 protected:
  // Fills a picture slot of the level with one plain colour, so a pixel's colour names the slot it
  // came from.
  ScopedSlotPicture coin1{level.blockPictures[10], 40, 40, RED};
  ScopedSlotPicture coin2{level.blockPictures[11], 40, 40, GREEN};
  ScopedSlotPicture coin3{level.blockPictures[12], 40, 40, BLUE};
  ScopedSlotPicture box{level.blockPictures[2], 40, 40, YELLOW};

  void clearScreen() { SDL_FillRect(GameState.screen, nullptr, 0); }
  void drawFrame() {
    clearScreen();
    level.drawTiles();
  }
};

TEST_F(LevelDrawing, CoinsCycleThroughThreePicturesInTwentyFourFrames) {
  load("::COIN-> BEGIN\n2 2\n");
  const Uint32 pictures[3] = {RED, GREEN, BLUE};
  for (int frame = 1; frame <= 48; ++frame) {
    drawFrame();
    // Frames 1 to 7 show picture 10, then 8 of 11, 8 of 12, and from frame 24 on 8 of each.
    const int step = frame % 24;
    // Frame 7 is red, 8 to 15 green, 16 to 23 blue, and 24 is red again.
    const int shown = step == 0 ? 0 : step < 8 ? 0 : step < 16 ? 1 : 2;
    ASSERT_EQ(screenRgb(85, 85), pictures[shown]) << "frame " << frame;
    if (frame % 24 == 0) {
      // The frame counter returns to exactly 10 after each round, so no rounding error builds up
      // over time.
      EXPECT_EQ(level.coinFrame, 10.0f) << "frame " << frame;
    }
  }
}

struct PickupCase {
  SDL_Rect hero;
  int scrollX;
  bool collected;
};

// Takes the pictures and drawFrame from LevelDrawing and adds the case as a parameter.
class CoinPickup : public LevelDrawing, public ::testing::WithParamInterface<PickupCase> {};

// The coin at cell (2, 2) is drawn at (80, 80) minus the scroll; its drawn rectangle is its hit box.
TEST_P(CoinPickup, TouchingTheDrawnCoinCollectsIt) {
  const PickupCase& c = GetParam();
  load("::COIN-> BEGIN\n2 2\n");
  GameState.scrollX = c.scrollX;
  hero.rect = c.hero;
  GameState.coins = 5;
  GameState.score = 1000;
  drawFrame();
  // The second frame shows that a coin is paid once: the count reaches 6, not 7.
  drawFrame();
  // Cell (2, 2) is index 2 * 100 + 2; a mark of 0 means that the coin is gone.
  EXPECT_EQ(level.coinMarks[202] == 0, c.collected);
  EXPECT_EQ(GameState.coins, c.collected ? 6 : 5);
  EXPECT_EQ(GameState.score, c.collected ? 1200 : 1000);
}

// With scroll 15 the coin covers x 65 to 105, so a hero at 100 touches it and one at 105 does not.
// With scroll 100 it would cover -20 to 20 but is clipped to 0 to 20, so a hero from -30 to 0
// misses it.
INSTANTIATE_TEST_SUITE_P(Edges, CoinPickup,
                         ::testing::Values(PickupCase{{80, 80, 38, 42}, 0, true},
                                           PickupCase{{119, 119, 5, 5}, 0, true},
                                           PickupCase{{120, 80, 10, 10}, 0, false},  // shares the right edge
                                           PickupCase{{40, 80, 40, 40}, 0, false},   // shares the left edge
                                           PickupCase{{80, 40, 40, 40}, 0, false},   // shares the top edge
                                           PickupCase{{100, 80, 5, 5}, 15, true},
                                           PickupCase{{105, 80, 5, 5}, 15, false},
                                           // Clipped at the screen's left edge: only its visible part counts.
                                           PickupCase{{0, 80, 5, 5}, 100, true},
                                           PickupCase{{-30, 80, 30, 5}, 100, false}));

TEST_F(LevelDrawing, TheHundredthCoinGivesALife) {
  load("::COIN-> BEGIN\n2 2\n");
  GameState.coins = 99;
  GameState.lifes = 3;
  hero.rect = {90, 90, 10, 10};
  drawFrame();
  // The counter starts again at 0 when the life is given, and the coin still pays its 200 points.
  EXPECT_EQ(GameState.coins, 0);
  EXPECT_EQ(GameState.lifes, 4);
  EXPECT_EQ(GameState.score, 200);
}

TEST_F(LevelDrawing, OnlyTheCoinsOfTheVisibleWindowAreCollected) {
  std::string text = "::COIN-> BEGIN\n";
  // Covers more than the screen on the left, right and top, so coins just outside the window are
  // present and must survive.
  for (int column = 0; column <= 20; ++column)
    for (int row = 86; row <= 99; ++row) text += std::to_string(column) + " " + std::to_string(row) + "\n";
  load(text);
  GameState.scrollX = 40;
  GameState.scrollY = 3520;
  // The hero fills the whole screen, so being visible is all that decides whether a coin is
  // collected.
  hero.rect = {0, 0, 640, 480};
  drawFrame();
  // Columns 1 to 16 and rows 88 to 99 lie on screen.
  int collected = 0;
  for (int column = 0; column <= 20; ++column) {
    for (int row = 86; row <= 99; ++row) {
      // 40 / 40 = 1 is the first visible column and 3520 / 40 = 88 the first row; 640 by 480
      // pixels hold 16 by 12 cells.
      const bool onScreen = column >= 1 && column <= 16 && row >= 88;
      EXPECT_EQ(level.coinMarks[column * 100 + row] == 0, onScreen) << column << ", " << row;
      collected += level.coinMarks[column * 100 + row] == 0;
    }
  }
  EXPECT_EQ(collected, 16 * 12);
  EXPECT_EQ(GameState.score, 16 * 12 * 200);
}

TEST_F(LevelDrawing, ATileHidesTheBlockAndTheCoinOfItsCell) {
  writePicture("white.bmp", 40, 40, 255, 255, 255);
  // Cell (1, 1) has a tile, a block and a coin, and (2, 1) only a block. Cells 3 to 6 of that row
  // hold tile or block values without a picture.
  load("TEXTURE white.bmp\n::TILES-> BEGIN\n1 1 1\n3 1 150\n4 1 -5\n::TILES-> END\n"
       "::BONUS-> BEGIN\n1 1 2\n2 1 2\n3 1 2\n5 1 25\n6 1 -1\n::BONUS-> END\n::COIN-> BEGIN\n1 1\n");
  drawFrame();
  EXPECT_EQ(screenRgb(45, 45), WHITE);
  EXPECT_EQ(screenRgb(85, 45), YELLOW);
  // Values naming no picture draw nothing; the tile still hides the block.
  for (int x : {125, 165, 205, 245}) EXPECT_EQ(screenRgb(x, 45), 0u) << x;
  // Solidity ignores whether anything is drawn: tile 150 plus block 2 still gives 152.
  EXPECT_EQ(level.solidAt(125, 45), 152);
}

struct BackgroundCase {
  int scrollX;
  int offset;
};

class BackgroundPicture : public LevelDrawing, public ::testing::WithParamInterface<BackgroundCase> {};

// The picture's left half is red and its right half green; it repeats every 640 pixels.
TEST_P(BackgroundPicture, ScrollsAtHalfTheCameraSpeed) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_FillRect(s, nullptr, GREEN);
  SDL_Rect left = {0, 0, 320, 480};
  SDL_FillRect(s, &left, RED);
  SDL_SaveBMP(s, "bg.bmp");
  SDL_FreeSurface(s);
  load("BACKGROUND bg.bmp\n");
  GameState.scrollX = GetParam().scrollX;
  // The picture must not follow vertical scrolling; row 10 has to stay covered.
  GameState.scrollY = 1234;
  clearScreen();
  level.drawBackground();
  for (int x = 0; x < 640; ++x) {
    // Maps a screen column back to the picture. With offset -319, x 0 is picture column 319, the
    // last red one, and x 1 is 320, the first green one.
    const int pictureX = ((x - GetParam().offset) % 640 + 640) % 640;
    ASSERT_EQ(screenRgb(x, 10), pictureX < 320 ? RED : GREEN) << "x " << x;
  }
}

// The offset is minus half the scroll, wrapped at 640: 1919 / 2 = 959, less 640 leaves 319. 1281
// gives 640 after integer division and so 0, the same as 1280.
INSTANTIATE_TEST_SUITE_P(Scrolls, BackgroundPicture,
                         ::testing::Values(BackgroundCase{0, 0}, BackgroundCase{100, -50}, BackgroundCase{1280, 0},
                                           BackgroundCase{1281, 0}, BackgroundCase{1919, -319}));

TEST_F(LevelDrawing, BushesMoveAtHalfAndCloudsAtAThirdOfTheCameraSpeed) {
  ScopedSlotPicture cloud(level.textures[91], 10, 10, BLUE);
  ScopedSlotPicture bush(level.textures[93], 10, 10, GREEN);
  load("");
  for (int k = 0; k < 40; ++k) {
    // Moves all scenery off screen and gives every entry a known picture, so only the entries
    // placed below can be seen.
    level.sceneryX[k] = -1000;
    level.sceneryY[k] = 0;
    level.sceneryPicture[k] = k < 20 ? 93 : 91;
  }
  // The cloud lands at 350 - 300 / 3 = 250 and the bush at 400 - 300 / 2 = 250, both at y 3500 -
  // 3400 = 100.
  level.sceneryX[20] = 350;
  level.sceneryY[20] = 3500;
  level.sceneryX[0] = 400;
  level.sceneryY[0] = 3500;
  level.sceneryX[1] = 700;
  level.sceneryY[1] = 3600;
  GameState.scrollX = 300;
  GameState.scrollY = 3400;
  clearScreen();
  level.drawBackground();
  // Cloud and bush land on (250, 100); the bush is drawn last.
  EXPECT_EQ(screenRgb(255, 105), GREEN);
  EXPECT_EQ(screenRgb(700 - 150 + 5, 3600 - 3400 + 5), GREEN);
  // This is where the second bush would be if it moved at a third of the camera speed.
  EXPECT_EQ(screenRgb(700 - 100 + 5, 3600 - 3400 + 5), 0u);
  // With the bush out of the way the cloud shows, which proves that it was underneath and not
  // missing.
  level.sceneryX[0] = -1000;
  clearScreen();
  level.drawBackground();
  EXPECT_EQ(screenRgb(255, 105), BLUE);
}

class Castle : public LevelDrawing {
 protected:
  ScopedSlotPicture big{level.bigCastlePicture, 560, 360, RED};
  ScopedSlotPicture small{level.smallCastlePicture, 560, 360, GREEN};
  ScopedSlotPicture flag{level.flagPicture, 20, 20, BLUE};

  // Castle at level (1000, 3000) seen from (800, 2800): on screen at (200, 200).
  void SetUp() override {
    LevelDrawing::SetUp();
    // The unusual background colour is a marker: if bgColor holds it, the next level has been
    // loaded.
    dir.write("next", "BGCOLOR 4242\n");
    load("CASTLE 1000 3000 1 next 0\n");
    GameState.scrollX = 800;
    GameState.scrollY = 2800;
  }
  // The level-complete sequence has begun, or has already loaded the next level.
  bool triggered() const { return level.levelDone || level.bgColor == 4242; }
};

struct TriggerCase {
  SDL_Rect hero;
  bool triggers;
};

class CastleTrigger : public Castle, public ::testing::WithParamInterface<TriggerCase> {};

// The hero (42 high) must touch the castle's first 70 pixels with his feet above its bottom 40.
TEST_P(CastleTrigger, OnlyAtTheFlagEndAboveTheFoot) {
  hero.rect = GetParam().hero;
  hero.height = HERO_HEIGHT_SMALL;
  captureStdout([&] { drawFrame(); });
  EXPECT_EQ(triggered(), GetParam().triggers);
}

// The castle starts at (200, 200) and is 360 high. The trigger zone runs from x 200 to 270, and
// the feet must stay above 200 + 360 - 40 = 520. So 477 + 42 = 519 triggers and 478 + 42 = 520
// does not. On the left, 163 + 38 = 201 reaches in, while 162 + 38 = 200 only touches.
INSTANTIATE_TEST_SUITE_P(Edges, CastleTrigger,
                         ::testing::Values(TriggerCase{{205, 300, 38, 42}, true},
                                           TriggerCase{{269, 300, 38, 42}, true},
                                           TriggerCase{{270, 300, 38, 42}, false},
                                           TriggerCase{{205, 477, 38, 42}, true},
                                           TriggerCase{{205, 478, 38, 42}, false},
                                           TriggerCase{{163, 300, 38, 42}, true},
                                           TriggerCase{{162, 300, 38, 42}, false},  // only shares the left edge
                                           TriggerCase{{205, 140, 38, 60}, false}));  // only shares the top edge

TEST_F(Castle, NoTriggerOnceTheLevelIsDoneOrWhileTheCastleIsOffScreen) {
  // This position triggers in the cases above, so only levelDone holds it back here.
  hero.rect = {205, 300, 38, 42};
  level.levelDone = true;
  drawFrame();
  EXPECT_NE(level.bgColor, 4242u);
  level.levelDone = false;
  GameState.scrollX = 1000 + 640;
  // The castle now spans x -640 to -80, and the hero still overlaps its first 70 pixels; being off
  // screen is what prevents the trigger.
  hero.rect = {-600, 300, 38, 42};
  captureStdout([&] { drawFrame(); });
  EXPECT_FALSE(triggered());
}

TEST_F(Castle, DrawnWithItsFlagUntilTheLevelIsDone) {
  // Well away from the trigger zone, so drawing does not end the level.
  hero.rect = {600, 100, 10, 10};
  drawFrame();
  EXPECT_EQ(screenRgb(210, 210), RED);
  EXPECT_EQ(screenRgb(230, 245), BLUE);
  level.castle.big = false;
  level.levelDone = true;
  drawFrame();
  EXPECT_EQ(screenRgb(210, 210), GREEN);
  // The flag's place now shows the castle behind it, as the flag is left out once the level is
  // done.
  EXPECT_EQ(screenRgb(230, 245), GREEN);
  // A castle just off the screen is drawn nowhere.
  GameState.scrollX = 1000 + 560;
  drawFrame();
  for (int x = 0; x < 640; x += 7) ASSERT_EQ(screenRgb(x, 300), 0u);
}

}  // namespace

// Pictures without a pixel of the transparent colour are drawn by plain copies; they must look
// exactly as they would through the colour key, and a single key pixel must keep the key.
#include <gtest/gtest.h>

#include <vector>

#include "harness.h"
#include "level/levelfixture.h"
#include "shell/assets.h"
#include "shell/gamestate.h"

namespace {

constexpr int W = 30;
constexpr int H = 20;

// A picture of many colours, one of them a near miss of magenta; `keyPixelAt` puts one magenta
// pixel at that index (row-major) when it is not negative.
void writePicture(const char* path, int keyPixelAt) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_LockSurface(s);
  auto* pixels = static_cast<Uint32*>(s->pixels);
  for (int i = 0; i < W * H; ++i)
    pixels[i] = SDL_MapRGB(s->format, static_cast<Uint8>(i * 7), static_cast<Uint8>(i * 3), static_cast<Uint8>(i));
  pixels[3] = SDL_MapRGB(s->format, 254, 0, 255);
  if (keyPixelAt >= 0) pixels[keyPixelAt] = SDL_MapRGB(s->format, 255, 0, 255);
  SDL_UnlockSurface(s);
  SDL_SaveBMP(s, path);
  SDL_FreeSurface(s);
}

std::vector<Uint32> drawnOverFill(SDL_Surface* picture) {
  SDL_FillRect(GameState.screen, nullptr, SDL_MapRGB(GameState.screen->format, 1, 2, 3));
  SDL_Rect at = {5, 7, 0, 0};
  SDL_BlitSurface(picture, nullptr, GameState.screen, &at);
  std::vector<Uint32> seen;
  for (int y = 0; y < H + 14; ++y)
    for (int x = 0; x < W + 10; ++x) {
      Uint8 r, g, b;
      screenPixel(x, y, &r, &g, &b);
      seen.push_back(static_cast<Uint32>(r << 16 | g << 8 | b));
    }
  return seen;
}

TEST(Pictures, WithoutTheKeyColourTheyDrawExactlyAsThroughTheKey) {
  ScopedTempDir dir;
  writePicture("opaque", -1);
  SDL_Surface* picture = nullptr;
  captureStdout([&] { picture = loadImage("opaque"); });
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->flags & SDL_SRCCOLORKEY);
  const std::vector<Uint32> copied = drawnOverFill(picture);
  SDL_SetColorKey(picture, SDL_SRCCOLORKEY, GameState.colorKey);
  EXPECT_EQ(copied, drawnOverFill(picture));
  SDL_FreeSurface(picture);
}

TEST(Pictures, OneKeyPixelAnywhereKeepsTheKey) {
  ScopedTempDir dir;
  for (int at : {0, W - 1, W * H / 2, W * H - 1}) {
    writePicture("keyed", at);
    SDL_Surface* picture = nullptr;
    captureStdout([&] { picture = loadImage("keyed"); });
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->flags & SDL_SRCCOLORKEY) << "key pixel at " << at;
    EXPECT_EQ(picture->format->colorkey, GameState.colorKey);
    // The key pixel shows the screen underneath.
    const std::vector<Uint32> seen = drawnOverFill(picture);
    EXPECT_EQ(seen[(7 + at / W) * (W + 10) + 5 + at % W], 0x010203u) << "key pixel at " << at;
    SDL_FreeSurface(picture);
  }
}

}  // namespace

namespace {

struct tBackgroundCase {
  int w;
  int h;
  bool keyed;  // one pixel of the transparent colour
  bool covers;
};

class BackgroundCover : public LevelTest, public ::testing::WithParamInterface<tBackgroundCase> {};

// The frame skips its fill under a background said to cover the screen: at any camera position
// the background must then leave no pixel of the fill showing.
TEST_P(BackgroundCover, SaidToCoverOnlyWhenNoPixelOfTheFillShows) {
  const tBackgroundCase& c = GetParam();
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, c.w, c.h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 10, 200, 30));
  if (c.keyed) {
    SDL_Rect one = {5, 5, 1, 1};
    SDL_FillRect(s, &one, SDL_MapRGB(s->format, 255, 0, 255));
  }
  SDL_SaveBMP(s, "bg.bmp");
  SDL_FreeSurface(s);
  load("BACKGROUND bg.bmp\n");
  ASSERT_EQ(level.backgroundCoversScreen(), c.covers);
  if (!c.covers) return;
  for (int scrollX : {CAMERA_MIN, CAMERA_MIN + 1, 1279, 1281, 1919, 15359}) {
    GameState.scrollX = scrollX;
    SDL_FillRect(GameState.screen, nullptr, SDL_MapRGB(GameState.screen->format, 1, 2, 3));
    level.drawBackground();
    for (int y = 0; y < SCREEN_H; ++y)
      for (int x = 0; x < SCREEN_W; ++x)
        ASSERT_NE(screenRgb(x, y), 0x010203u) << x << ", " << y << " at scroll " << scrollX;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BackgroundCover,
                         ::testing::Values(tBackgroundCase{640, 480, false, true},
                                           tBackgroundCase{1000, 600, false, true},
                                           tBackgroundCase{639, 480, false, false},
                                           tBackgroundCase{640, 479, false, false},
                                           tBackgroundCase{640, 480, true, false}));

}  // namespace

// The game's own copy of keyed pictures must leave the screen and the written-back rectangle
// exactly as SDL's blit does, wherever the picture lands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "harness.h"
#include "shell/assets.h"
#include "shell/blit.h"
#include "shell/gamestate.h"

namespace {

// Odd sizes, so rows end in the pixels that are not copied in blocks of eight.
constexpr int W = 37;
constexpr int H = 23;

struct tDrawn {
  std::vector<Uint32> pixels;
  SDL_Rect at;
  int result;
};

// Random colours, a third of them the key, and some keys and colours with the unused byte set
// (the key is compared on all 32 bits and the unused byte is cleared on the screen); a band of
// rows all key, as in a sprite's transparent border, which the copy skips whole.
SDL_Surface* makeSprite() {
  const SDL_PixelFormat* f = GameState.screen->format;
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, 32, f->Rmask, f->Gmask, f->Bmask, 0);
  auto* pixels = static_cast<Uint32*>(s->pixels);
  std::srand(7);
  for (int i = 0; i < W * H; ++i) {
    const Uint32 colour = static_cast<Uint32>(std::rand()) & 0xFFFFFF;
    pixels[i] = std::rand() % 3 == 0 ? GameState.colorKey : colour;
    if (std::rand() % 7 == 0) pixels[i] |= 0xFF000000;
    if (i / W >= 2 && i / W < 5) pixels[i] = GameState.colorKey;
  }
  SDL_SetColorKey(s, SDL_SRCCOLORKEY, GameState.colorKey);
  return s;
}

template <class Draw>
tDrawn drawOverPattern(SDL_Rect at, Draw draw) {
  SDL_Surface* screen = GameState.screen;
  auto* pixels = static_cast<Uint32*>(screen->pixels);
  const int count = screen->pitch / 4 * screen->h;
  for (int i = 0; i < count; ++i) pixels[i] = static_cast<Uint32>(i) * 2654435761u;
  tDrawn drawn;
  drawn.result = draw(&at);
  drawn.pixels.assign(pixels, pixels + count);
  drawn.at = at;
  return drawn;
}

void expectSameAsSdl(SDL_Surface* sprite, SDL_Rect at, tPixelCopy way) {
  const tDrawn bySdl =
      drawOverPattern(at, [&](SDL_Rect* r) { return SDL_BlitSurface(sprite, nullptr, GameState.screen, r); });
  const tDrawn byGame = drawOverPattern(at, [&](SDL_Rect* r) { return drawPicture(sprite, r, way); });
  const auto where = testing::Message() << "at " << at.x << ", " << at.y
                                        << ", copy way " << static_cast<int>(way);
  EXPECT_EQ(byGame.result, bySdl.result) << where;
  EXPECT_EQ(byGame.at.x, bySdl.at.x) << where;
  EXPECT_EQ(byGame.at.y, bySdl.at.y) << where;
  EXPECT_EQ(byGame.at.w, bySdl.at.w) << where;
  EXPECT_EQ(byGame.at.h, bySdl.at.h) << where;
  EXPECT_TRUE(byGame.pixels == bySdl.pixels) << where;
}

void expectSameAsSdl(SDL_Surface* sprite, SDL_Rect at) {
  for (tPixelCopy way : {tPixelCopy::widest, tPixelCopy::byEight, tPixelCopy::byFour})
    expectSameAsSdl(sprite, at, way);
}

class Blit : public ::testing::Test {
 protected:
  void SetUp() override { sprite = makeSprite(); }
  void TearDown() override {
    SDL_SetClipRect(GameState.screen, nullptr);
    SDL_FreeSurface(sprite);
  }
  SDL_Surface* sprite = nullptr;
};

// Inside, cut by each edge and corner, just off and far off each side; w and h on the way in
// are ignored.
const SDL_Rect PLACES[] = {
    {5, 7, 0, 0},       {300, 200, 999, 1},  {-10, 3, 0, 0},      {620, 3, 0, 0},     {3, -15, 0, 0},
    {3, 470, 0, 0},     {-5, -5, 0, 0},      {630, 470, 0, 0},    {-W, 9, 0, 0},      {640, 9, 0, 0},
    {9, -H, 0, 0},      {9, 480, 0, 0},      {-32768, 9, 0, 0},   {32767, 32767, 0, 0}, {-1, 479, 0, 0},
};

TEST_F(Blit, DrawsAndClipsExactlyAsSdl) {
  ASSERT_TRUE(drawnWithoutSdl(sprite));
  for (const SDL_Rect& at : PLACES) expectSameAsSdl(sprite, at);
}

TEST_F(Blit, KeepsToTheScreensClipRectangleAsSdl) {
  SDL_Rect clip = {50, 40, 100, 80};
  SDL_SetClipRect(GameState.screen, &clip);
  for (const SDL_Rect& at : PLACES) expectSameAsSdl(sprite, at);
  for (SDL_Rect at : {SDL_Rect{40, 30, 0, 0}, SDL_Rect{130, 110, 0, 0}, SDL_Rect{60, 50, 0, 0}})
    expectSameAsSdl(sprite, at);
}

// Opaque pictures (tiles, backgrounds) are copied byte for byte, the unused byte included.
TEST_F(Blit, CopiesOpaquePicturesExactlyAsSdl) {
  SDL_SetColorKey(sprite, 0, 0);
  ASSERT_TRUE(drawnWithoutSdl(sprite));
  for (const SDL_Rect& at : PLACES) expectSameAsSdl(sprite, at);
  SDL_Rect clip = {50, 40, 100, 80};
  SDL_SetClipRect(GameState.screen, &clip);
  for (SDL_Rect at : {SDL_Rect{40, 30, 0, 0}, SDL_Rect{130, 110, 0, 0}, SDL_Rect{60, 50, 0, 0}})
    expectSameAsSdl(sprite, at);
}

// Blended pictures still draw, through SDL.
TEST_F(Blit, LeavesBlendedPicturesToSdl) {
  SDL_SetAlpha(sprite, SDL_SRCALPHA, 128);
  EXPECT_FALSE(drawnWithoutSdl(sprite));
  expectSameAsSdl(sprite, {5, 7, 0, 0});
  SDL_SetColorKey(sprite, 0, 0);
  EXPECT_FALSE(drawnWithoutSdl(sprite));
  expectSameAsSdl(sprite, {5, 7, 0, 0});
}

// The game's sprites as loaded qualify, or they would silently lose the fast copy.
TEST_F(Blit, LoadedSpritesAreCopiedByTheGame) {
  ScopedGameDir inGame;
  for (const char* path : {"data/gfx/characters/mumpel1.png", "data/gfx/characters/cannon.png"}) {
    SDL_Surface* picture = nullptr;
    captureStdout([&] { picture = loadImage(path); });
    ASSERT_NE(picture, nullptr) << path;
    EXPECT_TRUE(drawnWithoutSdl(picture)) << path;
    expectSameAsSdl(picture, {-7, 460, 0, 0});
    SDL_FreeSurface(picture);
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "shell/assets.h"
#include "shell/gamestate.h"

namespace {

// A 4x3 picture with a magenta corner, written as a file SDL_image reads by content.
void writePicture(const char* path) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 3, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 10, 200, 30));
  SDL_Rect corner = {0, 0, 1, 1};
  SDL_FillRect(s, &corner, SDL_MapRGB(s->format, 255, 0, 255));
  SDL_SaveBMP(s, path);
  SDL_FreeSurface(s);
}

TEST(LoadImage, ConvertsToTheScreenFormatWithTheMagentaKey) {
  ScopedTempDir dir;
  dir.write("data/gfx/x", "");
  writePicture("data/gfx/pic");
  std::string log;
  SDL_Surface* picture = nullptr;
  log = captureStdout([&] { picture = loadImage("data/gfx/pic"); });
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(log, "  * load image = data/gfx/pic\n");
  EXPECT_EQ(picture->w, 4);
  EXPECT_EQ(picture->format->BitsPerPixel, GameState.screen->format->BitsPerPixel);
  EXPECT_TRUE(picture->flags & SDL_SRCCOLORKEY);
  EXPECT_EQ(picture->format->colorkey, GameState.colorKey);
  SDL_FreeSurface(picture);
}

TEST(LoadImage, LeavesTheScreenAsItWas) {
  ScopedTempDir dir;
  dir.write("data/gfx/x", "");
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 3, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 30, 10));
  SDL_SaveBMP(s, "data/gfx/red");
  SDL_FreeSurface(s);
  SDL_FillRect(GameState.screen, nullptr, SDL_MapRGB(GameState.screen->format, 0, 0, 90));
  SDL_Surface* picture = nullptr;
  captureStdout([&] { picture = loadImage("data/gfx/red"); });
  ASSERT_NE(picture, nullptr);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      Uint8 r, g, b;
      screenPixel(x, y, &r, &g, &b);
      EXPECT_EQ(r << 16 | g << 8 | b, 90) << "at " << x << "," << y;
    }
  SDL_FreeSurface(picture);
}

TEST(LoadImage, AMissingFileLogsAndGivesTheErrorPicture) {
  ScopedTempDir dir;
  dir.write("data/gfx/x", "");
  writePicture("data/gfx/error");
  SDL_Surface* picture = nullptr;
  std::string log = captureStdout([&] { picture = loadImage("data/gfx/none.png"); });
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, 4);
  // Load line, SDL's error text, the path with " , fehlt.", an empty line.
  EXPECT_EQ(log.rfind("  * load image = data/gfx/none.png\n", 0), 0u);
  EXPECT_NE(log.find("\ndata/gfx/none.png , fehlt.\n\n"), std::string::npos);
  EXPECT_EQ(log.find("load image = data/gfx/error"), std::string::npos);
  SDL_FreeSurface(picture);

  std::remove("data/gfx/error");
  captureStdout([&] { picture = loadImage("data/gfx/none.png"); });
  EXPECT_EQ(picture, nullptr);
}

TEST(Sound, NothingPlaysOrLoadsOutsideItsMode) {
  GameState.soundMode = 1;
  GameState.levelMusic = nullptr;
  playMusic("anything.mid");
  EXPECT_EQ(GameState.levelMusic, nullptr);
  GameState.soundMode = 0;
  playSound(SND_JUMP, 0);  // no sound loaded and silent: must simply return
  GameState.soundMode = 2;
  // A name too long for the 49-character path is not cut to a different file.
  playMusic("a-name-that-is-far-too-long-for-the-music-path.mid");
  EXPECT_EQ(GameState.levelMusic, nullptr);
}

}  // namespace

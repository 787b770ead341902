#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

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

// A picture wider or taller than the game can use is refused, whatever its format, with the error
// picture and the loader's lines; one at the limit loads.
TEST(LoadImage, RefusesPicturesLargerThanTheGameCanUse) {
  const struct {
    const char* name;
    int w;
    int h;
    char format;  // p PNG, j JPEG, b BMP
    bool loads;
  } cases[] = {
      {"png at the limit", MAX_PICTURE_SIDE, 2, 'p', true},
      {"png too wide", MAX_PICTURE_SIDE + 1, 2, 'p', false},
      {"png too tall", 2, 5000, 'p', false},
      {"jpeg too wide", 5000, 8, 'j', false},
      {"jpeg at the limit", 8, MAX_PICTURE_SIDE, 'j', true},
      {"bmp too wide", 5000, 1, 'b', false},
  };
  for (const auto& c : cases) {
    ScopedTempDir dir;
    dir.write("data/gfx/x", "");
    writePicture("data/gfx/error");
    const std::vector<unsigned char> pixels(static_cast<size_t>(c.w) * c.h * 3, 90);
    const std::string path = "data/gfx/big";
    if (c.format == 'p') stbi_write_png(path.c_str(), c.w, c.h, 3, pixels.data(), c.w * 3);
    if (c.format == 'j') stbi_write_jpg(path.c_str(), c.w, c.h, 3, pixels.data(), 90);
    if (c.format == 'b') stbi_write_bmp(path.c_str(), c.w, c.h, 3, pixels.data());
    SDL_Surface* picture = nullptr;
    const std::string log = captureStdout([&] { picture = loadImage(path.c_str()); });
    ASSERT_NE(picture, nullptr) << c.name;
    EXPECT_EQ(picture->w, c.loads ? c.w : 4) << c.name;
    EXPECT_EQ(log.find(path + " , fehlt.") != std::string::npos, !c.loads) << c.name << ":\n" << log;
    SDL_FreeSurface(picture);
  }
}

// A PNG whose header claims 16000 x 16000 pixels is refused from its header, before any decoding.
TEST(LoadImage, RefusesAHugePictureFromItsHeader) {
  ScopedTempDir dir;
  dir.write("data/gfx/x", "");
  writePicture("data/gfx/error");
  const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  0, 0, 0x3e, 0x80, 0, 0, 0x3e, 0x80, 8, 6, 0, 0, 0};
  std::ofstream("data/gfx/huge.png", std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
  SDL_Surface* picture = nullptr;
  const std::string log = captureStdout([&] { picture = loadImage("data/gfx/huge.png"); });
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, 4);
  EXPECT_NE(log.find("16000 x 16000"), std::string::npos) << log;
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

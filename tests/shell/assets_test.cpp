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

std::string littleEndian16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string littleEndian32(long v) { return littleEndian16(static_cast<int>(v & 0xFFFF)) + littleEndian16(static_cast<int>(v >> 16 & 0xFFFF)); }
std::string bigEndian16(int v) { return {static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)}; }
std::string bigEndian32(long v) { return bigEndian16(static_cast<int>(v >> 16 & 0xFFFF)) + bigEndian16(static_cast<int>(v & 0xFFFF)); }

// A PCX header of the given size and its run-length rows of one red plane byte each.
std::string pcx(int w, int h, bool withPixels) {
  std::string header(128, '\0');
  header[0] = 10;  // maker
  header[1] = 5;   // version
  header[2] = 1;   // run-length
  header[3] = 8;   // bits per plane
  header.replace(8, 2, littleEndian16(w - 1));
  header.replace(10, 2, littleEndian16(h - 1));
  header[65] = 3;  // planes
  header.replace(66, 2, littleEndian16(w));
  if (!withPixels) return header;
  std::string rows;
  for (int row = 0; row < h; ++row)
    for (int plane = 0; plane < 3; ++plane) rows += std::string{static_cast<char>(0xC0 | w), static_cast<char>(plane == 0 ? 200 : 10)};
  return header + rows;
}

std::string tiff(long w, long h, bool bigEndian) {
  auto u16 = bigEndian ? bigEndian16 : littleEndian16;
  auto u32 = bigEndian ? bigEndian32 : littleEndian32;
  std::string entryW = u16(256) + u16(4) + u32(1) + u32(w);                       // a LONG
  std::string entryH = u16(257) + u16(3) + u32(1) + u16(static_cast<int>(h)) + u16(0);  // a SHORT
  return std::string(bigEndian ? "MM\x00\x2A" : "II\x2A\x00", 4) + u32(8) + u16(2) + entryW + entryH + u32(0);
}

// Every picture format the loader reads is refused from its header when it declares a side above
// the limit, before anything is decoded (an 8 KB file could otherwise ask for gigabytes); a file
// whose format has no size the loader can check is not decoded at all. Small real pictures load.
TEST(LoadImage, ChecksTheDeclaredSizeOfEveryFormatBeforeDecoding) {
  const std::string big = std::to_string(MAX_PICTURE_SIDE + 904);  // 5000
  const struct {
    const char* name;
    std::string bytes;
    int loadsWithWidth;  // 0: refused
    const char* said;    // in the log when refused
  } cases[] = {
      {"PNM text, at the limit", "P3\n# made here\n4 2\n255\n" + std::string(24, ' ') + "1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3\n", 4, ""},
      {"PNM binary, too big", "P6\n" + big + " # wide\n" + big + "\n255\n" + std::string(8192, 'x'), 0, "5000 x 5000"},
      {"PNM bitmap, too tall", "P4 8 " + big + "\n" + std::string(64, 'x'), 0, "8 x 5000"},
      {"PNM without numbers", "P5\n#\n", 0, "cannot be read"},
      // The library's XPM decoder crashes on a file cut short: that format is not read at all.
      {"XPM", "/* XPM */\nstatic char *p[] = {\n\"3 2 1 1\",\n\"a c #FF0000\",\n\"aaa\",\n\"aaa\"};\n", 0, "not a picture format"},
      {"PCX", pcx(3, 2, true), 3, ""},
      {"PCX too big", pcx(5000, 5000, false), 0, "5000 x 5000"},
      // The library's GIF decoder hangs on some files cut short: not read either.
      {"GIF", "GIF89a" + littleEndian16(3) + littleEndian16(2) + std::string(3, '\0') + ",", 0, "not a picture format"},
      {"BMP of the old header too big", "BM" + littleEndian32(26) + littleEndian32(0) + littleEndian32(26) + littleEndian32(12) +
                                            littleEndian16(5000) + littleEndian16(5000) + littleEndian16(1) + littleEndian16(24), 0, "5000 x 5000"},
      {"TIFF too big, little-endian", tiff(5000, 5000, false), 0, "5000 x 5000"},
      {"TIFF too big, big-endian", tiff(10, 5000, true), 0, "10 x 5000"},
      {"WEBP lossless too big", "RIFF" + littleEndian32(20) + "WEBPVP8L" + littleEndian32(5) + "\x2F" + littleEndian32((4999L) | (4999L << 14)), 0, "5000 x 5000"},
      {"WEBP extended too big", "RIFF" + littleEndian32(22) + "WEBPVP8X" + littleEndian32(10) + std::string(4, '\0') +
                                    littleEndian16(4999) + std::string(1, '\0') + littleEndian16(4999) + std::string(1, '\0'), 0, "5000 x 5000"},
      {"icon", std::string("\x00\x00\x01\x00\x01\x00", 6) + std::string(16, '\x01'), 0, "not a picture format"},
      {"unknown", "just some text", 0, "not a picture format"},
  };
  for (const auto& c : cases) {
    ScopedTempDir dir;
    dir.write("data/gfx/x", "");
    writePicture("data/gfx/error");
    dir.write("data/gfx/day.png", c.bytes);
    SDL_Surface* picture = nullptr;
    const std::string log = captureStdout([&] { picture = loadImage("data/gfx/day.png"); });
    ASSERT_NE(picture, nullptr) << c.name;
    if (c.loadsWithWidth) {
      EXPECT_EQ(picture->w, c.loadsWithWidth) << c.name << ":\n" << log;
    } else {
      EXPECT_EQ(picture->w, 4) << c.name;
      EXPECT_NE(log.find(c.said), std::string::npos) << c.name << ":\n" << log;
      EXPECT_NE(log.find("data/gfx/day.png , fehlt."), std::string::npos) << c.name;
    }
    SDL_FreeSurface(picture);
  }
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

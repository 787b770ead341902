#include "shell/assets.h"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "enemies/brett.h"
#include "enemies/cannon.h"
#include "enemies/killerblume.h"
#include "enemies/mumpel.h"
#include "enemies/mumpelbig.h"
#include "enemies/spiny.h"
#include "enemies/turtle.h"
#include "frontend/menu.h"
#include "items/debris.h"
#include "items/item.h"
#include "items/particles.h"
#include "items/scorepopups.h"
#include "level/level.h"
#include "player/blood.h"
#include "player/fireball.h"
#include "player/fires.h"
#include "shell/gamestate.h"
#include "shell/platform.h"
#include "shell/text.h"

const char* const SOUND_FILES[SOUND_COUNT] = {
    "data/sfx/grow.wav",        "data/sfx/jump.wav",    "data/sfx/crack.wav",     "data/sfx/coin.wav",
    "data/sfx/kick.wav",        "data/sfx/stomp.wav",   "data/sfx/fireball.wav",  "data/sfx/stage_clear.wav",
    "data/sfx/1-up.wav",        "data/sfx/die.wav",     "data/sfx/gameover.wav",  "data/sfx/pause.wav",
    "data/sfx/pipe.wav",        "data/sfx/flag.wav",    "data/sfx/graxorfall.wav", "data/sfx/shrink.wav",
    "data/sfx/output.wav",      "data/sfx/tock.wav",    "data/sfx/stomp_1.wav",   "data/sfx/cannon.wav",
};

namespace {

// Sets up SDL's blit of the picture to the screen now, which allocates and which the first blit
// in a frame would otherwise do. The set-up belongs to the destination, so it must be the screen;
// an empty area sets it up without copying a pixel.
void prepareScreenBlit(SDL_Surface* picture) {
  SDL_Rect none = {0, 0, 0, 0};
  SDL_Rect at = {0, 0, 0, 0};
  SDL_LowerBlit(picture, &none, GameState.screen, &at);
}

// True unless the picture is 32 bits deep and has no pixel of the colour (compared as a colour
// key blit compares, without the alpha bits).
bool mayShowColor(SDL_Surface* picture, Uint32 color) {
  if (picture->format->BytesPerPixel != 4) return true;
  const Uint32 rgb = ~picture->format->Amask;
  bool found = false;
  SDL_LockSurface(picture);
  for (int y = 0; y < picture->h && !found; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < picture->w && !found; ++x) found = (row[x] & rgb) == (color & rgb);
  }
  SDL_UnlockSurface(picture);
  return found;
}

uint32_t bigEndian(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

uint32_t littleEndian(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

// A JPEG's size from its first frame header; false when none is found in the first 64 KB.
bool jpegSize(std::FILE* file, uint32_t* w, uint32_t* h) {
  uint8_t head[2];
  for (long scanned = 0; scanned < 65536; ) {
    int c = std::fgetc(file);
    if (c == EOF) return false;
    ++scanned;
    if (c != 0xFF) continue;
    do c = std::fgetc(file); while (c == 0xFF);
    if (c == EOF) return false;
    // Markers without a segment: start of image, restarts, padding.
    if (c == 0xD8 || (c >= 0xD0 && c <= 0xD7) || c == 0x01 || c == 0x00) continue;
    if (std::fread(head, 1, 2, file) != 2) return false;
    const long length = static_cast<long>(bigEndian(head, 2));
    const bool frame = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
    if (frame) {
      uint8_t sof[5];
      if (std::fread(sof, 1, 5, file) != 5) return false;
      *h = bigEndian(sof + 1, 2);
      *w = bigEndian(sof + 3, 2);
      return true;
    }
    if (length < 2 || std::fseek(file, length - 2, SEEK_CUR) != 0) return false;
    scanned += length;
  }
  return false;
}

// The size a PNG, JPEG, BMP or GIF file declares in its header, before anything is decoded.
bool declaredSize(std::FILE* file, uint32_t* w, uint32_t* h) {
  uint8_t head[26] = {};
  const size_t got = std::fread(head, 1, sizeof head, file);
  bool known = false;
  if (got >= 24 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0) {
    *w = bigEndian(head + 16, 4);
    *h = bigEndian(head + 20, 4);
    known = true;
  } else if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
    *w = littleEndian(head + 18, 4);
    const int32_t height = static_cast<int32_t>(littleEndian(head + 22, 4));
    *h = height < 0 ? 0u - static_cast<uint32_t>(height) : static_cast<uint32_t>(height);
    known = true;
  } else if (got >= 10 && std::memcmp(head, "GIF8", 4) == 0) {
    *w = littleEndian(head + 6, 2);
    *h = littleEndian(head + 8, 2);
    known = true;
  } else if (got >= 2 && head[0] == 0xFF && head[1] == 0xD8) {
    std::fseek(file, 2, SEEK_SET);
    known = jpegSize(file, w, h);
  }
  std::rewind(file);
  return known;
}

bool tooLarge(uint32_t w, uint32_t h) { return w > MAX_PICTURE_SIDE || h > MAX_PICTURE_SIDE; }

// Only a regular file, and only a picture the game can use: a huge one would take seconds and
// gigabytes to decode before it could be refused.
SDL_Surface* decodePicture(const char* path) {
  std::FILE* file = openRegularFile(path);
  if (!file) {
    SDL_SetError("Couldn't open %s", path);
    return nullptr;
  }
  uint32_t w = 0;
  uint32_t h = 0;
  if (declaredSize(file, &w, &h) && tooLarge(w, h)) {
    std::fclose(file);
    SDL_SetError("picture of %u x %u pixels, more than %d on a side", w, h, MAX_PICTURE_SIDE);
    return nullptr;
  }
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromFP(file, 1), 1);
  if (loaded && tooLarge(static_cast<uint32_t>(loaded->w), static_cast<uint32_t>(loaded->h))) {
    SDL_SetError("picture of %d x %d pixels, more than %d on a side", loaded->w, loaded->h, MAX_PICTURE_SIDE);
    SDL_FreeSurface(loaded);
    return nullptr;
  }
  return loaded;
}

SDL_Surface* loadConverted(const char* path) {
  SDL_Surface* loaded = decodePicture(path);
  if (!loaded) return nullptr;
  SDL_Surface* converted = GameState.screen ? SDL_DisplayFormat(loaded) : nullptr;
  SDL_FreeSurface(loaded);
  if (!converted) return nullptr;
  // A picture without the transparent colour looks the same without the key, and is then drawn
  // by copying whole rows instead of testing every pixel (backgrounds and tiles mostly).
  if (mayShowColor(converted, GameState.colorKey))
    SDL_SetColorKey(converted, SDL_SRCCOLORKEY | SDL_RLEACCEL, GameState.colorKey);
  prepareScreenBlit(converted);
  return converted;
}

}  // namespace

SDL_Surface* loadImage(const char* path) {
  std::printf("  * load image = %s\n", path);
  SDL_Surface* picture = loadConverted(path);
  if (picture) return picture;
  std::printf("%s\n%s , fehlt.\n\n", SDL_GetError(), path);
  return loadConverted(ERROR_PICTURE);
}

void playSound(SoundId id, int channel) {
  if (GameState.soundMode == 0) return;
  Mix_Chunk* sound = GameState.sounds[id];
  if (!sound) return;
  Mix_PlayChannel(channel, sound, 0);
}

void playMusic(const char* name) {
  if (GameState.soundMode != 2) return;
  if (GameState.levelMusic) {
    Mix_FreeMusic(GameState.levelMusic);
    GameState.levelMusic = nullptr;
  }
  char path[MUSIC_PATH_LIMIT + 1];
  int length = std::snprintf(path, sizeof path, "data/sfx/music/%s", name);
  // A name too long for the path plays nothing rather than a cut-off, wrong file.
  if (length < 0 || length > MUSIC_PATH_LIMIT) return;
  GameState.levelMusic = regularFileOrReport(path) ? Mix_LoadMUS(path) : nullptr;
  if (GameState.levelMusic) Mix_PlayMusic(GameState.levelMusic, -1);
}

void loadSounds() {
  for (int id = 0; id < SOUND_COUNT; ++id)
    GameState.sounds[id] = regularFileOrReport(SOUND_FILES[id]) ? Mix_LoadWAV(SOUND_FILES[id]) : nullptr;
  GameState.level->loadBlockPictures();
  GameState.helpPicture = loadImage("data/gfx/story/help.png");
  cMumpel::loadPictures();
  cSpiny::loadPictures();
  cTurtle::loadPictures();
  cCannon::loadPictures();
  cKillerBlume::loadPictures();
  cBrett::loadPictures();
  cMumpelBig::loadPictures();
  GameState.starMusic = regularFileOrReport(STAR_MUSIC) ? Mix_LoadMUS(STAR_MUSIC) : nullptr;
}

void loadAssets() {
  GameState.level = new cLevel();
  for (cItem*& item : GameState.items) item = new cItem();
  GameState.debris = new cDebris();
  for (cFireball*& fireball : GameState.fireballs) fireball = new cFireball();
  GameState.particles = new cParticles();
  GameState.popups = new cScorePopups();
  GameState.fires = new cFires();
  GameState.bloodDrops = new cBlood();
  GameState.font = TTF_WasInit() && regularFileOrReport(FONT_FILE) ? TTF_OpenFont(FONT_FILE, 20) : nullptr;
  if (GameState.font) TTF_SetFontStyle(GameState.font, TTF_STYLE_NORMAL);
  loadSounds();
  prepareText();
}

void loadAll() {
  loadAssets();
  runMenu();
}

void freePictures() {
  if (GameState.level) GameState.level->freeBlockPictures();
  if (GameState.screen) {
    SDL_FreeSurface(GameState.screen);
    GameState.screen = nullptr;
  }
}

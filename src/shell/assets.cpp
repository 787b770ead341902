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
#include "shell/picturesize.h"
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

bool tooLarge(uint32_t w, uint32_t h) { return w > MAX_PICTURE_SIDE || h > MAX_PICTURE_SIDE; }

// Only a regular file, and only a picture the game can use: a huge one would take seconds and
// gigabytes to decode before it could be refused, so a format whose size is not known beforehand
// is not decoded at all.
SDL_Surface* decodePicture(const char* path) {
  std::FILE* file = openRegularFile(path);
  if (!file) {
    SDL_SetError("Couldn't open %s", path);
    return nullptr;
  }
  uint32_t w = 0;
  uint32_t h = 0;
  const tPictureSize size = declaredPictureSize(file, &w, &h);
  if (size != tPictureSize::Read || tooLarge(w, h)) {
    std::fclose(file);
    if (size == tPictureSize::UnknownFormat)
      SDL_SetError("not a picture format the game reads (PNG, JPEG, BMP, PNM, PCX, TIFF, WEBP)");
    else if (size == tPictureSize::Unreadable)
      SDL_SetError("the picture's size cannot be read from its header");
    else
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

TTF_Font* openFont() {
  TTF_Font* font = TTF_WasInit() && regularFileOrReport(FONT_FILE) ? TTF_OpenFont(FONT_FILE, 20) : nullptr;
  if (font)
    TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
  else
    std::printf("%s cannot be opened: the message boxes write in the small letters\n", FONT_FILE);
  return font;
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
  GameState.font = openFont();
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

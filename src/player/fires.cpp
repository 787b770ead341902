#include "player/fires.h"

#include <cstdlib>

#include "level/collision.h"
#include "level/level.h"
#include "player/pixels.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/blit.h"
#include "shell/gamestate.h"

cFires::cFires() {
  for (int k = 0; k < FLAME_PIXELS; ++k) {
    const int n = k + 1;
    flamePixels[k].x = n % FLAME_W;
    flamePixels[k].y = 2 * (n / FLAME_W);
    flamePixels[k].colour = SDL_MapRGB(GameState.screen->format, 255, static_cast<Uint8>(std::rand() % 255), 0);
  }
  // The flame surface takes the screen's layout, so the colours mapped above show as red to yellow.
  // No RLE: the flame is rewritten every frame, and an RLE surface would be decoded and encoded
  // again (allocating) at every lock and blit.
  const SDL_PixelFormat* format = GameState.screen->format;
  flameSurface = SDL_CreateRGBSurface(SDL_SWSURFACE, FLAME_W, FLAME_H, 32, format->Rmask, format->Gmask,
                                      format->Bmask, format->Amask);
  if (flameSurface) SDL_SetColorKey(flameSurface, SDL_SRCCOLORKEY, 0);
  if (!GameState.fullscreen) picture = loadImage("data/gfx/effects/fire.png");
  for (int i = 0; i < FLAME_WARMUP_FRAMES; ++i) update();
}

cFires::~cFires() {
  if (flameSurface) SDL_FreeSurface(flameSurface);
  if (picture) SDL_FreeSurface(picture);
}

void cFires::add(int x, int y) {
  if (count >= FIRE_CAPACITY) return;
  fireX[count] = x;
  fireY[count] = y + FIRE_Y_OFFSET;
  count += 1;
}

void cFires::clear() { count = 0; }

void cFires::animateFlame() {
  if (!flameSurface) return;
  SDL_LockSurface(flameSurface);
  for (tFlamePixel& pixel : flamePixels) {
    if (std::rand() % 3 != 0) {
      pixel.y -= 1;
      if (pixel.y < 50 - std::rand() % 100) pixel.y = 60 + std::rand() % 5;
      if (std::rand() % 50 == 1) {
        // A transparent hole; y is drawn before x.
        const int holeY = std::rand() % 35;
        const int holeX = std::rand() % FLAME_W;
        putPixel(flameSurface, holeX, holeY, 0);
      }
    }
    putPixel(flameSurface, pixel.x, pixel.y, pixel.colour);
  }
  SDL_UnlockSurface(flameSurface);
}

void cFires::drawFires(SDL_Surface* flame) {
  const unsigned loads = GameState.levelLoads;
  for (int i = 0; i < count && !levelReplacedSince(loads); ++i) {
    drawRect.x = screenCoord(fireX[i] - GameState.scrollX);
    drawRect.y = screenCoord(fireY[i] - GameState.scrollY);
    drawRect.w = FIRE_BOX;
    drawRect.h = FIRE_BOX;
    if (!rectsOverlap(drawRect, GameState.level->viewRect)) continue;
    if (flame) drawPicture(flame, &drawRect);
    if (rectsOverlap(drawRect, GameState.hero->rect)) hitHero();
  }
}

void cFires::update() {
  SDL_Surface* flame = picture;
  if (GameState.fullscreen) {
    animateFlame();
    flame = flameSurface;
  }
  drawFires(flame);
}

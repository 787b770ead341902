#include "enemies/killerblume.h"

#include "items/scorepopups.h"
#include "level/collision.h"
#include "level/level.h"
#include "player/blood.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/blit.h"
#include "shell/gamestate.h"

cKillerBlume::cKillerBlume(int startX, int startY) : x(startX), y(startY) {}

void cKillerBlume::loadPictures() {
  GameState.killerBlumePictures[0] = loadImage("data/gfx/characters/pirnaha1.PNG");
  GameState.killerBlumePictures[1] = loadImage("data/gfx/characters/pirnaha2.PNG");
}

void cKillerBlume::moveOut() {
  animPhase += KILLER_BLUME_ANIM_STEP;
  cycle += 1;
  if (cycle < KILLER_BLUME_STAND)
    y -= 1;
  else if (cycle >= KILLER_BLUME_SINK)
    y += 1;
  if (cycle >= KILLER_BLUME_DOWN) cycle = -KILLER_BLUME_HIDE;
  // Drawn where the frame began, before this frame's move.
  drawPicture(GameState.killerBlumePictures[static_cast<int>(animPhase) % KILLER_BLUME_PICTURES], &rect);
  const unsigned loads = GameState.levelLoads;
  if (rectsOverlap(GameState.hero->rect, rect)) hitHero();
  // Back in the pipe: parked out of the fireballs' and the star's reach for the rest of the frame
  // (unless the hit ended in another level, which deleted this plant: not even its cycle may be read).
  if (!levelReplacedSince(loads) && cycle < 0) rect.x = KILLER_BLUME_PARKED_X;
}

// The watch zone reaches from 40 pixels left of the plant to 80 right of its left edge,
// and from 80 pixels above its top to 160 below it.
void cKillerBlume::lookOut() {
  rect.x = static_cast<Sint16>(rect.x - 40);
  rect.y = static_cast<Sint16>(rect.y - 80);
  rect.w = 120;
  rect.h = 240;
  if (!rectsOverlap(GameState.hero->rect, rect)) {
    cycle = 1;
    animPhase = 0.0f;
  }
  rect.x = KILLER_BLUME_PARKED_X;
}

void cKillerBlume::update() {
  if (killed) return;
  rect.x = static_cast<Sint16>(x - GameState.scrollX);
  rect.y = static_cast<Sint16>(y - GameState.scrollY);
  rect.w = KILLER_BLUME_SIZE;
  rect.h = KILLER_BLUME_SIZE;
  if (!rectsOverlap(rect, GameState.level->viewRect)) return;
  // One phase per frame: the watch zone is measured from the plant's own box, never from a parked one.
  if (cycle > 0) {
    moveOut();
  } else if (cycle < 0) {
    cycle += 1;
    rect.x = KILLER_BLUME_PARKED_X;
  } else {
    lookOut();
  }
}

bool killPlantsTouching(const SDL_Rect& area) {
  bool hit = false;
  for (cKillerBlume* plant : GameState.killerBlumes) {
    if (plant->killed || !rectsOverlap(plant->rect, area)) continue;
    plant->killed = true;
    GameState.popups->add(plant->x, plant->y, KILLER_BLUME_POINTS);
    GameState.bloodDrops->spray(plant->x, plant->y);
    playSound(SND_KICK, 2);
    hit = true;
  }
  return hit;
}

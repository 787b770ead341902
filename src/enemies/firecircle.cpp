/*
 * Places a line of balls around a centre, drawing and testing each in turn. update converts the
 * angle into one offset per ball, multiplies it by the ball's index, and advances angle and
 * animation only after the whole chain is done. Outside the enlarged view it returns first, so the
 * chain stands still.
 */
#include "enemies/firecircle.h"

#include <cmath>
#include <cstdlib>

#include "level/collision.h"
#include "player/fireball.h"
#include "player/player.h"
#include "shell/blit.h"
#include "shell/gamestate.h"

cFireCircle::cFireCircle(int x, int y, int count)
    : centerX(x + FIRE_CIRCLE_CENTER_OFFSET),
      centerY(y + FIRE_CIRCLE_CENTER_OFFSET),
      ballCount(count),
      angle(static_cast<float>(std::rand() % 360)) {}

bool cFireCircle::nearView() const {
  // The last ball lies 20 * (ballCount - 1) pixels out, so this margin covers the full chain in
  // any direction.
  const int margin = FIRE_CIRCLE_SPACING * ballCount;
  SDL_Rect region;
  region.x = static_cast<Sint16>(GameState.scrollX - margin);
  region.y = static_cast<Sint16>(GameState.scrollY - margin);
  region.w = static_cast<Uint16>(GameState.screenW + 2 * margin);
  region.h = static_cast<Uint16>(GameState.screenH + 2 * margin);
  return pointInRect(region, centerX, centerY);
}

void cFireCircle::update() {
  if (!nearView()) return;
  const double radians = angle * 0.017453292519943295;
  stepX = static_cast<float>(std::sin(radians) * FIRE_CIRCLE_SPACING);
  stepY = static_cast<float>(std::cos(radians) * FIRE_CIRCLE_SPACING);
  SDL_Surface* picture = GameState.fireballs[0]->pictures[static_cast<int>(animPhase)];
  const unsigned loads = GameState.levelLoads;
  for (int i = 0; i < ballCount; ++i) {
    // Ball 0 sits on the centre; at 90 degrees stepX is 20, putting ball 3 about 60 pixels to the
    // right.
    rect.x = static_cast<Sint16>(static_cast<int>(i * stepX + (centerX - GameState.scrollX)));
    rect.y = static_cast<Sint16>(static_cast<int>(i * stepY + (centerY - GameState.scrollY)));
    drawPicture(picture, &rect);
    if (!rectsOverlap(GameState.hero->rect, rect)) continue;
    hitHero();
    // The hero's death drew the castle, which loaded the next level and deleted this circle.
    if (levelReplacedSince(loads)) return;
  }
  angle += FIRE_CIRCLE_TURN;
  if (angle >= 360.0f) angle = 0.0f;
  animPhase += FIRE_CIRCLE_ANIM_STEP;
  // Restarting at 3 keeps the truncated phase at 0 to 2, the picture indexes used above.
  if (animPhase >= static_cast<float>(FIRE_CIRCLE_FRAMES)) animPhase = 0.0f;
}

/*
 * Turns held controls and the tiles around the hero into one frame of movement, and handles his
 * changes of form, star time, pipes and death. update runs its steps in a fixed order: the tile
 * probes set flags that the later steps read, the steering changes the speed, and only then does
 * the sideways move use it. The camera moves before the hero does, so his screen position is
 * worked out against offsets taken from where he stood at the start of the frame. Pipe rides and
 * deaths run their own drawing loops inside a single call and return when the sequence is over.
 */
#include "player/player.h"

#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "enemies/killerblume.h"
#include "enemies/mumpel.h"
#include "enemies/spiny.h"
#include "enemies/turtle.h"
#include "enemies/turtlefly.h"
#include "items/particles.h"
#include "level/collision.h"
#include "level/level.h"
#include "player/blood.h"
#include "player/fireball.h"
#include "player/pixels.h"
#include "shell/assets.h"
#include "shell/blit.h"
#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

namespace {

const char* const FORM_FOLDERS[HERO_FORMS] = {"small", "big", "fire"};
const char* const RIGHT_PICTURES[4] = {"player1r.png", "player2r.png", "player3r.png", "downr.png"};
const char* const LEFT_PICTURES[4] = {"player1l.png", "player2l.png", "player3l.png", "downl.png"};

// The range check keeps the lookup inside the key table; a key code of 0 counts as not held.
bool keyHeld(int key) { return key > 0 && key < SDLK_LAST && GameState.keyState && GameState.keyState[key] != 0; }

const cJoystick* stick() { return GameState.joystick; }

void blitAt(SDL_Surface* picture, int x, int y) {
  GameState.drawRect.x = static_cast<Sint16>(x);
  GameState.drawRect.y = static_cast<Sint16>(y);
  if (picture) drawPicture(picture, &GameState.drawRect);
}

// Moves a position PIPE_STEP_PIXELS along a pipe direction (1 down, 2 right, 3 left, 4 up).
void stepAlongPipe(int direction, float* x, float* y) {
  switch (direction) {
    case 1: *y += PIPE_STEP_PIXELS; break;
    case 2: *x += PIPE_STEP_PIXELS; break;
    case 3: *x -= PIPE_STEP_PIXELS; break;
    case 4: *y -= PIPE_STEP_PIXELS; break;
    default: break;
  }
}

// Writes rows first, first + d1, first + d1 + d2, ... below end in one column; each d is 0 to 5.
void dotColumn(int col, int first, int end) {
  // A step of 0 only repaints the same row, so the loop still reaches end.
  for (int row = first; row < end; row += std::rand() % 6) putPixel(GameState.screen, col, row, DEATH_WIPE_COLOR);
}

// The star knocks out every enemy of the list that is still in play and touches the hero.
template <class List>
void knockOutTouching(List& list, const SDL_Rect& heroRect) {
  for (cEnemy* enemy : list)
    if (enemy->inPlay() && rectsOverlap(enemy->rect, heroRect)) enemy->knockOut();
}

}  // namespace

// Pictures are stored at form * 4 + frame, so the big hero's duck picture is at 1 * 4 + 3 = 7.
cPlayer::cPlayer(int left, int right, int up, int down, int fire, int jump, int fallLimit)
    : maxFallSpeed(fallLimit), keyLeft(left), keyRight(right), keyUp(up), keyDown(down), keyFire(fire), keyJump(jump) {
  char path[80];
  for (int form = 0; form < HERO_FORMS; ++form) {
    for (int frame = 0; frame < 4; ++frame) {
      std::snprintf(path, sizeof path, "data/gfx/characters/%s/%s", FORM_FOLDERS[form], RIGHT_PICTURES[frame]);
      picRight[form * 4 + frame] = loadImage(path);
    }
    for (int frame = 0; frame < 4; ++frame) {
      std::snprintf(path, sizeof path, "data/gfx/characters/%s/%s", FORM_FOLDERS[form], LEFT_PICTURES[frame]);
      picLeft[form * 4 + frame] = loadImage(path);
    }
  }
}

// Clearing the pointers makes a second call on the same hero harmless. Copies of the hero keep the
// old pointers and must not draw or free them afterwards.
void cPlayer::freePictures() {
  for (int i = 0; i < HERO_PICTURES; ++i) {
    SDL_FreeSurface(picRight[i]);
    SDL_FreeSurface(picLeft[i]);
    picRight[i] = nullptr;
    picLeft[i] = nullptr;
  }
}

bool cPlayer::leftDown() const { return keyHeld(keyLeft) || (stick() && stick()->left); }
bool cPlayer::rightDown() const { return keyHeld(keyRight) || (stick() && stick()->right); }
bool cPlayer::downDown() const { return keyHeld(keyDown) || (stick() && stick()->down); }
bool cPlayer::fireDown() const { return keyHeld(keyFire) || (stick() && stick()->button1); }
bool cPlayer::jumpDown() const { return keyHeld(keyJump) || (stick() && stick()->button0); }

void cPlayer::update() {
  if (blinkTimer != 0) --blinkTimer;
  keepInLevel();
  followCamera();
  probeTiles();
  rideMovingFloors();
  bumpHead();
  moveVertically();
  runAndFire();
  jump();
  duck();
  steer();
  limitSpeed();
  moveHorizontally();
  placeOnScreen();
  useStarPower();
  takeExitPipes();
}

void cPlayer::keepInLevel() {
  if (x < MIN_HERO_X) x = MIN_HERO_X;
  if (x > MAX_HERO_X) x = MAX_HERO_X;
  // Below this line die skips its blink and immortal checks, so a fall out of the level kills in
  // every case.
  if (y > FALL_OUT_Y) die();
}

// Scrolls only as far as needed to keep the hero 300 pixels from the sides and 200 from the top
// and bottom. On a screen 640 wide with sx = 1000 and x = 1400, the right limit is 1340, so sx
// becomes 1400 - 640 + 300 = 1060. The level limits are applied last and win over the margins, so
// near an edge the hero can leave the band.
void cPlayer::followCamera() {
  const int w = GameState.screenW;
  const int h = GameState.screenH;
  int& sx = GameState.scrollX;
  int& sy = GameState.scrollY;
  if (sx > 0 && sx + CAMERA_MARGIN_X > x)
    sx = static_cast<int>(x - CAMERA_MARGIN_X);
  else if (sx + w - CAMERA_MARGIN_X < x)
    sx = static_cast<int>(x - w + CAMERA_MARGIN_X);
  if (sy + CAMERA_MARGIN_Y > y)
    sy = static_cast<int>(y - CAMERA_MARGIN_Y);
  else if (sy + h - CAMERA_MARGIN_Y < y)
    sy = static_cast<int>(y - h + CAMERA_MARGIN_Y);
  if (sx < CAMERA_MIN) sx = CAMERA_MIN;
  if (sx > LEVEL_WIDTH - w) sx = LEVEL_WIDTH - w;
  if (sy < CAMERA_MIN) sy = CAMERA_MIN;
  if (sy > LEVEL_HEIGHT - h) sy = LEVEL_HEIGHT - h;
}

bool cPlayer::solid(double px, double py) const {
  return GameState.level->solidAt(static_cast<int>(px), static_cast<int>(py)) != 0;
}

// Each side is tested at two points, so a tile that meets only the upper or the lower body still
// counts. The foot and head points lie 3 pixels in from the sides, which keeps a wall he brushes
// from passing for a floor or ceiling. The side points look ahead by vx as it was before this
// frame's steering.
void cPlayer::probeTiles() {
  const int w = width;
  const int h = height;
  const double feet = y + h + 3;
  const double upper = y + h / 4;
  const double lower = y + h / 1.25;
  onGround = solid(x + w - 3, feet) || solid(x + 3, feet);
  headBlocked = solid(x + w - 3, y) || solid(x + 3, y);
  blockedLeft = solid(x + vx - 1, upper) || solid(x + vx - 1, lower);
  blockedRight = solid(x + w + vx + 1, upper) || solid(x + w + vx + 1, lower);
  if (onPlatform) onGround = true;
  // The flag lasts for one probe: whatever carries the hero has to set it again before the next
  // frame, or he starts to fall.
  onPlatform = false;
}

// Needs the blocked flags of this frame's probeTiles, so that a moving floor does not push him
// into a wall.
void cPlayer::rideMovingFloors() {
  const cLevel& level = *GameState.level;
  const int feet = static_cast<int>(y + height + 3);
  if ((level.solidAt(static_cast<int>(x), feet) == FLOOR_PUSH_RIGHT ||
       level.solidAt(static_cast<int>(x + width), feet) == FLOOR_PUSH_RIGHT) &&
      !blockedRight)
    x += FLOOR_PUSH;
  // The left push probes from x + 20, not x.
  if ((level.solidAt(static_cast<int>(x + 20), feet) == FLOOR_PUSH_LEFT ||
       level.solidAt(static_cast<int>(x + width), feet) == FLOOR_PUSH_LEFT) &&
      !blockedLeft)
    x -= FLOOR_PUSH;
}

void cPlayer::bumpHead() {
  // The counter has to drop below 0 first: a cooldown of 2 skips three frames (2, 1, 0) before
  // headHit is called again.
  if (GameState.bumpCooldown < 0)
    GameState.level->headHit(static_cast<int>(x + 5), static_cast<int>(y), static_cast<int>(x + width - 5),
                             static_cast<int>(y));
  else
    --GameState.bumpCooldown;
}

// The floor matters only while vy is 0 or more; a rising hero ignores it, which lets a jump leave
// the ground. Landing puts jumpCounter back to JUMP_READY, the value that jump demands for a new
// take-off. The speed set by jump comes later in the frame, so it moves him from the next frame
// on.
void cPlayer::moveVertically() {
  if (vy >= 0) {
    if (onGround) {
      vy = 0;
      jumpCounter = JUMP_READY;
      if (power == 0) snapFeetToTile();
    } else {
      y += vy;
      if (vy < maxFallSpeed) vy += GRAVITY;
    }
  } else if (headBlocked) {
    vy = 0;
  } else {
    y += vy;
    vy += GRAVITY;
  }
}

// Only the small form is snapped; a big hero may end a few pixels inside the floor.
void cPlayer::snapFeetToTile() {
  // The cast truncates toward zero: y = 3000 gives -74.5, so t = -74, and the small hero's y
  // becomes 76 * TILE_SIZE - 42, his feet on the top edge of row 76.
  const int t = static_cast<int>((y - 20) / -40);
  y = static_cast<float>((2 - t) * TILE_SIZE - height);
}

void cPlayer::runAndFire() {
  if (!fireDown()) {
    maxSpeed = WALK_SPEED;
    fireKeyHeld = false;
    return;
  }
  maxSpeed = RUN_SPEED;
  // fireKeyHeld allows one throw per press; holding the control goes on giving the run speed but
  // throws nothing more.
  if (!fireKeyHeld && power == 2) throwFireball();
  fireKeyHeld = true;
}

// The first slot that is free takes the throw; with both flying nothing is thrown.
void cPlayer::throwFireball() {
  const int direction = facingRight ? FIREBALL_SPEED_FACTOR : -FIREBALL_SPEED_FACTOR;
  const int fx = static_cast<int>(x);
  const int fy = static_cast<int>(y + 35);
  if (!GameState.fireballs[0]->launch(fx, fy, direction)) GameState.fireballs[1]->launch(fx, fy, direction);
}

// A press on the ground starts a boost that holds vy at -8 for up to jumpLength frames, so a
// longer hold jumps higher. Letting go sets the counter to 400, beyond any boost length, and
// gravity takes over. A press made in the air marks the key as held, so he must release it before
// he can jump after landing.
void cPlayer::jump() {
  if (!jumpDown()) {
    if (jumpKeyHeld) {
      jumpCounter = JUMP_READY;
      jumpKeyHeld = false;
    }
    return;
  }
  if (!jumpKeyHeld && jumpCounter == JUMP_READY && onGround) {
    // A run-up lengthens the boost: 12 frames from standing, and at speed 8 it is 11.2 + 12, cut
    // to 23.
    jumpLength = static_cast<int>(std::fabs(vx * 1.4) + 12);
    playSound(SND_JUMP, 0);
    jumpCounter = 0;
  }
  if (jumpCounter < jumpLength) {
    // The cut value differs from JUMP_READY and is past jumpLength, so this is the last boosted
    // frame. The upward speed set below is cancelled by moveVertically next frame if the head is
    // still blocked.
    if (headBlocked) jumpCounter = JUMP_CUT;
    vy = JUMP_SPEED;
    ++jumpCounter;
  }
  jumpKeyHeld = true;
}

// Moves y by the change in height so the feet stay where they are: a big hero goes down by 75 - 34
// = 41 pixels and comes back up by the same amount.
void cPlayer::duck() {
  const bool down = downDown();
  if (down && !ducking) {
    y += height - HERO_HEIGHT_DUCKING;
    height = HERO_HEIGHT_DUCKING;
    animFrame = 3;
    ducking = true;
  } else if (!down && ducking) {
    height = power != 0 ? HERO_HEIGHT_BIG : HERO_HEIGHT_SMALL;
    animFrame = 0;
    ducking = false;
    // Uses the standing height, so it must follow the assignment of height above.
    y -= height - HERO_HEIGHT_DUCKING;
  }
}

// Left wins when both directions are held. A ducking hero cannot steer and slides on under
// friction.
void cPlayer::steer() {
  if (leftDown() && !ducking) {
    facingRight = false;
    vx -= ACCELERATION;
    stepAnimation();
  } else if (rightDown() && !ducking) {
    facingRight = true;
    vx += ACCELERATION;
    stepAnimation();
  } else {
    applyFriction();
  }
}

// Letting go of the direction drops the limit to walking at once, whatever the run control says.
void cPlayer::applyFriction() {
  maxSpeed = WALK_SPEED;
  // The standing band is 0.08 wide and a friction step is 0.05, so a step cannot jump across it
  // and make vx swing from side to side.
  if (vx < -STANDING_SPEED) {
    vx += FRICTION;
  } else if (vx > STANDING_SPEED) {
    vx -= FRICTION;
  } else {
    if (animFrame != 3) animFrame = 0;
    return;
  }
  if (!downDown()) stepAnimation();
}

void cPlayer::limitSpeed() {
  if (vx >= maxSpeed)
    vx = maxSpeed;
  else if (vx <= -maxSpeed)
    vx = -maxSpeed;
}

void cPlayer::moveHorizontally() {
  const bool blocked = vx < 0 ? blockedLeft : blockedRight;
  if (blocked)
    vx = 0;
  else
    x += vx;
}

// Sets only the position; the width and height of rect are left over from the last blit in draw.
void cPlayer::placeOnScreen() {
  rect.x = static_cast<Sint16>(static_cast<int>(x) - GameState.scrollX);
  rect.y = static_cast<Sint16>(static_cast<int>(y) - GameState.scrollY);
}

// While the timer runs, musicRestored is held false, so the first frame with the timer at 0
// restarts the level tune exactly once. The enemy checks use rect, which is why this step follows
// placeOnScreen.
void cPlayer::useStarPower() {
  if (starTimer == 0) {
    if (!musicRestored) {
      if (GameState.soundMode == 2 && GameState.levelMusic) Mix_PlayMusic(GameState.levelMusic, -1);
      musicRestored = true;
    }
    return;
  }
  if (starTimer % STAR_SPARKLE_PERIOD == 0)
    GameState.particles->burst(static_cast<int>(x / TILE_SIZE), static_cast<int>(y / TILE_SIZE + 1), 0, -10);
  --starTimer;
  // Copying the timer makes the hero blink through the whole star and lets die ignore hits, with
  // both ending on the same frame.
  blinkTimer = starTimer;
  knockOutTouching(GameState.mumpels, rect);
  knockOutTouching(GameState.turtleFlies, rect);
  knockOutTouching(GameState.turtles, rect);
  knockOutTouching(GameState.spinies, rect);
  killPlantsTouching(rect);
  musicRestored = false;
}

// A pipe leading down needs the down control as well; the other directions take him on touch.
void cPlayer::takeExitPipes() {
  if (GameState.level->entering) return;
  for (int i = 0; i < START_ENTRIES; ++i) {
    const tExit& exit = GameState.level->exits[i];
    // This rectangle is shared scratch space that enterPipe's drawing overwrites, so all four
    // fields are set anew on each turn.
    SDL_Rect& trigger = GameState.drawRect;
    trigger.x = static_cast<Sint16>(exit.x - GameState.scrollX + 5);
    trigger.y = static_cast<Sint16>(exit.y - GameState.scrollY);
    trigger.w = 10;
    trigger.h = 20;
    if (exit.direction == 1 && !downDown()) continue;
    if (!rectsOverlap(trigger, rect)) continue;
    enterPipe(i);
    // The scan goes on with the next index over the table of the level now loaded. The menu of
    // an ending met on the way may have handed play to the keyboard hero: this one is done.
    if (GameState.hero != this) return;
  }
}

// Slides the hero 30 * 2 = 60 pixels with the camera standing still, then loads the target level.
// The tiles are painted after him, so he disappears behind the pipe.
void cPlayer::enterPipe(int exitIndex) {
  cLevel& level = *GameState.level;
  // A copy: the castle may load another level into the table while the pipe is drawn.
  const tExit exit = level.exits[exitIndex];
  playSound(SND_PIPE, 2);
  for (int step = 0; step < PIPE_STEPS; ++step) {
    stepAlongPipe(exit.direction, &x, &y);
    // Without flips left only the drawing and the delay are skipped; the position still covers the
    // full distance.
    if (flipBudgetSpent()) continue;
    SDL_FillRect(GameState.screen, nullptr, level.bgColor);
    level.drawBackground();
    blitAt(picRight[power * 4], static_cast<int>(x - GameState.scrollX), static_cast<int>(y - GameState.scrollY));
    level.drawTiles();
    flipScreen();
    clockDelay(PIPE_STEP_MS);
  }
  level.create(exit.path, exit.startIndex);
}

void cPlayer::stepAnimation() {
  ++animCounter;
  // The wait shrinks with speed: 10 calls per picture when nearly standing, 6 at speed 4 and 2 at
  // speed 8.
  if (animCounter < 10 - std::abs(static_cast<int>(vx))) return;
  if (animFrame == 2)
    animStep = -1;
  else if (animFrame == 0)
    animStep = 1;
  animFrame += animStep;
  animCounter = 0;
}

void cPlayer::draw() {
  if (starTimer != 0) drawStarBar();
  // A blinking hero is drawn one frame in three. On the skipped frames rect keeps the size of the
  // last drawn picture.
  if (blinkTimer % 3 != 0) return;
  SDL_Surface* const* pictures = facingRight ? picRight : picLeft;
  SDL_Surface* picture = pictures[power * 4 + (onGround ? animFrame : 2)];
  if (picture) drawPicture(picture, &rect);
}

// One pixel per two star frames left: 250 pixels at the start of a star.
void cPlayer::drawStarBar() {
  SDL_Surface* screen = GameState.screen;
  const int end = STAR_BAR_X + starTimer / 2;
  SDL_LockSurface(screen);
  for (int col = STAR_BAR_X; col < end && col < screen->w; ++col)
    for (int row = STAR_BAR_Y; row < STAR_BAR_Y + STAR_BAR_HEIGHT; ++row) putPixel(screen, col, row, STAR_BAR_COLOR);
  SDL_UnlockSurface(screen);
}

void cPlayer::takeForm(int newPower) {
  power = newPower;
  width = HERO_WIDTH;
  height = newPower == 0 ? HERO_HEIGHT_SMALL : HERO_HEIGHT_BIG;
}

void cPlayer::startAfresh() {
  // The level just loaded has started its own tune, so the star's end restores nothing.
  starTimer = 0;
  musicRestored = true;
  blinkTimer = 0;
  takeForm(0);
}

// Does nothing during star time, so a hit then costs no form.
void cPlayer::setPower(int newPower) {
  if (starTimer != 0) return;
  // Lifts him in both directions of change. Growing from small at y = 3000 moves the feet from
  // 3042 to 2960 + 75 = 3035, clear of the floor, and he drops the rest.
  y -= 40;
  if (power > newPower) {
    // While this runs die returns early, so the newly small hero has 400 frames in which hits do
    // not kill.
    blinkTimer = BLINK_AFTER_SHRINK;
    playSound(SND_SHRINK, 1);
  } else {
    playSound(SND_GROW, 1);
    blinkTimer = 0;
  }
  takeForm(newPower);
  if (newPower == 0) return;
  const int col = static_cast<int>(x / TILE_SIZE);
  const int row = static_cast<int>(y / TILE_SIZE);
  cParticles& sparkles = *GameState.particles;
  sparkles.burst(col, row, 5, 3);
  sparkles.burst(col, row, 0, 0);
  for (int i = 0; i < 3; ++i) sparkles.burst(col, row + 1, 0, 0);
}

// Inside the level a blinking hero ignores the call, and an immortal one only starts a 30-frame
// blink. Otherwise the call holds up the game until the blood and the curtains are done, and then
// sets dead.
void cPlayer::die() {
  if (y < FALL_OUT_Y) {
    if (blinkTimer != 0) return;
    blinkTimer = BLINK_AFTER_ABSORBED_HIT;
    if (immortal) return;
  }
  GameState.bloodDrops->clear();
  playSound(SND_DIE, 1);
  cLevel& level = *GameState.level;
  // The scene is painted once here; the loops that follow draw over it without repainting, so
  // blood and dots pile up.
  level.drawBackground();
  level.drawTiles();
  int step = WIPE_STEP_PLAIN;
  if (GameState.blood) {
    sprayDeathBlood();
    step = WIPE_STEP_BLOOD;
  }
  wipeScreen(step);
  dead = true;
}

void cPlayer::sprayDeathBlood() {
  cBlood& blood = *GameState.bloodDrops;
  const int bx = static_cast<int>(x);
  const int by = static_cast<int>(y);
  // Makes up to 200 * 4 = 800 throws, more than the 500 drops the ring holds.
  for (int frame = 0; frame < DEATH_BLOOD_FRAMES && !flipBudgetSpent(); ++frame) {
    for (int drop = 0; drop < DEATH_DROPS_PER_FRAME; ++drop) blood.sprayOne(bx, by);
    blood.update();
    flipScreen();
    waitFrame();
  }
}

// A step of 8 closes the curtains in half the frames of a step of 4: 30 instead of 60 on a screen
// 480 high.
void cPlayer::wipeScreen(int step) {
  const int w = GameState.screenW;
  const int h = GameState.screenH;
  for (int c = 0; c < h / 2 && !flipBudgetSpent(); c += step) {
    for (int pass = 0; pass < 2; ++pass) {  // one pass per video buffer
      SDL_LockSurface(GameState.screen);
      for (int col = 0; col < w; ++col) dotColumn(col, c, c + step);
      // In the first round this band starts at row h, below the screen, and putPixel drops its
      // dots.
      for (int col = 0; col < w; ++col) dotColumn(col, h - c, h - c + step);
      SDL_UnlockSurface(GameState.screen);
      flipScreen();
    }
    waitFrame();
  }
}

void hitHero() {
  cPlayer& hero = *GameState.hero;
  // Big and fire both fall straight to small; only a small hero can die.
  if (hero.power != 0)
    hero.setPower(0);
  else
    hero.die();
}

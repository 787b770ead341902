// The walker base class. One shared update does what every walker has in common (probes,
// stomp test, gravity, wall turning, shell bounce, animation, drawing); a kind only adds its
// pictures, its size, its points and the three hooks below.
#pragma once

#include <SDL.h>

constexpr int ENEMY_START_SPEED = -2;
constexpr int ENEMY_SQUASHED_FRAMES = 2000;  // a squashed walker lies this long, then is gone
constexpr float ENEMY_MAX_FALL_SPEED = 8.0f;
constexpr float ENEMY_GRAVITY = 0.4f;
constexpr int ENEMY_ANIMATION_FRAMES = 12;
constexpr int ENEMY_KNOCKOUT_LIFT = 40;
constexpr float STOMP_BOUNCE = -10.0f;  // the hero's vertical speed after landing on an enemy
constexpr int STOMP_REACH = 40;  // the hero stomps from up to this far left of the enemy

// A screen coordinate for a 16-bit rectangle field. Positions far outside the screen are held
// at the 16-bit limits instead of wrapping round, so nothing far away ever lands on screen.
Sint16 screenCoordinate(int levelPixel, int scroll);

class cEnemy {
 public:
  // Top-left corner in level pixels. A kind's constructor then sets width, height and points.
  cEnemy(int x, int y);
  virtual ~cEnemy() = default;

  // One frame: called by the frame loop for every entry of the enemy lists.
  void update();
  // Lifts the enemy 40 pixels and lets it fall through the level; gives its points.
  // Callers (fireballs, the star, shells, bumped blocks) decide whether it is still in play.
  void knockOut();
  // The hero's right edge touches the enemy's left half, in its lower half.
  bool heroAtLeft() const;
  // The hero's left edge touches the enemy's right half, in its lower half.
  bool heroAtRight() const;
  void animate();
  // Not squashed, not knocked out, not removed: fireballs and the star may still hit it.
  bool inPlay() const { return deathTimer == 0 && !knockedOut && !removed; }

  int points = 0;
  int height = 0;
  int width = 0;
  int speed = ENEMY_START_SPEED;  // pixels per frame, negative = left
  bool onGround = false;
  bool wallLeft = false;
  bool wallRight = false;
  bool removed = false;     // gone for good: neither updated nor drawn again
  bool knockedOut = false;  // falls through the level until it leaves the screen
  float fallSpeed = 0;
  int x = 0;
  int y = 0;
  int deathTimer = 0;  // frames since being squashed; 0 while alive
  SDL_Rect rect = {};  // the part of the picture drawn last frame: the enemy's hit box
  int frame = 0;
  int frameCounter = 0;

 protected:
  // Called by update after the enemy has moved: the kind's own behaviour and its side contact
  // with the hero. May change anything of this enemy, the hero and the other enemies' flags.
  virtual void act() {}
  // Called by update when the hero's feet land in the enemy's top half (not while knocked out
  // or squashed), before the enemy moves. May change anything of this enemy, bounce or hurt the
  // hero, and append a new turtle to GameState.turtles.
  virtual void onStomp() {}
  // Called at the end of every update that is not for a removed enemy: blits the kind's
  // current picture at rect, which the blit clips to the visible part. Changes nothing else.
  virtual void draw() {}

  // The walkers' side contact: a touching hero is hurt, unless the enemy is knocked out.
  void hurtHeroOnContact();
  // Squashes a walker: flat for ENEMY_SQUASHED_FRAMES, the hero bounces, `sprays` blood sprays.
  void squash(int sprays);
  // Blits a picture at rect; a missing picture leaves rect as it was.
  void blit(SDL_Surface* picture);
  // Sizes of a kind's pictures; 0 for a picture that could not be loaded.
  static int widthOf(const SDL_Surface* picture) { return picture ? picture->w : 0; }
  static int heightOf(const SDL_Surface* picture) { return picture ? picture->h : 0; }

 private:
  void probeLevel();
  bool heroStomps() const;
  void fall();
  void bounceOffShells();
};


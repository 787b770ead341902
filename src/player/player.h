// The hero: his controls, movement, forms, death and drawing.
// Enemies, blocks, items and the level logic read and change his fields directly.
#pragma once

#include <SDL.h>

constexpr int HERO_WIDTH = 38;
constexpr int HERO_HEIGHT_SMALL = 42;
constexpr int HERO_HEIGHT_BIG = 75;
constexpr int HERO_HEIGHT_DUCKING = 34;
constexpr int HERO_PICTURES = 12;  // form * 4 + frame; frames 0-2 run (2 also jump), 3 duck
constexpr int HERO_FORMS = 3;          // 0 small, 1 big, 2 fire
constexpr int JUMP_READY = 400;
constexpr int JUMP_CUT = 410;          // a bump of the head ended the boost
constexpr float JUMP_SPEED = -8.0f;
constexpr float GRAVITY = 0.5f;
constexpr float WALK_SPEED = 4.0f;
constexpr float RUN_SPEED = 8.0f;
constexpr float ACCELERATION = 0.2f;
constexpr float FRICTION = 0.05f;
constexpr float STANDING_SPEED = 0.04f;  // at or below this the hero counts as standing
constexpr float CHEAT_LIFT_SPEED = -5.0f;  // the lifting chord
constexpr float MIN_HERO_X = 100.0f;
constexpr float MAX_HERO_X = 15500.0f;
constexpr float FALL_OUT_Y = 4000.0f;
constexpr int FLOOR_PUSH_RIGHT = 33;   // tile values of moving floors
constexpr int FLOOR_PUSH_LEFT = 32;
constexpr int FLOOR_PUSH = 3;
constexpr int CAMERA_MARGIN_X = 300;
constexpr int CAMERA_MARGIN_Y = 200;
constexpr int CAMERA_MIN = 40;
constexpr int PIPE_STEPS = 30;
constexpr int PIPE_STEP_PIXELS = 2;
constexpr int PIPE_STEP_MS = 10;
constexpr int BLINK_AFTER_SHRINK = 400;
constexpr int BLINK_AFTER_ABSORBED_HIT = 30;
constexpr int DEATH_BLOOD_FRAMES = 200;
constexpr int DEATH_DROPS_PER_FRAME = 4;
constexpr int WIPE_STEP_BLOOD = 8;
constexpr int WIPE_STEP_PLAIN = 4;
constexpr int STAR_SPARKLE_PERIOD = 6;
constexpr int STAR_BAR_X = 100;
constexpr int STAR_BAR_Y = 100;
constexpr int STAR_BAR_HEIGHT = 10;
constexpr Uint32 STAR_BAR_COLOR = 0x801615;
constexpr Uint32 DEATH_WIPE_COLOR = 0x801615;

class cPlayer {
 public:
  // Loads the 24 pictures and stores the key codes (SDL key symbols) and the fall limit.
  cPlayer(int left, int right, int up, int down, int fire, int jump, int maxFallSpeed);
  // Frees the 24 pictures. Not a destructor: test fixtures copy heroes that share them.
  void freePictures();

  // One frame of movement: input, probes, moving floors, head bump, jump, duck, camera, pipes.
  void update();
  // The star-time bar and the hero; the blit's clipped size becomes his hit size.
  void draw();
  // Moves the scroll offsets so the hero stays in the middle band of the screen.
  void followCamera();
  // Advances the run frames 0, 1, 2, 1, 0, ... faster the faster he runs.
  void stepAnimation();
  // Grow or shrink to form 0 (small), 1 (big) or 2 (fire).
  void setPower(int newPower);
  // The hero of a new game: small, without star time, where the level put him; no sound.
  void startAfresh();
  // The death sequence; ends with `dead` set.
  void die();

  // A control is down when its key is held or its joystick flag is set.
  bool leftDown() const;
  bool rightDown() const;
  bool downDown() const;
  bool fireDown() const;
  bool jumpDown() const;

  int height = HERO_HEIGHT_SMALL;
  int width = HERO_WIDTH;
  int blinkTimer = 200;
  bool facingRight = false;
  bool headBlocked = false;
  bool onGround = false;
  bool blockedLeft = false;
  bool blockedRight = false;
  bool onPlatform = false;
  bool jumpKeyHeld = false;
  bool fireKeyHeld = false;
  bool ducking = false;
  float vy = 0;
  float vx = 0;
  float maxSpeed = 4.0f;
  bool dead = false;
  bool immortal = false;
  bool musicRestored = true;
  float x = 200.0f;
  float y = 3000.0f;
  SDL_Rect rect = {};
  SDL_Surface* picRight[HERO_PICTURES] = {};
  SDL_Surface* picLeft[HERO_PICTURES] = {};
  int animFrame = 0;
  int animCounter = 0;
  int animStep = 1;
  int jumpCounter = JUMP_READY;
  int jumpLength = 0;
  int starTimer = 0;
  int power = 0;
  int maxFallSpeed = 8;  // gravity stops adding once vy reaches this
  int keyLeft = 0;  // SDL key symbols looked up in GameState.keyState
  int keyRight = 0;
  int keyUp = 0;
  int keyDown = 0;
  int keyFire = 0;
  int keyJump = 0;

 private:
  // The steps of update, in frame order.
  void keepInLevel();
  void probeTiles();
  void rideMovingFloors();
  void bumpHead();
  void moveVertically();
  void snapFeetToTile();
  void runAndFire();
  void throwFireball();
  void jump();
  void duck();
  void steer();
  void applyFriction();
  void limitSpeed();
  void moveHorizontally();
  void placeOnScreen();
  void useStarPower();
  void takeExitPipes();
  // Slides the hero into an exit pipe, then loads the level it leads to.
  void enterPipe(int exitIndex);
  bool solid(double px, double py) const;
  // The form's number and size, nothing else.
  void takeForm(int newPower);
  void drawStarBar();
  void sprayDeathBlood();
  // Two dotted red curtains close from the top and the bottom edge; step rows per frame.
  void wipeScreen(int step);
};

// The one rule by which enemies, projectiles and flames hurt the hero.
void hitHero();

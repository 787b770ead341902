// The boss on his bridge: wanders, jumps, throws hammers and sends fire across the screen.
// He cannot be hurt; the hero wins by reaching the axe, which breaks the bridge under him.
#pragma once

#include <SDL.h>

constexpr int GRAXOR_BRIDGE_COLUMNS = 15;
constexpr int GRAXOR_HAMMER_SLOTS = 30;
constexpr int GRAXOR_COLLAPSE_FRAMES = 160;
constexpr int GRAXOR_WAKE_DISTANCE = 3000;  // the boss sleeps while the hero is further left
constexpr int GRAXOR_FIRE_DISTANCE = 700;   // fire is sent only at a hero further left than this
constexpr int GRAXOR_WANDER_RANGE = 500;    // walks between points of the bridge's first 500 pixels
constexpr int GRAXOR_START_OFFSET = 200;
constexpr int GRAXOR_FALL_SPEED = 2;
constexpr int GRAXOR_JUMP_START = 150;
constexpr int GRAXOR_JUMP_END = 180;
constexpr int GRAXOR_JUMP_RISE = 5;
constexpr int GRAXOR_FIRE_SPEED = 2;
constexpr float GRAXOR_ANIM_STEP = 0.1f;
constexpr float HAMMER_PARKED_Y = 1200000.0f;  // far below any view: the slot counts as free
constexpr float HAMMER_THROW_VX = -1.5f;
constexpr float HAMMER_THROW_VY = -5.0f;
constexpr float HAMMER_GRAVITY = 0.1f;
constexpr float HAMMER_MAX_FALL = 4.0f;
constexpr int HAMMER_PICTURES = 4;
constexpr int HAMMER_ODDS = 40;  // a new slot is chosen with odds 1 in (40 - hammer count)
constexpr int GRAXOR_FIRE_HIDDEN = -100000;

// Bonus codes the boss builds into the level.
constexpr int BONUS_BRIDGE = 1;
constexpr int BONUS_INVISIBLE = 8;
constexpr int BONUS_AXE = 17;
constexpr int BONUS_BARRIER = 20;

struct tHammer {
  float x;
  float y;
  float vx;
  float vy;
};

class cGraxor {
 public:
  // Builds the bridge, the axe and the barrier from tile column `column` and row `row`
  // (the written row plus one), and loads the boss's pictures.
  cGraxor(int column, int row, int hammerCount);
  ~cGraxor();
  cGraxor(const cGraxor&) = delete;
  cGraxor& operator=(const cGraxor&) = delete;

  // One frame of the boss.
  void update();

  int x;
  int y;
  int width = 0;
  int height = 0;
  int fireX = GRAXOR_FIRE_HIDDEN;
  int fireY = GRAXOR_FIRE_HIDDEN;
  int column;
  int row;
  int defeatCounter = 0;
  int jumpTimer = 0;
  int targetX;
  float animPhase = 0.0f;
  SDL_Rect rect = {};  // the fire breath's, then the boss's screen rectangle
  bool onGround = false;
  bool musicStarted = false;
  bool collapsing = false;
  SDL_Surface* bossPictures[2] = {};
  SDL_Surface* firePictures[2] = {};
  SDL_Surface* hammerPictures[HAMMER_PICTURES] = {};
  bool fireActive = false;
  int hammerCount;
  int nextHammer = 0;
  tHammer hammers[GRAXOR_HAMMER_SLOTS];

 private:
  void buildBridge();
  void moveFire();
  bool awake();
  void launchFire();
  void fallAndWander();
  void throwHammers();
  void moveHammers();
  void jump();
  void draw();
  void checkAxe();
  void collapse();
  bool heroTouches(const SDL_Rect& r) const;
};

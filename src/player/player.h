// The hero: his controls, movement, forms, death and drawing.
// Enemies, blocks, items and the level logic read and change his fields directly.
#pragma once

#include <SDL.h>

constexpr int HERO_WIDTH = 38;
constexpr int HERO_HEIGHT_SMALL = 42;
constexpr int HERO_HEIGHT_BIG = 75;
constexpr int HERO_HEIGHT_DUCKING = 34;
constexpr int HERO_PICTURES = 12;  // form * 4 + frame; frames 0-2 run (2 also jump), 3 duck
constexpr int JUMP_READY = 400;
constexpr Uint32 STAR_BAR_COLOR = 0x801615;

class cPlayer {
 public:
  // Loads the 24 pictures and stores the key codes (SDL key symbols) and the fall limit.
  cPlayer(int left, int right, int up, int down, int fire, int jump, int maxFallSpeed);

  // One frame of movement: input, probes, moving floors, head bump, jump, duck, camera, pipes.
  void update();
  // The star-time bar and the hero; the blit's clipped size becomes his hit size.
  void draw();
  void followCamera();
  void stepAnimation();
  // Grow or shrink to form 0 (small), 1 (big) or 2 (fire).
  void setPower(int newPower);
  // The death sequence; ends with `dead` set.
  void die();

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
  int maxFallSpeed = 8;
  int keyLeft = 0;
  int keyRight = 0;
  int keyUp = 0;
  int keyDown = 0;
  int keyFire = 0;
  int keyJump = 0;
};

// The one rule by which enemies, projectiles and flames hurt the hero.
void hitHero();

// One power-up slot: an item rises out of its box, then walks, falls and bounces through the
// tile map until the hero touches it. Five slots live for the whole run.
#pragma once

#include <SDL.h>

constexpr int ITEM_KINDS = 4;
constexpr int ITEM_RISE_FRAMES = 35;
constexpr int ITEM_SIZE = 40;          // the body the probes assume
constexpr float ITEM_WALK_SPEED = 1.5f;
constexpr float ITEM_GRAVITY = 0.05f;
constexpr float ITEM_MAX_FALL_SPEED = 2.0f;
constexpr float ITEM_BOUNCE_DRAG = 0.1f;  // slows an item thrown up by a bumped block
constexpr int STAR_FRAMES = 500;
constexpr int FLOWER_BONUS_POINTS = 1000;

enum ItemKind { ITEM_MUSHROOM = 0, ITEM_FLOWER = 1, ITEM_STAR = 2, ITEM_LIFE = 3 };

class cItem {
 public:
  // Loads the pictures of the four kinds.
  cItem();

  // Starts an item of `kind` in the bonus cell (column, row).
  void spawn(int column, int row, int kind);
  // One frame of this slot, drawing included; called for the five slots in order.
  void update();

  float vy = 0;
  float vx = 0;
  float x = 0;
  float y = 0;
  SDL_Rect rect = {};
  SDL_Surface* pictures[ITEM_KINDS] = {};
  int kind = ITEM_MUSHROOM;
  int riseCounter = 0;
  bool onGround = false;
  bool blockedLeft = false;
  bool blockedRight = false;
  bool headBlocked = false;
  bool active = false;

 private:
  void probeLevel();
  void move();
  void giveToHero();
};

// A cannon block that shoots one bullet at a time toward the hero, only while on screen.
// The bullet can be stomped; it then drops out of the screen, and the cannon waits.
#pragma once

#include <SDL.h>

constexpr int CANNON_SIZE = 40;
constexpr int CANNON_RELOAD = 400;        // the shot timer needs this much
constexpr int CANNON_AFTER_STOMP = 250;   // timer after a stomped bullet has left the screen
constexpr int BULLET_SPEED = 3;
constexpr int BULLET_MUZZLE = 30;         // the bullet starts this far outside the cannon
constexpr int BULLET_MUZZLE_Y = 9;
constexpr int BULLET_FALL_SPEED = 4;
constexpr int BULLET_STOMP_DEPTH = 12;    // the feet must land within the bullet's top 12 pixels
constexpr int BULLET_STOMP_WIDTH = 40;
constexpr int BULLET_POINTS = 150;
constexpr int BULLET_PARKED = -1000000;   // out of play: outside every view

class cCannon {
 public:
  // (x, y): the cannon's top-left corner in level pixels.
  cCannon(int x, int y);
  static void loadPictures();

  // One frame of the cannon and its bullet.
  void update();

  int x;
  int y;
  int fireTimer = CANNON_RELOAD;
  int bulletX = BULLET_PARKED;
  int bulletY = BULLET_PARKED;
  int bulletSpeed = 0;    // negative flies left: 3 or -3 in flight, 1 or -1 after a stomp
  int bulletFalling = 0;  // frames since the stomp, 0 while flying
  bool onScreen = false;

 private:
  void fire();
  bool fall();
  bool stompedByHero() const;
};

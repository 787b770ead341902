// The turtle: a stomp turns it into a shell that rests, is kicked from the side, slides and
// knocks out every enemy in its way, and after a long rest walks on again.
#pragma once

#include "enemies/enemy.h"

constexpr int TURTLE_POINTS = 200;
constexpr int TURTLE_STOMP_POINTS = 100;
constexpr int SHELL_KICK_POINTS = 400;
constexpr int SHELL_TIME = 500;        // frames a resting shell waits before walking again
constexpr int SHELL_SPEED = 7;
constexpr int SHELL_KICK_STEP = 25;    // a kicked shell jumps this far away from the hero
constexpr int SHELL_KICK_LIFT = 10;
constexpr int TURTLE_SIZE_TRIM = 4;    // turtles are a little narrower than their pictures
constexpr int SHELL_HEIGHT_TRIM = 3;

// Slots of the shared turtle pictures; each pair is frame 0 and frame 1.
enum TurtlePicture {
  FLY_LEFT = 0,
  FLY_RIGHT = 2,
  TURTLE_LEFT = 4,
  TURTLE_RIGHT = 6,
  SHELL = 8,
  SHELL_UNUSED = 10,  // loaded with the others, never drawn
};

class cTurtle final : public cEnemy {
 public:
  cTurtle(int x, int y);
  // The pictures of turtles, shells and flying turtles.
  static void loadPictures();

  bool isShell() const { return shellTimer != 0; }
  bool isRestingShell() const { return shellTimer != 0 && speed == 0; }

  int shellTimer = 0;  // 0: a walking turtle; otherwise a shell

 protected:
  void act() override;
  void onStomp() override;
  void draw() override;

 private:
  void rest();
  void knockOutWhatItHits();
  void kick(int direction);
};

// Blood: a ring of drops with short trails that fall under gravity and stick to solid tiles.
#pragma once

#include <SDL.h>

constexpr int BLOOD_DROPS = 500;
constexpr int BLOOD_SPRAY = 30;
constexpr int BLOOD_TRAIL = 10;           // entry 0 is the head, 1 to 9 the last positions
constexpr Uint32 BLOOD_COLOR = 0x801616;  // raw pixel value
constexpr float BLOOD_GRAVITY = 0.1f;

struct tBloodDrop {
  float trailX[BLOOD_TRAIL];
  float trailY[BLOOD_TRAIL];
  float vx;
  float vy;
  int trailIndex;  // next trail entry to overwrite, cycling 1 to 9
  bool stuck;
};

class cBlood {
 public:
  cBlood();

  // Empties the blood: every drop stuck at (0, 0), outside every view.
  void clear();
  // Throws 30 drops from the 40 x 40 square at level pixel (x, y).
  void spray(int x, int y);
  // Throws one drop.
  void sprayOne(int x, int y);
  // Moves and paints every drop (nothing while the blood setting is off).
  void update();

  tBloodDrop drops[BLOOD_DROPS];
  int ringIndex = 0;

 private:
  void launch(tBloodDrop& drop, int x, int y);
  void paintPoint(const tBloodDrop& drop, int k);
  void move(tBloodDrop& drop);
};

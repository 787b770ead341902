// The spiked walker: landing on it hurts the hero just as touching it from the side.
#pragma once

#include "enemies/enemy.h"

constexpr int SPINY_POINTS = 250;

class cSpiny final : public cEnemy {
 public:
  cSpiny(int x, int y);
  static void loadPictures();

 protected:
  void act() override;
  void onStomp() override;
  void draw() override;
};

// The big walker: squashed by a stomp, but fireballs, the star and shells leave it alone.
#pragma once

#include "enemies/enemy.h"

constexpr int MUMPEL_BIG_POINTS = 100;
constexpr int MUMPEL_BIG_SPRAYS = 4;

class cMumpelBig final : public cEnemy {
 public:
  cMumpelBig(int x, int y);
  static void loadPictures();

 protected:
  void act() override;
  void onStomp() override;
  void draw() override;
};

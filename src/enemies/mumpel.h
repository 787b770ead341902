// The ordinary walker: squashed flat by a stomp, hurts the hero from the side.
#pragma once

#include "enemies/enemy.h"

constexpr int MUMPEL_POINTS = 100;

class cMumpel final : public cEnemy {
 public:
  cMumpel(int x, int y);
  static void loadPictures();

 protected:
  void act() override;
  void onStomp() override;
  void draw() override;
};

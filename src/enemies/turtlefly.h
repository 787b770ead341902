// The flying turtle: hops through the air; a stomp leaves a walking turtle in its place.
#pragma once

#include "enemies/enemy.h"

constexpr int TURTLE_FLY_POINTS = 200;
constexpr int TURTLE_FLY_STOMP_POINTS = 200;
constexpr int LIFT_FRAMES = 15;       // frames of each upward push
constexpr int LIFT_START = 50;        // a new flier first falls until it stands
constexpr int LIFT_CUT = 30;          // a ceiling ends the push at once
constexpr int LIFT_STEP = 2;
constexpr float LIFT_SPEED = -4.0f;

class cTurtleFly final : public cEnemy {
 public:
  cTurtleFly(int x, int y);

  int liftCounter = LIFT_START;

 protected:
  void act() override;
  void onStomp() override;
  void draw() override;

 private:
  bool ceilingAbove() const;
};

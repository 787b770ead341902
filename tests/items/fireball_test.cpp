/*
 * Launches the two fireball slots on a small playfield and follows them through bounces, walls,
 * enemies and the screen's edge. A slot holds one flight: launch refuses while it is active, and
 * update moves the ball, tests it and clears active when the flight ends. Further shots in a test
 * therefore use the second slot or wait for the first.
 */
#include <gtest/gtest.h>

#include "enemies/mumpel.h"
#include "enemies/mumpelbig.h"
#include "enemies/playfield.h"
#include "enemies/spiny.h"
#include "player/fireball.h"
#include "shell/gamestate.h"

namespace {

class Fireball : public PlayField {
 protected:
  cFireball& first() { return *GameState.fireballs[0]; }
  cFireball& second() { return *GameState.fireballs[1]; }
};

TEST_F(Fireball, AtMostTwoFly) {
  EXPECT_TRUE(first().launch(300, 300, 3));
  // A refused launch must leave the running flight as it was, hence the checks of the old position
  // and speed below.
  EXPECT_FALSE(first().launch(100, 100, -3));
  EXPECT_EQ(first().x, 300);
  // The direction value is tripled: 3 gives 9 pixels a frame, -3 gives -9.
  EXPECT_FLOAT_EQ(first().vx, 9);
  EXPECT_FLOAT_EQ(first().vy, 3);
  EXPECT_TRUE(second().launch(300, 300, -3));
  EXPECT_FLOAT_EQ(second().vx, -9);
  EXPECT_FALSE(second().launch(300, 300, 3));
}

TEST_F(Fireball, BouncesAlongTheGround) {
  floor(0, 30, 10);
  first().launch(100, 370, 3);
  int bounces = 0;
  for (int frame = 0; frame < 40; ++frame) {
    first().update();
    if (first().floorHit) {
      ++bounces;
      EXPECT_FLOAT_EQ(first().vy, -4.5f);
    }
    // The ground's top is at row 10 * 40 = 400; the ball's lower edge may dip at most 20 pixels
    // into it.
    EXPECT_LE(first().y + 20, 400 + 20) << "it never falls through the ground";
  }
  EXPECT_GE(bounces, 2);
  EXPECT_TRUE(first().active);
}

TEST_F(Fireball, AgainstAWallItShowsForOneFrame) {
  solid(10, 7);
  // The wall cell starts at x 400, and the ball, 20 wide, already reaches 405, so the first update
  // ends the flight.
  first().launch(385, 290, 3);
  first().update();
  EXPECT_FALSE(first().active);
  EXPECT_NE(first().rect.w, 0);
  // Emptied by hand: if the next update drew the dead ball again, it would fill the rectangle.
  first().rect = {};
  first().update();
  EXPECT_EQ(first().rect.w, 0);
}

TEST_F(Fireball, KnocksOutAWholeGroupInOneFrameButNotTheBigWalker) {
  floor(0, 30, 10);
  cMumpel* group[3] = {new cMumpel(400, 360), new cMumpel(404, 360), new cMumpel(408, 360)};
  for (cMumpel* mumpel : group) GameState.mumpels.add(mumpel);
  cSpiny* spiny = new cSpiny(410, 360);
  GameState.spinies.add(spiny);
  cMumpelBig* big = new cMumpelBig(380, 320);
  GameState.mumpelBigs.add(big);
  for (cEnemy* e : GameState.mumpels) e->update();
  for (cEnemy* e : GameState.spinies) e->update();
  for (cEnemy* e : GameState.mumpelBigs) e->update();
  first().launch(390, 370, 3);
  first().update();
  for (cMumpel* mumpel : group) EXPECT_TRUE(mumpel->knockedOut);
  EXPECT_TRUE(spiny->knockedOut);
  EXPECT_FALSE(big->knockedOut);
  EXPECT_FALSE(first().active);
  // Three walkers at 100 each and the spiny at 250 make 550; the ball ends only after every enemy
  // it touches has been hit.
  EXPECT_EQ(GameState.score, 3 * 100 + 250);
  // Knocked-out enemies are no longer hit.
  second().launch(390, 330, 3);
  second().update();
  EXPECT_EQ(GameState.score, 3 * 100 + 250);
}

TEST_F(Fireball, LeavesTheScreenSideways) {
  first().launch(600, 100, 3);
  int frames = 0;
  while (first().active && frames < 100) {
    first().update();
    ++frames;
  }
  EXPECT_FALSE(first().active);
  // The ball is kept until it is more than 50 pixels past the right edge: 600 + 9 * 11 = 699 is
  // the first step beyond 690.
  EXPECT_GT(first().x - GameState.scrollX, 640 + 50);
}

}  // namespace

/*
 * Checks how turtles, their shells and fliers react to the hero, to other enemies and to walls.
 * Each test puts enemies on a strip of ground, places the hero where he touches or misses them,
 * calls update by hand and reads the resulting fields and score. The hero himself is never
 * updated, so he stays exactly where placeHero left him, and one update call stands for one frame
 * of that enemy.
 */
#include <gtest/gtest.h>

#include "enemies/mumpel.h"
#include "enemies/mumpelbig.h"
#include "enemies/playfield.h"
#include "enemies/spiny.h"
#include "enemies/turtle.h"
#include "enemies/turtlefly.h"
#include "player/player.h"
#include "shell/gamestate.h"

namespace {

constexpr int TURTLE_HEIGHT = TEST_TURTLE_H;
// 36 - 3 = 33 pixels, against 60 for the walking turtle.
constexpr int SHELL_HEIGHT = TEST_SHELL_H - 3;

class Shell : public PlayField {
 protected:
  void SetUp() override {
    PlayField::SetUp();
    // Row 10 starts at 10 * 40 = 400, and columns 0 to 30 reach from x 0 to 1240. The base SetUp
    // clears all tiles, so the floor must come after it.
    floor(0, 30, 10);  // ground at y 400
  }
  cTurtle* addTurtle(int x) {
    cTurtle* turtle = new cTurtle(x, 400 - TURTLE_HEIGHT);
    GameState.turtles.add(turtle);
    return turtle;
  }
  // The hero's feet in the top few pixels of the enemy, his left edge at its left edge.
  static void standOn(const cEnemy& enemy) { placeHero(static_cast<float>(enemy.x), static_cast<float>(enemy.y + 2 - HERO_HEIGHT_BIG)); }
  // Stomps a walking turtle into a resting shell lying on the ground.
  cTurtle* restingShell(int x) {
    cTurtle* turtle = addTurtle(x);
    standOn(*turtle);
    turtle->update();
    // The hero has to leave before the next updates, or he would touch the shell again and set it
    // moving.
    placeHero(5000, 3000);
    // Gives the shell time to drop to the ground. It also uses up 30 counts of the timer, from 499
    // to 469, far from the point where the turtle comes back.
    for (int i = 0; i < 30; ++i) turtle->update();
    // Drops the 100 points of the stomp, so a test sees only what its own steps earn.
    GameState.score = 0;
    return turtle;
  }
};

TEST_F(Shell, AStompedTurtleBecomesARestingShell) {
  cTurtle* turtle = addTurtle(400);
  EXPECT_EQ(turtle->width, TEST_TURTLE_W - 4);
  standOn(*turtle);
  turtle->update();
  EXPECT_EQ(turtle->shellTimer, 499) << "the stomp frame already counts down";
  EXPECT_EQ(turtle->speed, 0);
  EXPECT_EQ(turtle->height, SHELL_HEIGHT);
  EXPECT_EQ(GameState.score, 100);
  EXPECT_FLOAT_EQ(GameState.hero->vy, -10.0f);
  // The lower shell drops onto the ground.
  placeHero(5000, 3000);
  for (int i = 0; i < 20; ++i) turtle->update();
  EXPECT_TRUE(turtle->onGround);
  // The 3 makes up for the shell being lower than its picture: the picture's bottom edge, y + 36,
  // must have reached the ground at 400.
  EXPECT_GE(turtle->y + SHELL_HEIGHT + 3, 400);
  EXPECT_EQ(turtle->x, 400) << "a resting shell does not move";
}

// A resting shell is kicked away from the side the hero touches.
TEST_F(Shell, AKickSendsTheShellAwayFromTheHero) {
  struct Case {
    float heroXFromShell;
    int speed;
    int step;
  };
  const Case cases[] = {{30, -7, -25}, {-30, 7, 25}};
  for (const Case& c : cases) {
    // Starts the second case with empty lists and a fresh hero; the shell of the previous case
    // must not be used after this.
    SetUp();
    cTurtle* shell = restingShell(400);
    const int x = shell->x;
    const int y = shell->y;
    // His feet are 5 pixels below the shell's bottom edge, well under its top, so this counts as a
    // side touch and not as a stomp.
    placeHero(shell->x + c.heroXFromShell, static_cast<float>(shell->y + shell->height - HERO_HEIGHT_BIG + 5));
    shell->update();
    EXPECT_EQ(shell->speed, c.speed);
    // The kick frame shifts the shell by 25 pixels, more than its speed of 7: from x 400 it goes
    // to 375 or 425. It is also lifted by 10.
    EXPECT_EQ(shell->x, x + c.step);
    EXPECT_EQ(shell->y, y - 10);
    EXPECT_EQ(GameState.score, 400);
    EXPECT_EQ(GameState.hero->power, 1) << "kicking does not hurt";
  }
}

TEST_F(Shell, StompingAShellStartsOrStopsIt) {
  cTurtle* shell = restingShell(400);
  // The hero comes from its right side: the shell still slides right.
  placeHero(static_cast<float>(shell->x + 30), static_cast<float>(shell->y + 2 - HERO_HEIGHT_BIG));
  shell->update();
  EXPECT_EQ(shell->speed, 7);
  // The resting shell had counted down to 469, so 500 shows that the stomp winds the timer back to
  // its full value.
  EXPECT_EQ(shell->shellTimer, 500);
  EXPECT_EQ(GameState.score, 100);

  standOn(*shell);
  shell->update();
  EXPECT_EQ(shell->speed, 0);
  // Stopping starts a new rest at 500, and the same frame already takes one count off.
  EXPECT_EQ(shell->shellTimer, 499);
  EXPECT_EQ(GameState.score, 200);
}

TEST_F(Shell, ASlidingShellHurtsOnSideContact) {
  cTurtle* shell = restingShell(400);
  // Set directly, so the shell slides without the points and the 25 pixel jump of a kick.
  shell->speed = 7;
  // The shell moves 7 pixels in this update, so the hero is placed 30 pixels from where its left
  // edge will then be.
  placeHero(static_cast<float>(shell->x + 7 + 30), static_cast<float>(shell->y + shell->height - HERO_HEIGHT_BIG + 5));
  shell->update();
  EXPECT_EQ(GameState.hero->power, 0);
  EXPECT_EQ(shell->speed, 7);
}

TEST_F(Shell, ASlidingShellKnocksOutEverythingButTheBigWalker) {
  cTurtle* shell = restingShell(300);
  cMumpel* mumpel = new cMumpel(360, 360);
  cTurtle* turtle = addTurtle(380);
  cTurtleFly* flier = new cTurtleFly(400, 300);
  cSpiny* spiny = new cSpiny(340, 360);
  cMumpelBig* big = new cMumpelBig(320, 320);
  GameState.mumpels.add(mumpel);
  GameState.turtleFlies.add(flier);
  GameState.spinies.add(spiny);
  GameState.mumpelBigs.add(big);
  // In 20 frames the shell covers 20 * 7 = 140 pixels, from x 300 to about 440, past the starting
  // places of all the others.
  shell->speed = 7;
  // Slide right through the line for a few frames, everyone updating in frame order.
  for (int frame = 0; frame < 20; ++frame) {
    for (cEnemy* e : GameState.mumpels) e->update();
    for (cEnemy* e : GameState.turtles) e->update();
    for (cEnemy* e : GameState.turtleFlies) e->update();
    for (cEnemy* e : GameState.spinies) e->update();
    for (cEnemy* e : GameState.mumpelBigs) e->update();
  }
  EXPECT_TRUE(mumpel->knockedOut);
  EXPECT_TRUE(turtle->knockedOut);
  EXPECT_TRUE(flier->knockedOut);
  EXPECT_TRUE(spiny->knockedOut);
  EXPECT_FALSE(big->knockedOut);
  EXPECT_FALSE(shell->knockedOut);
  // Still positive, so neither the knock-outs nor the big walker stopped the shell or turned it
  // round.
  EXPECT_GT(shell->speed, 0);
  // Each knock-out gives that enemy's points; an enemy still overlapping may give them again.
  EXPECT_GE(GameState.score, 100 + 200 + 200 + 250);
}

TEST_F(Shell, ARestingShellTurnsBackIntoATurtleInThe498thFrame) {
  cTurtle* turtle = addTurtle(400);
  standOn(*turtle);
  turtle->update();
  placeHero(5000, 3000);
  int frames = 0;
  int yBefore = 0;
  // The limit of 1000 ends the test with a failure, not an endless loop, if the timer never
  // reaches 0.
  while (turtle->shellTimer != 0 && frames < 1000) {
    yBefore = turtle->y;
    turtle->update();
    ++frames;
  }
  // The stomp leaves 499, so 498 further counts lead to 1; the turtle comes back at that point and
  // the timer is cleared.
  EXPECT_EQ(frames, 498);
  EXPECT_EQ(turtle->height, TURTLE_HEIGHT);
  // The top moves up by 60 - 36 = 24 pixels, so the taller turtle stands with its feet where the
  // shell's picture ended and not inside the ground.
  EXPECT_EQ(turtle->y, yBefore + TEST_SHELL_H - TURTLE_HEIGHT);
  EXPECT_EQ(turtle->speed, -2);
}

TEST_F(Shell, AStompedFlierLeavesAWalkingTurtleBehind) {
  cTurtleFly* flier = new cTurtleFly(400, 400 - TURTLE_HEIGHT);
  flier->speed = 2;
  GameState.turtleFlies.add(flier);
  standOn(*flier);
  flier->update();
  EXPECT_TRUE(flier->removed);
  EXPECT_EQ(GameState.score, 200);
  ASSERT_EQ(GameState.turtles.count, 1);
  cTurtle* turtle = GameState.turtles.items[0];
  // The new turtle takes over the flier's speed, and its timer of 0 means it walks and is not a
  // shell.
  EXPECT_EQ(turtle->speed, 2);
  EXPECT_EQ(turtle->shellTimer, 0);
  EXPECT_NE(flier->rect.w, 0) << "the flier is drawn once more";
}

TEST_F(Shell, AFlierStompedWhenTheTurtleListIsFullIsJustGone) {
  // Fills the list with turtles at x 8000, far from the action. That x also marks them: the last
  // entry still having it shows that no new turtle took its place.
  for (int i = 0; i < OBJECT_LIST_CAPACITY; ++i) GameState.turtles.add(new cTurtle(8000, 0));
  cTurtleFly* flier = new cTurtleFly(400, 400 - TURTLE_HEIGHT);
  GameState.turtleFlies.add(flier);
  standOn(*flier);
  flier->update();
  EXPECT_TRUE(flier->removed);
  EXPECT_EQ(GameState.turtles.count, OBJECT_LIST_CAPACITY);
  EXPECT_EQ(GameState.turtles.items[OBJECT_LIST_CAPACITY - 1]->x, 8000);
}

TEST_F(Shell, AFlierHopsFromTheGroundAndAWallAboveStopsTheLift) {
  cTurtleFly* flier = new cTurtleFly(400, 400 - TURTLE_HEIGHT);
  GameState.turtleFlies.add(flier);
  // y grows downwards, so the highest point is the smallest y.
  int highest = flier->y;
  for (int frame = 0; frame < 40; ++frame) {
    flier->update();
    if (flier->y < highest) highest = flier->y;
  }
  EXPECT_LT(highest, 400 - TURTLE_HEIGHT - 60) << "a hop lifts it well above the ground";

  // Clears the first flier and lays the ground again. The ceiling must be added afterwards,
  // because SetUp wipes the tiles.
  SetUp();
  floor(5, 15, 8);  // a ceiling at its head, from y 320
  cTurtleFly* low = new cTurtleFly(400, 400 - TURTLE_HEIGHT);
  GameState.turtleFlies.add(low);
  for (int frame = 0; frame < 40; ++frame) {
    low->update();
    EXPECT_EQ(low->y, 400 - TURTLE_HEIGHT);
    // The row of tiles covers y 320 to 360 and the flier's top is at 340, so each lift is blocked
    // and the counter stays at 30.
    EXPECT_EQ(low->liftCounter, 30);
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "harness.h"
#include "level/level.h"
#include "player/herofixture.h"
#include "shell/frame.h"
#include "shell/gamestate.h"
#include "shell/joystick.h"

namespace {

constexpr int FLOOR_TOP = 3200;

using Movement = HeroTest;

// Runs n frames and counts those that end with the jump boost holding the hero at -8.
int boostedFrames(const cPlayer& h, int n) {
  int boosted = 0;
  for (int i = 0; i < n; ++i) {
    runFrame();
    if (h.vy == -8.0f) ++boosted;
  }
  return boosted;
}

TEST_F(Movement, StandingJumpBoostsTwelveFramesAndNeedsANewPress) {
  loadLevel("flat", flatLevel(1000, 3100));
  settle();
  ASSERT_TRUE(hero().onGround);
  EXPECT_FLOAT_EQ(hero().y + hero().height, FLOOR_TOP);

  holdKey(SDLK_SPACE);
  EXPECT_EQ(boostedFrames(hero(), 150), 12);
  EXPECT_EQ(hero().jumpLength, 12);
  // Still holding after landing: no second jump.
  EXPECT_TRUE(hero().onGround);
  EXPECT_FLOAT_EQ(hero().y + hero().height, FLOOR_TOP);

  holdKey(SDLK_SPACE, false);
  frames(1);
  holdKey(SDLK_SPACE);
  frames(1);
  EXPECT_EQ(hero().vy, -8.0f);
  frames(1);
  EXPECT_LT(hero().y + hero().height, FLOOR_TOP);
}

TEST_F(Movement, RunningJumpBoostsTwentyThreeFramesAndAirPressesDoNothing) {
  loadLevel("flat", flatLevel(1000, 3100));
  settle();
  holdKey(SDLK_RIGHT);
  holdKey(SDLK_LCTRL);
  frames(60);
  ASSERT_FLOAT_EQ(hero().vx, 8.0f);

  holdKey(SDLK_SPACE);
  int boosted = boostedFrames(hero(), 10);
  // A release and a new press in the air cannot resume the boost.
  holdKey(SDLK_SPACE, false);
  frames(1);
  holdKey(SDLK_SPACE);
  boosted += boostedFrames(hero(), 60);
  EXPECT_EQ(boosted, 10);
  EXPECT_EQ(hero().jumpLength, 23);

  holdKey(SDLK_SPACE, false);
  frames(1);
  settle();
  holdKey(SDLK_SPACE);
  EXPECT_EQ(boostedFrames(hero(), 150), 23);
}

// Holds jump from the ground until the hero lands again and measures the arc: how far his feet
// rose, and the change of vy from each rising frame to the next once the boost has ended.
struct tArc {
  float rise = 0.0f;
  int boostFrames = 0;
  std::vector<float> risingSteps;
};

tArc jumpArc(cPlayer& h, void (*frame)()) {
  tArc arc;
  const float ground = h.y;
  float top = h.y;
  holdKey(SDLK_SPACE);
  float lastVy = 0.0f;
  for (int i = 0; i < 200; ++i) {
    frame();
    top = std::min(top, h.y);
    if (h.vy == -8.0f)
      ++arc.boostFrames;
    else if (lastVy < 0.0f && h.vy <= 0.0f)
      arc.risingSteps.push_back(h.vy - lastVy);
    lastVy = h.vy;
    if (i > 0 && h.onGround && h.vy == 0.0f) break;
  }
  holdKey(SDLK_SPACE, false);
  arc.rise = ground - top;
  return arc;
}

TEST_F(Movement, AStandingJumpRises156PixelsAndARunningOne244) {
  // 12 (or 23) boost frames at 8 pixels up, then gravity adds 0.5 a frame: 7.5 + 7 + ... + 0.5.
  struct Case {
    bool running;
    int boostFrames;
    float rise;
  };
  for (const Case& c : {Case{false, 12, 156.0f}, Case{true, 23, 244.0f}}) {
    loadLevel("flat", flatLevel(1000, 3100));
    settle();
    if (c.running) {
      holdKey(SDLK_RIGHT);
      holdKey(SDLK_LCTRL);
      frames(60);
      ASSERT_FLOAT_EQ(hero().vx, 8.0f);
    }
    const tArc arc = jumpArc(hero(), runFrame);
    const char* what = c.running ? "running jump" : "standing jump";
    EXPECT_EQ(arc.boostFrames, c.boostFrames) << what;
    EXPECT_FLOAT_EQ(arc.rise, c.rise) << what;
    ASSERT_EQ(arc.risingSteps.size(), 16u) << what << ": from -8 up to 0 in steps of 0.5";
    for (float step : arc.risingSteps) EXPECT_FLOAT_EQ(step, 0.5f) << what;
    releaseAllKeys();
  }
}

TEST_F(Movement, WalkingJumpLengthFollowsTheSpeed) {
  loadLevel("flat", flatLevel(1000, 3100));
  settle();
  holdKey(SDLK_RIGHT);
  frames(40);
  ASSERT_FLOAT_EQ(hero().vx, 4.0f);
  holdKey(SDLK_SPACE);
  frames(1);
  EXPECT_EQ(hero().jumpLength, 17);
}

TEST_F(Movement, ReleasingARunDropsToWalkingThenDecaysToAStandingRemainder) {
  loadLevel("flat", flatLevel(1000, 3100));
  settle();
  holdKey(SDLK_RIGHT);
  holdKey(SDLK_LCTRL);
  frames(60);
  ASSERT_FLOAT_EQ(hero().vx, 8.0f);

  holdKey(SDLK_RIGHT, false);  // the run control stays held
  frames(1);
  EXPECT_FLOAT_EQ(hero().vx, 4.0f);
  frames(1);
  EXPECT_NEAR(hero().vx, 3.95f, 1e-5);

  int decayFrames = 1;
  while (hero().vx > 0.04f && decayFrames < 200) {
    frames(1);
    ++decayFrames;
  }
  EXPECT_EQ(decayFrames, 80);
  const float remainder = hero().vx;
  EXPECT_LE(std::fabs(remainder), 0.04f);
  frames(30);
  EXPECT_EQ(hero().vx, remainder);
  EXPECT_EQ(hero().animFrame, 0);
}

TEST_F(Movement, AStandingRemainderKeepsMovingTheHero) {
  loadLevel("flat", flatLevel(1000, 3100));
  settle();
  hero().vx = 0.03f;
  const float start = hero().x;
  frames(100);
  EXPECT_FLOAT_EQ(hero().vx, 0.03f);
  EXPECT_NEAR(hero().x - start, 3.0f, 0.01f);
}

// Drops a hero of the given form from startY onto the floor and returns where his feet end.
float landingFeet(cPlayer& h, int power, float startY) {
  h.power = power;
  h.height = power ? HERO_HEIGHT_BIG : HERO_HEIGHT_SMALL;
  h.y = startY;
  h.vy = 0;
  h.onGround = false;
  for (int i = 0; i < 200 && !(h.onGround && h.vy == 0); ++i) runFrame();
  runFrame();
  return h.y + static_cast<float>(h.height);
}

TEST_F(Movement, OnlyTheSmallHeroIsSnappedOntoTheTileEdge) {
  loadLevel("flat", flatLevel(1000, 3000));
  // From this height the last step of the fall ends 3 pixels inside the floor.
  const float bigFeet = landingFeet(hero(), 1, 3004.0f);
  EXPECT_GT(bigFeet, FLOOR_TOP);
  EXPECT_LT(bigFeet, FLOOR_TOP + 8);
  frames(20);
  EXPECT_FLOAT_EQ(hero().y + hero().height, bigFeet);

  const float smallFeet = landingFeet(hero(), 0, 3004.0f);
  EXPECT_FLOAT_EQ(smallFeet, FLOOR_TOP);
}

TEST_F(Movement, WallsStopTheHeroAndTheLevelBandHoldsHim) {
  loadLevel("wall", flatLevel(1000, 3158, tileRow(30, 30, 79, 1)));
  settle();
  holdKey(SDLK_RIGHT);
  frames(120);
  // Column 30 starts at x 1200; the right probe sits one pixel plus the speed beyond his width.
  EXPECT_LE(hero().x + hero().width, 1200.0f);
  EXPECT_GT(hero().x + hero().width, 1190.0f);
  EXPECT_EQ(hero().vx, 0.0f);

  holdKey(SDLK_RIGHT, false);
  hero().x = 102;
  holdKey(SDLK_LEFT);
  frames(30);
  EXPECT_GE(hero().x, 100.0f - 4.0f);
  frames(1);
  EXPECT_GE(hero().x, 100.0f - 4.0f);
  hero().x = 15600;
  frames(1);
  EXPECT_LE(hero().x, 15500.0f);
}

TEST_F(Movement, MovingFloorsPushThreePixelsAFrame) {
  struct Case {
    int value;
    float shift;
  };
  for (const Case& c : {Case{FLOOR_PUSH_RIGHT, 3.0f}, Case{FLOOR_PUSH_LEFT, -3.0f}}) {
    loadLevel("belt", flatLevel(1000, 3158, tileRow(20, 30, 80, c.value)));
    settle();
    const float start = hero().x;
    frames(10);
    EXPECT_NEAR(hero().x - start, 10 * c.shift, 0.01f) << c.value;
  }
}

TEST_F(Movement, DuckingKeepsTheFeetAndIgnoresDirections) {
  loadLevel("flat", flatLevel(1000, 3158));
  settle();
  hero().setPower(1);
  settle();
  const float feet = hero().y + hero().height;
  holdKey(SDLK_DOWN);
  holdKey(SDLK_RIGHT);
  frames(10);
  EXPECT_TRUE(hero().ducking);
  EXPECT_EQ(hero().height, HERO_HEIGHT_DUCKING);
  EXPECT_EQ(hero().animFrame, 3);
  EXPECT_FLOAT_EQ(hero().y + hero().height, feet);
  EXPECT_EQ(hero().vx, 0.0f);
  holdKey(SDLK_DOWN, false);
  holdKey(SDLK_RIGHT, false);
  frames(1);
  EXPECT_FALSE(hero().ducking);
  EXPECT_EQ(hero().height, HERO_HEIGHT_BIG);
  EXPECT_FLOAT_EQ(hero().y + hero().height, feet);
}

TEST_F(Movement, JoystickSteersLikeTheKeys) {
  loadLevel("flat", flatLevel(1000, 3158));
  settle();
  cJoystick* saved = GameState.joystick;
  cJoystick stick;
  GameState.joystick = &stick;
  stick.right = true;
  stick.button1 = true;
  frames(60);
  EXPECT_FLOAT_EQ(hero().vx, 8.0f);
  EXPECT_TRUE(hero().facingRight);
  stick.right = false;
  stick.button1 = false;
  stick.button0 = true;
  frames(1);
  EXPECT_EQ(hero().vy, -8.0f);
  stick.button0 = false;
  settle();
  stick.down = true;
  frames(1);
  EXPECT_TRUE(hero().ducking);
  stick.down = false;
  stick.left = true;
  frames(5);
  EXPECT_FALSE(hero().facingRight);
  GameState.joystick = saved;
}

TEST_F(Movement, RunFramesStepFasterTheFasterHeRuns) {
  struct Case {
    float vx;
    int framesPerStep;
  };
  for (const Case& c : {Case{0.0f, 10}, Case{4.0f, 6}, Case{8.0f, 2}}) {
    hero().vx = c.vx;
    hero().animFrame = 0;
    hero().animCounter = 0;
    hero().animStep = 1;
    int sequence[8];
    for (int& frame : sequence) {
      for (int i = 0; i < c.framesPerStep; ++i) hero().stepAnimation();
      frame = hero().animFrame;
    }
    const int expected[8] = {1, 2, 1, 0, 1, 2, 1, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(sequence[i], expected[i]) << c.vx << " step " << i;
  }
}

TEST_F(Movement, CameraKeepsTheHeroInTheMiddleBandAndInsideTheLevel) {
  struct Case {
    int sx, sy;
    float x, y;
    int wantX, wantY;
  };
  const Case cases[] = {
      {1000, 3000, 1200, 3150, 900, 2950},      // left of the band, above it
      {1000, 3000, 1400, 3300, 1060, 3020},     // right of the band, below it
      {1000, 3000, 1320, 3230, 1000, 3000},     // inside: unchanged
      {0, 3000, 200, 3250, 40, 3000},           // at 0 the left rule does not apply; clamped to 40
      {15000, 3600, 15800, 3900, 15360, 3520},  // clamped to the level's far edges
  };
  for (const Case& c : cases) {
    GameState.scrollX = c.sx;
    GameState.scrollY = c.sy;
    hero().x = c.x;
    hero().y = c.y;
    hero().followCamera();
    EXPECT_EQ(GameState.scrollX, c.wantX) << c.x;
    EXPECT_EQ(GameState.scrollY, c.wantY) << c.y;
  }
}

TEST_F(Movement, TheCameraBandRunsFrom300To340AcrossAndFrom200To280Down) {
  // The hero's place on the screen before the camera follows, and where the camera leaves him.
  struct Case {
    int screenX, keptX;
  };
  std::vector<Case> across = {{299, 300}, {300, 300}, {320, 320}, {341, 340}, {400, 340}};
  for (int x = 321; x <= 340; ++x) across.push_back({x, x});
  for (const Case& c : across) {
    GameState.scrollX = 2000;
    GameState.scrollY = 2000;
    hero().x = static_cast<float>(2000 + c.screenX);
    hero().y = 2240.0f;
    hero().followCamera();
    EXPECT_EQ(hero().x - GameState.scrollX, c.keptX) << "hero at screen x " << c.screenX;
    EXPECT_EQ(GameState.scrollY, 2000) << "hero at screen x " << c.screenX;
  }
  const Case down[] = {{199, 200}, {200, 200}, {240, 240}, {280, 280}, {281, 280}};
  for (const Case& c : down) {
    GameState.scrollX = 2000;
    GameState.scrollY = 2000;
    hero().x = 2320.0f;
    hero().y = static_cast<float>(2000 + c.screenX);
    hero().followCamera();
    EXPECT_EQ(hero().y - GameState.scrollY, c.keptX) << "hero at screen y " << c.screenX;
    EXPECT_EQ(GameState.scrollX, 2000) << "hero at screen y " << c.screenX;
  }
}

TEST_F(Movement, DownPipeNeedsDownAndSidePipesTakeTheHeroOnContact) {
  writeLevel("below", "START 0 2000 3400 0\n" + tileRow(0, 399, 90, 1));
  writeLevel("beyond", "START 0 3000 2000 0\n" + tileRow(0, 399, 60, 1));
  // A down pipe under the standing hero, a right pipe 200 pixels to his right.
  loadLevel("pipes", flatLevel(1000, 3158,
                               "EXIT 0 993 3150 data/levels/below 0 0\n"
                               "EXIT 1 1200 3150 data/levels/beyond 0 1\n"));
  settle();
  frames(30);
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/pipes");

  holdKey(SDLK_DOWN);
  frames(1);
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/below");
  EXPECT_FLOAT_EQ(hero().x, 2000.0f);
  holdKey(SDLK_DOWN, false);

  loadLevel("pipes", flatLevel(1000, 3158,
                               "EXIT 0 993 3150 data/levels/below 0 0\n"
                               "EXIT 1 1200 3150 data/levels/beyond 0 1\n"));
  settle();
  holdKey(SDLK_RIGHT);
  for (int i = 0; i < 200 && std::string(GameState.level->levelPath) == "data/levels/pipes"; ++i) frames(1);
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/beyond");
  EXPECT_FLOAT_EQ(hero().y, 2000.0f);
}

// Five EXIT lines, all closed but the one at index `open`, given as its line's text after the index.
std::string exitsWithOne(int open, const std::string& openExit) {
  std::string text;
  for (int i = 0; i < START_ENTRIES; ++i)
    text += "EXIT " + std::to_string(i) + (i == open ? " " + openExit : std::string(" 0 0 - 0 0")) + "\n";
  return text;
}

TEST_F(Movement, AfterAPipeTheScanGoesOnWithTheNextIndexOverTheNewLevelsExits) {
  // a's open exit lies under the hero and leads to start 1 of b, where he comes out of a pipe on
  // the spot of b's open exit, which leads to c.
  struct Case {
    int aIndex, bIndex;
    const char* afterOneFrame;
  };
  const Case cases[] = {
      {0, 3, "data/levels/c"},  // a later index of b's table: taken in the same scan
      {2, 4, "data/levels/c"},
      {2, 2, "data/levels/b"},  // the same index or an earlier one: the scan has passed it
      {2, 1, "data/levels/b"},
  };
  writeLevel("c", "START 0 3000 3158 0\n" + closedExits() + tileRow(0, 399, 80, 1));
  for (const Case& c : cases) {
    writeLevel("b", "START 0 500 3158 0\nSTART 1 2000 3158 2\n" +
                        exitsWithOne(c.bIndex, "2000 3150 data/levels/c 0 2") + tileRow(0, 399, 80, 1));
    loadLevel("a", "START 0 1000 3158 0\n" + exitsWithOne(c.aIndex, "1000 3150 data/levels/b 1 2") +
                       tileRow(0, 399, 80, 1));
    hero().rect.w = HERO_WIDTH;  // the size of his last drawing
    hero().rect.h = HERO_HEIGHT_SMALL;
    frames(1);
    EXPECT_STREQ(GameState.level->levelPath, c.afterOneFrame) << c.aIndex << " then " << c.bIndex;
    if (std::string(c.afterOneFrame) == "data/levels/b") {
      EXPECT_FLOAT_EQ(hero().x, 2000.0f) << "he came out of b's pipe " << c.bIndex;
      frames(1);  // the next frame's scan finds b's exit
    }
    EXPECT_STREQ(GameState.level->levelPath, "data/levels/c") << c.aIndex << " then " << c.bIndex;
    EXPECT_FLOAT_EQ(hero().x, 3000.0f) << c.aIndex << " then " << c.bIndex;
  }
}

TEST_F(Movement, FallingOutOfTheLevelKillsEvenAStarredImmortalHero) {
  loadLevel("pit", "START 0 1000 3900 0\nRESTART data/levels/pit\n" + closedExits());
  hero().immortal = true;
  hero().starTimer = 100;
  GameState.lifes = 3;
  for (int i = 0; i < 60 && GameState.lifes == 3; ++i) frames(1);
  EXPECT_EQ(GameState.lifes, 2);
  EXPECT_FALSE(hero().dead);
  EXPECT_GT(hero().starTimer, 0);  // the revive's shrink is ignored while the star lasts
}

}  // namespace

/*
 * Checks the text form of recorded runs: parsing into steps of held keys, writing them back, and
 * refusing bad lines with a reason. A step is a number of frames and the keys held during them,
 * and keysAt finds the keys of a frame counted from 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "replayscript.h"

namespace {

using replay::KEY_FIRE;
using replay::KEY_JUMP;
using replay::KEY_RIGHT;

TEST(ReplayScript, ReadsLevelGoalSeedAndHeldKeysFrameByFrame) {
  replay::Script script;
  std::string error;
  ASSERT_TRUE(replay::parseScript("# run\nlevel data/levels/1/main\nstart 1\ngoal exit data/levels/1/bonus\nseed 7\n"
                                  "3 R\n2 RJ\n\n1 -\n",
                                  script, error))
      << error;
  EXPECT_EQ(script.level, "data/levels/1/main");
  EXPECT_EQ(script.start, 1);
  EXPECT_FALSE(script.goalIsCastle);
  EXPECT_EQ(script.goalPath, "data/levels/1/bonus");
  EXPECT_EQ(script.seed, 7u);
  // The steps give 3 + 2 + 1 frames: 0 to 2 hold right, 3 and 4 add jump, 5 holds nothing. The
  // blank line adds none.
  EXPECT_EQ(script.frameCount(), 6);
  EXPECT_EQ(script.keysAt(2), unsigned(KEY_RIGHT));
  EXPECT_EQ(script.keysAt(3), unsigned(KEY_RIGHT | KEY_JUMP));
  EXPECT_EQ(script.keysAt(5), 0u);
  EXPECT_EQ(script.keysAt(6), 0u) << "after the last step nothing is held";
}

TEST(ReplayScript, WritingAndReadingBackGivesTheSameRun) {
  replay::Script script;
  script.level = "data/levels/2/main";
  script.seed = 3;
  script.append(KEY_RIGHT, 4);
  script.append(KEY_RIGHT);  // merges with the step before
  script.append(KEY_RIGHT | KEY_FIRE | KEY_JUMP, 2);
  ASSERT_EQ(script.steps.size(), 2u);
  replay::Script back;
  std::string error;
  ASSERT_TRUE(replay::parseScript(replay::writeScript(script), back, error)) << error;
  EXPECT_EQ(replay::writeScript(back), replay::writeScript(script));
  // The merged step covers 4 + 1 frames and the next one 2, so frame 6 is the last.
  EXPECT_EQ(back.frameCount(), 7);
  EXPECT_EQ(back.keysAt(6), unsigned(KEY_RIGHT | KEY_FIRE | KEY_JUMP));
}

TEST(ReplayScript, RefusesMalformedLinesWithTheirNumber) {
  // A bad line is reported by its number, while a missing level line belongs to no line and is
  // reported without one.
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"level a\n3 RX\n", "line 2: unknown keys"},
      {"level a\n0 R\n", "line 2: cannot read"},
      {"level a\nstart 5\n", "line 2: cannot read"},
      {"level a\ngoal exit\n", "line 2: cannot read"},
      {"3 R\n", "no level line"},
  };
  for (const auto& broken : cases) {
    replay::Script script;
    std::string error;
    EXPECT_FALSE(replay::parseScript(broken.text, script, error)) << broken.text;
    EXPECT_NE(error.find(broken.reason), std::string::npos) << error;
  }
}

}  // namespace

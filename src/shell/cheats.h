// The typed cheat words and the lifting chord. Words and their effects:
//   "fire" puts a flower two tiles above the hero, "gun" kills him,
//   "box" puts a mushroom above him, "sm" makes him small.
// The chord 8 + 9 lifts him while both keys are held.
#pragma once

struct tCheatWord {
  const char* letters;
  // Runs the effect; false when nothing happened (the last key then stays unconsumed).
  bool (*effect)();
  bool consumeLastKey;
};

constexpr int CHEAT_WORD_COUNT = 4;
extern const tCheatWord CHEAT_WORDS[CHEAT_WORD_COUNT];

bool cheatFlower();
bool cheatDeath();
bool cheatMushroom();
bool cheatSmall();
void cheatLiftHero();

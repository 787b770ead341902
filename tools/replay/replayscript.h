// A recorded run through a level: which level, which goal, and the held keys frame by frame.
//
//   # comment
//   level data/levels/1/main
//   start 0                      (optional, start entry, 0 by default)
//   goal castle                  (or: goal exit data/levels/1/bonus)
//   seed 1                       (optional, the random generator's seed, 1 by default)
//   40 R                         (hold right for 40 frames)
//   17 RJ                        (right and jump for 17 frames)
//   10 -                         (no key for 10 frames)
//
// Keys: L left, R right, D down, F run/fire, J jump. Needs no SDL.
#pragma once

#include <string>
#include <vector>

namespace replay {

enum Key : unsigned { KEY_LEFT = 1, KEY_RIGHT = 2, KEY_DOWN = 4, KEY_FIRE = 8, KEY_JUMP = 16 };

struct Step {
  int frames = 0;
  unsigned keys = 0;  // a set of Key bits
};

struct Script {
  std::string level;
  int start = 0;
  bool goalIsCastle = true;
  std::string goalPath;  // the level an exit pipe leads to, when the goal is an exit
  unsigned seed = 1;
  std::vector<Step> steps;

  int frameCount() const;
  // Keys held in frame (0-based); none after the last step.
  unsigned keysAt(int frame) const;
  // Appends keys for one frame, merging with the last step when they are the same.
  void append(unsigned keys, int frames = 1);
};

// Parses a script; false with "line N: reason" in error when it is malformed.
bool parseScript(const std::string& text, Script& script, std::string& error);
std::string writeScript(const Script& script);

std::string keysText(unsigned keys);
// Keys of a text such as "RJ" or "-"; false on an unknown letter.
bool parseKeys(const std::string& text, unsigned& keys);

}  // namespace replay

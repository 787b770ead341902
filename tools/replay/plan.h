// Drive plans: moves tied to the hero's place instead of to frames, played on a run of the game.
//
//   # comment
//   level data/levels/1/main      (header lines as in a script: level, start, goal, seed; a plan
//   goal castle                    that names its level is complete in itself)
//   hold R                         keys held from now on (- for none)
//   until x >= 3000                the held keys until he is there (x or y, >= or <=)
//   press J 20                     the held keys and J for 20 frames
//   land                           the held keys until he stands
//   wait 70                        the held keys for 70 frames
//   await 7 150                    the held keys until the first moment from which the next 7
//                                  lines get him through alive, and 150 frames more (tried in
//                                  forked copies of the game)
//   show                           tells where he is
#pragma once

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "replayscript.h"
#include "session.h"

namespace replay {

struct Plan {
  Script header;         // level, start, goal and seed; no steps
  bool complete = false;  // the plan names its level
  std::vector<std::string> lines;  // every line of the text, so that numbers match the file's
};

// Reads a plan; false with "line N: reason" when a header line is malformed.
bool parsePlan(const std::string& text, Plan& plan, std::string& error);

// The first word of a plan line ("" for blank lines and comments).
std::string planVerb(const std::string& line);

class cPlanDriver {
 public:
  // Plays lines on run, appending every frame's keys to keys.
  cPlanDriver(cRun& run, Script& keys, const std::vector<std::string>& lines);

  // Plays lines [from, to) until the last, the end of the run or a line that fails (error and
  // failedLine say which and why). True unless a line failed or beforeLine stopped the drive.
  bool drive(size_t from, size_t to);
  bool drive() { return drive(0, lines.size()); }

  unsigned held = 0;                  // the keys "hold" set
  int frameCeiling = INT_MAX;         // a line fails when the run reaches this frame
  std::function<bool(size_t)> beforeLine;     // told each line's index first; false stops
  std::function<void(const std::string&)> tell;  // where "show" writes; nothing when empty
  std::function<void()> afterFrame;           // told after every frame it plays

  std::string error;
  size_t failedLine = 0;
  int lastX = 0, lastY = 0;  // where he was before the last frame: a death moves him

  // Plays frames with the held keys (a wait).
  void wait(int frames);

 private:
  bool playLine(size_t index);
  bool awaitSafeMoment(size_t index);
  bool survivesAfterWaiting(size_t first, size_t last, int frames, int settle) const;
  void play(unsigned pressed);
  bool tooLate() const { return run.outcome().frames >= frameCeiling; }

  cRun& run;
  Script& keys;
  const std::vector<std::string>& lines;
};

}  // namespace replay

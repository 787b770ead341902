// Take-off windows: how precisely a plan's moves must be timed for the run to reach its goal.
//
// For each jump of the clean run (a "press" with J after which he leaves the ground) and each
// wait standing still (an "await", or a "wait" in which he stands), the window is the number of
// consecutive frames at which the key can go down (or he can go on) so that the run still gets
// through: the run before the move is cut short or lengthened with the keys it holds, and the
// lines after it play as written, tied to his place. Getting through is reaching the goal,
// meeting the clean run again at a line's start, or living on in the same form for
// WINDOW_HORIZON frames (to the next line's start) after standing again: what comes later is
// the next move's window. The
// game's jump rule holds: a jump starts only on the ground, with the key newly pressed.
#pragma once

#include <string>
#include <vector>

#include "plan.h"

namespace replay {

constexpr int WINDOW_REACH = 15;    // frames tried on each side of the clean run's moment
constexpr int WINDOW_HORIZON = 160;  // frames after the moment that a trial must live through
constexpr int WINDOW_STUCK = 600;    // frames past the clean run's end at which a trial is stuck

struct tWindow {
  bool jump = true;  // a jump, else a wait before going on
  int line = 0;      // the plan line (from 1) that starts the move
  int frame = 0;     // the clean run's frame at which the key goes down, or he goes on
  int column = 0;    // the column under the hero's middle then
  int earliest = 0;  // offsets from frame that still reach the goal: earliest..latest
  int latest = 0;
  int size() const { return latest - earliest + 1; }
  // The search stopped at its reach, so the window may be wider.
  bool open() const { return earliest <= -WINDOW_REACH || latest >= WINDOW_REACH; }
};

struct tWindows {
  int frames = 0;  // the clean run's length
  std::vector<tWindow> moves;
  // The narrowest window (the first of equals), or nullptr when the plan has no moves.
  const tWindow* tightest() const;
  // The share (0 to 1) of the clean run that lies before a move.
  double share(const tWindow& move) const { return frames > 0 ? double(move.frame) / frames : 0; }
};

// Measures every move's window of a complete plan (one that names its level), in forked copies
// of the game; call it with the game as start-up leaves it. False with a reason when the plan
// itself does not reach its goal.
bool measureWindows(const Plan& plan, tWindows& windows, std::string& error);

// The report of one plan: a line for each move, then the tightest, for example
//   jump at column 42 (frame 1234): 11 frames (-3..+7)
//   tightest: 11 frames, jump at column 42, 37 % of the run
std::string describeWindows(const tWindows& windows);

}  // namespace replay

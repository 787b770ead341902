// Turns a recorded run back into a drive plan: each change of keys tied to where the hero is.
#pragma once

#include <string>

#include "replayscript.h"

namespace replay {

// Plays the recording and writes a plan that drives the same keys: a jump as "press J n", a
// stretch of held keys ended by "until x >= ..." (or x <=, y, "land") where his place marks the
// frame exactly, by "wait n" where it does not; a wait standing still becomes "await" when the
// first safe moment to go on is the recorded one. The plan names level, start, goal and seed.
// Forks copies of the game; call it with the game as start-up leaves it. False with a reason
// when the recording does not reach its goal.
bool derivePlan(const Script& recording, std::string& plan, std::string& error);

}  // namespace replay

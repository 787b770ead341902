// Looks for held keys that take the hero through a level to the script's goal.
#pragma once

#include "replayscript.h"
#include "session.h"

namespace replay {

// Fills script.steps with inputs found by a greedy look-ahead search; true when they reach
// the goal. Each look-ahead runs in a forked copy of the game, so the search never replays
// from the start.
// The first prefixFrames frames of script's own steps are kept and played first; the search
// goes on from there. progress, when given, is told after every decided chunk.
bool searchInputs(Script& script, int prefixFrames, void (*progress)(const Script&, const Outcome&));

}  // namespace replay

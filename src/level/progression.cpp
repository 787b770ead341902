#include "level/level.h"

// The level-complete sequence arrives with the hero's progression; the castle trigger calls this.
void cLevel::completeLevel() { levelDone = true; }

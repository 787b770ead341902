// The pixelation transition: the old screen dissolves into growing blocks, the new level
// resolves out of shrinking ones.
#pragma once

#include <SDL.h>

constexpr Uint32 TRANSITION_STEP_MS = 30;

// A new surface (the caller frees it) where each block of blockW x blockH pixels takes the
// colour of the source pixel at the block's top-left corner.
SDL_Surface* pixelate(SDL_Surface* source, int blockW, int blockH);
// Runs the transition on the screen into the level just loaded.
void pixelTransition();

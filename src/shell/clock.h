// Every read of the millisecond clock and every delay goes through here.
// The game runs on SDL's real clock; tests and tools switch to virtual time, where a delay
// advances the clock at once and each poll of a waiting loop advances it by one millisecond.
#pragma once

#include <SDL.h>

Uint32 clockTicks();
// Sleeps (or, in virtual time, advances the clock by) ms milliseconds.
void clockDelay(Uint32 ms);
// One step of a polling wait: a sleep of a fraction of a millisecond, or one virtual millisecond.
void clockPollStep();
void clockUseVirtual(bool on);
bool clockIsVirtual();
// Waits on SDL's event queue in short sleeps; returns true with the event filled in.
bool clockWaitEvent(SDL_Event* event);
// Virtual time only: a function called at every delay, poll step and empty wait, where a test or
// a tool plays the player (pushes the next key) while the game waits in one of its own loops.
void clockSetIdleHook(void (*hook)());

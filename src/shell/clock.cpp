#include "shell/clock.h"

#include <unistd.h>

namespace {
struct tClock {
  bool isVirtual = false;
  Uint32 virtualNow = 0;
  void (*idleHook)() = nullptr;
};
tClock clockState;

void runIdleHook() {
  if (clockState.idleHook) clockState.idleHook();
}
}  // namespace

Uint32 clockTicks() { return clockState.isVirtual ? clockState.virtualNow : SDL_GetTicks(); }

void clockDelay(Uint32 ms) {
  if (clockState.isVirtual) {
    clockState.virtualNow += ms;
    runIdleHook();
  } else
    SDL_Delay(ms);
}

void clockPollStep() {
  if (clockState.isVirtual) {
    clockState.virtualNow += 1;
    runIdleHook();
  } else
    usleep(200);  // short enough to end a frame slot on time, long enough to leave the core idle
}

void clockUseVirtual(bool on) { clockState.isVirtual = on; }

void clockSetIdleHook(void (*hook)()) { clockState.idleHook = hook; }

bool clockIsVirtual() { return clockState.isVirtual; }

bool clockWaitEvent(SDL_Event* event) {
  // A bounded number of polls, so a test that forgot to push an event fails instead of hanging.
  for (int polls = 0;; ++polls) {
    if (SDL_PollEvent(event)) return true;
    if (clockState.isVirtual && polls > 600000) return false;
    clockDelay(2);
  }
}

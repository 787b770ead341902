/*
 * Plays a fixed list of key presses into the held-key table, so the demo hero is steered the same
 * way as a player's hero.
 */
#include "frontend/demoscript.h"

#include "shell/gamestate.h"

namespace {

struct tDemoStep {
  int frame;
  int key;
  bool held;
};

// Steps sharing a frame are applied in table order. Right and fire, pressed at 1050, have no later
// release here, so the script leaves them held after its last step at 1160.
constexpr tDemoStep DEMO_SCRIPT[] = {
    {1, DEMO_KEY_LEFT, true},      {50, DEMO_KEY_LEFT, false},
    {90, DEMO_KEY_RIGHT, true},    {90, DEMO_KEY_JUMP, true},
    {92, DEMO_KEY_JUMP, false},    {150, DEMO_KEY_RIGHT, false},
    {220, DEMO_KEY_JUMP, true},    {350, DEMO_KEY_FIRE, true},
    {350, DEMO_KEY_JUMP, false},   {350, DEMO_KEY_RIGHT, true},
    {560, DEMO_KEY_FIRE, false},   {560, DEMO_KEY_RIGHT, false},
    {600, DEMO_KEY_JUMP, true},    {600, DEMO_KEY_RIGHT, true},
    {605, DEMO_KEY_JUMP, false},   {605, DEMO_KEY_RIGHT, false},
    {750, DEMO_KEY_RIGHT, true},   {770, DEMO_KEY_JUMP, true},
    {800, DEMO_KEY_JUMP, false},   {850, DEMO_KEY_JUMP, true},
    {865, DEMO_KEY_JUMP, false},   {980, DEMO_KEY_RIGHT, false},
    {980, DEMO_KEY_LEFT, true},    {1050, DEMO_KEY_RIGHT, true},
    {1050, DEMO_KEY_FIRE, true},   {1050, DEMO_KEY_LEFT, false},
    {1050, DEMO_KEY_JUMP, true},   {1080, DEMO_KEY_JUMP, false},
    {1100, DEMO_KEY_JUMP, true},   {1160, DEMO_KEY_FIRE, true},
    {1160, DEMO_KEY_JUMP, false},
};

}  // namespace

// Frames are matched exactly, so the caller must count one by one: a number passed over loses its
// steps. Without a key table nothing happens.
void applyDemoScript(int demoFrame) {
  if (!GameState.keyState) return;
  for (const tDemoStep& step : DEMO_SCRIPT)
    if (step.frame == demoFrame) GameState.keyState[step.key] = step.held ? 1 : 0;
}

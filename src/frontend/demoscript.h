// The script that steers the demo hero behind the main menu, through the held-key table.
#pragma once

// The demo hero's keys: left, right, jump and fire/run.
constexpr int DEMO_KEY_LEFT = 'a';
constexpr int DEMO_KEY_RIGHT = 'd';
constexpr int DEMO_KEY_UP = 'w';
constexpr int DEMO_KEY_DOWN = 's';
constexpr int DEMO_KEY_FIRE = 'q';
constexpr int DEMO_KEY_JUMP = 'e';

// Holds or releases the demo keys that the script lists for this demo frame.
// Between listed frames the keys keep their state.
void applyDemoScript(int demoFrame);

// The message box: the pause and the level tips.
#pragma once

// The pause box; returns when a key or joystick button is pressed.
void showPause();

// The message box: dims the middle of the current picture, writes up to seven lines of text
// on it and waits for a key or a joystick button. Serves the pause and the level tips.
#pragma once

constexpr int MESSAGE_LINES = 7;

// The pause box's lines.
extern const char* const PAUSE_LINES[MESSAGE_LINES];

// Draws the box with the seven texts ("_" shows as a blank), flips, and waits for a key-down
// or a joystick button; a quit request ends the program. Without a font the box has no text.
void messageBox(const char* const texts[MESSAGE_LINES]);

// Program entry and exit.
#pragma once

// The whole program: start-up, the menu, the frame loop; never returns.
[[noreturn]] void runGame();
// Opens SDL video, audio, the font engine and the joystick, and sets the video mode.
// False when SDL itself cannot start (the message is already on standard error).
bool initSystems();
// Writes the settings back, releases everything and ends the process with status 0.
[[noreturn]] void shutdown();
// Opens the audio device with the game's format; false when it cannot be opened.
bool openAudio();

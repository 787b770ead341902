// The instructions screen shown before a new game.
#pragma once

constexpr const char* INSTRUCTIONS_PICTURE = "data/gfx/menu/insctructions.jpg";

// Shows the instructions for at least 2 seconds, then until a key is pressed; a quit request
// (window close, SIGTERM, SIGINT) ends the game.
void showInstructions();

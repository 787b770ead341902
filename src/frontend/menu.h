// The main menu over the demo level.
#pragma once

// Loads the menu pictures, creates the demo hero and reads the level list (start-up).
void initMenu();
// Runs the menu until a game is started or continued.
void runMenu();
